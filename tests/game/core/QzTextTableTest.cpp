// The text table's rules: the checks that refuse a table with gaps, the English fallback of a
// lookup, and how a language the host asks for is matched to one of the table's.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "game/core/QzTextTable.h"

namespace {

rapidjson::Document parse(const char* json) {
    rapidjson::Document document;
    // The document is returned by move, as a rapidjson Document cannot be copied.
    document.Parse(json);
    return document;
}

TEST(QzTextTable, MatchesTheLanguageAskedForToOneOfTheTable) {
    const std::vector<std::string> table = {"en", "es", "fr", "de", "pt-BR", "it",
                                            "ru", "tr", "ar", "hi", "zh-CN", "ja"};
    // Case, encoding and modifier do not matter. A region the table lacks still finds its
    // language, so pt_PT gets pt-BR, and a language it lacks gets English.
    const std::pair<const char*, const char*> cases[] = {
        {"fr", "fr"},       {"fr_FR.UTF-8", "fr"},   {"de_DE@euro", "de"},
        {"PT-br", "pt-BR"}, {"pt", "pt-BR"},         {"pt_PT", "pt-BR"},
        {"zh_TW", "zh-CN"}, {"zh-Hans-CN", "zh-CN"}, {"en_GB", "en"},
        {"ar_EG", "ar"},    {"ja_JP.eucJP", "ja"},   {"sw_KE", "en"},
        {"C", "en"},        {"POSIX", "en"},         {"", "en"},
    };
    for (const auto& [asked, found] : cases)
        EXPECT_EQ(QzTextTable::matchLanguage(asked, table), found) << asked;
    // English is the answer even when the table lists no languages at all.
    EXPECT_EQ(QzTextTable::matchLanguage("fr", {}), "en");
    for (const char* rtl : {"ar", "ar_EG.UTF-8", "he-IL", "fa", "ur"})
        EXPECT_TRUE(QzTextTable::isRightToLeft(rtl));
    // "arn" begins with "ar" but is another language: the whole language part has to match, not a
    // prefix.
    for (const char* ltr : {"en", "hi", "ja", "", "arn"}) EXPECT_FALSE(QzTextTable::isRightToLeft(ltr));
}

TEST(QzTextTable, CheckNamesEveryGapAndLookupsFallBackToEnglish) {
    EXPECT_EQ(QzTextTable::check(parse(R"({"en":{"a":"A","b":"B"},"fr":{"a":"Á","b":"É"}})")),
              std::vector<std::string>{});
    // English defines the keys the other languages must have. An empty string counts as a gap just
    // like a number does, and each table here has a single defect.
    const std::pair<const char*, const char*> broken[] = {
        {"[]", "not an object"},
        {R"({"fr":{"a":"A"}})", "no English"},
        {R"({"en":{"a":"A","b":"B"},"fr":{"a":"Á"}})", "fr: no text for 'b'"},
        {R"({"en":{"a":"A"},"fr":{"a":3}})", "fr: 'a' is not a text"},
        {R"({"en":{"a":"A"},"fr":{"a":""}})", "fr: 'a' is not a text"},
        {R"({"en":{"a":"A"},"fr":"A"})", "fr: not an object"},
    };
    for (const auto& [json, problem] : broken) {
        const std::vector<std::string> problems = QzTextTable::check(parse(json));
        // Exactly one problem is expected, so a defect may not set off further messages. The
        // assertion also guards the access to problems[0] below.
        ASSERT_EQ(problems.size(), 1u) << json;
        EXPECT_NE(problems[0].find(problem), std::string::npos) << problems[0];
    }

    // This table has a gap on purpose, since French lacks "b", so the lookup has to fall back. An
    // unknown language falls back the same way, and a key that English lacks too gives null.
    const rapidjson::Document table = parse(R"({"en":{"a":"A","b":"B"},"fr":{"a":"Á"}})");
    EXPECT_STREQ(QzTextTable::text(table, "fr", "a"), "Á");
    EXPECT_STREQ(QzTextTable::text(table, "fr", "b"), "B");
    EXPECT_STREQ(QzTextTable::text(table, "xx", "a"), "A");
    EXPECT_EQ(QzTextTable::text(table, "fr", "c"), nullptr);
    EXPECT_EQ(QzTextTable::voicePath("pt-BR", "saveok"), "voice/pt-BR/saveok.mp3");
}

}  // namespace
