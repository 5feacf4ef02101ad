// The text generator's own checks: the language set it refuses, and voices that come out the same
// every time (the pack must be reproducible byte for byte).
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "content/texts/Language.h"
#include "content/texts/Voices.h"

namespace {

using content::Language;

// The smallest set checkLanguages accepts, built afresh on each call so that one spoiled copy
// cannot leak into the next case. French has the same text under both keys, so equal texts under
// different keys must pass.
std::vector<Language> twoLanguages() {
    return {{"en", "en", {{"hello", "Hello!"}, {"bye", "Bye!"}}},
            {"fr", "fr", {{"hello", "Salut !"}, {"bye", "Salut !"}}}};
}

// Both words must stand in one and the same problem. A tag in one message and the key in another
// does not count, or an unrelated complaint could pass for the expected one.
bool mentions(const std::vector<std::string>& problems, const std::string& a, const std::string& b) {
    for (const std::string& problem : problems) {
        if (problem.find(a) != std::string::npos && problem.find(b) != std::string::npos) return true;
    }
    return false;
}

TEST(TextsGenerator, RefusesALanguageSetWithGapsAndNamesEachGap) {
    EXPECT_EQ(content::checkLanguages(twoLanguages()), std::vector<std::string>{});
    EXPECT_EQ(content::checkLanguages(content::allLanguages()), std::vector<std::string>{});

    struct Case {
        const char* what;
        void (*spoil)(std::vector<Language>&);
        const char* tag;
        // The second word to look for beside the tag. For the doubled tag no key is at fault, so
        // it is the word "twice" from the message itself.
        const char* key;
    };
    const Case cases[] = {
        {"a key missing", [](std::vector<Language>& l) { l[1].texts.pop_back(); }, "fr", "bye"},
        {"a key English lacks",
         [](std::vector<Language>& l) {
             l[1].texts.push_back({"byee", "Au revoir"});
         },
         "fr", "byee"},
        {"an empty text", [](std::vector<Language>& l) { l[1].texts[0].text = ""; }, "fr", "hello"},
        {"a key twice",
         [](std::vector<Language>& l) {
             l[0].texts.push_back({"hello", "Hi"});
         },
         "en", "hello"},
        {"a tag twice", [](std::vector<Language>& l) { l[1].tag = "en"; }, "en", "twice"},
    };
    for (const Case& c : cases) {
        std::vector<Language> languages = twoLanguages();
        c.spoil(languages);
        EXPECT_TRUE(mentions(content::checkLanguages(languages), c.tag, c.key)) << c.what;
    }
}

TEST(TextsGenerator, TheVoiceSaysTheSameTextTheSameWayEveryTime) {
    const std::vector<std::int16_t> first = content::speak("ja", "すごい！ ぜんぶ ぬれたね！");
    // Stops the test on a short or empty result: two empty results would otherwise pass the
    // equality check below.
    ASSERT_GT(first.size(), static_cast<std::size_t>(content::speechSampleRate() / 2))
        << "half a second at least";
    EXPECT_EQ(content::speak("fr", "Bravo !").empty(), false);
    EXPECT_EQ(content::speak("ja", "すごい！ ぜんぶ ぬれたね！"), first) << "after another voice too";
    // Guards against samples that are steady only because they ignore the text.
    EXPECT_NE(content::speak("ja", "すごい！"), first);
    EXPECT_THROW(content::speak("no-such-voice-qz", "Hello"), std::runtime_error);
}

}  // namespace
