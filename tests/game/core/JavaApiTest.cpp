// The host bridge without a JVM: the table of host answers (settings, advertisement callback) and
// outward calls reaching the desktop host's sink.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/JavaApi.h"
#include "engine/base/Log.h"
#include "engine/platform/SettingsStore.h"
#include "tests/support/TempDir.h"

namespace {

using Call = std::vector<std::string>;

class JavaApiTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);  // a fresh settings file is logged as missing
        settings().open(tmp.file("settings.json"));
    }
    void TearDown() override {
        JavaApi::adCallback = nullptr;
        JavaApi::setHostSink(nullptr);
        engine::setLogToStderr(true);
    }
    static engine::SettingsStore& settings() { return engine::SettingsStore::instance(); }

    qztest::TempDir tmp;
};

TEST_F(JavaApiTest, SplashOverIsTrueOnlyForExactlyTwo) {
    struct Case {
        std::string b;
        bool stored;
    };
    for (const Case& k : std::vector<Case>{
             {"2", true}, {"1", false}, {"", false}, {"22", false}, {" 2", false}, {"2", true}}) {
        SCOPED_TRACE("b = '" + k.b + "'");
        settings().setBool("splash_over", !k.stored);
        JavaApi::javaCallback("splash_over", k.b, "ignored");
        EXPECT_TRUE(settings().has("splash_over"));
        EXPECT_EQ(settings().getBool("splash_over", !k.stored), k.stored);
    }
    // Written through to the file, so it holds across a restart.
    ASSERT_TRUE(settings().flush());
    engine::SettingsStore reopened;
    reopened.open(tmp.file("settings.json"));
    EXPECT_TRUE(reopened.getBool("splash_over", false));
}

TEST_F(JavaApiTest, SplashOverNeverRunsTheAdCallback) {
    int runs = 0;
    JavaApi::adCallback = [&runs](bool) { ++runs; };
    JavaApi::javaCallback("splash_over", "2", "1");
    EXPECT_EQ(runs, 0);
}

TEST_F(JavaApiTest, AnyOtherCategoryAnswersTheAdCallback) {
    struct Case {
        std::string a, c;
        bool completed;
    };
    std::vector<bool> answers;
    JavaApi::adCallback = [&answers](bool completed) { answers.push_back(completed); };
    const std::vector<Case> cases = {{"ad", "1", true},   {"ad", "0", false},         {"ad", "", false},
                                     {"ad", "11", false}, {"Splash_over", "1", true}, {"", "1", true}};
    for (const Case& k : cases) JavaApi::javaCallback(k.a, "2", k.c);

    ASSERT_EQ(answers.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(answers[i], cases[i].completed) << cases[i].a << " / '" << cases[i].c << "'";
    // The callback stays armed: a second answer runs it again.
    EXPECT_TRUE(static_cast<bool>(JavaApi::adCallback));
    EXPECT_FALSE(settings().has("splash_over"));
}

TEST_F(JavaApiTest, AnswerWithoutCallbackOrAfterItWasEmptiedDoesNothing) {
    JavaApi::javaCallback("ad", "2", "1");  // nothing armed yet

    bool unlocked = false;
    JavaApi::adCallback = [&unlocked](bool completed) { unlocked = completed; };
    JavaApi::adCallback = nullptr;  // the list scene exited before the host answered
    JavaApi::javaCallback("ad", "2", "1");
    EXPECT_FALSE(unlocked);
    EXPECT_FALSE(settings().has("splash_over"));
}

TEST_F(JavaApiTest, CallbackMayEmptyItselfWhileRunning) {
    // As when the unlock changes scene and the old scene's exit empties adCallback.
    auto scene = std::make_shared<std::string>("FollowSelectScene");
    std::string seen;
    JavaApi::adCallback = [scene, &seen](bool) {
        JavaApi::adCallback = nullptr;
        seen = *scene;
    };
    JavaApi::javaCallback("ad", "2", "1");
    EXPECT_EQ(seen, "FollowSelectScene");
    EXPECT_FALSE(static_cast<bool>(JavaApi::adCallback));
}

TEST_F(JavaApiTest, OutwardCallsReachTheHostSinkOrNothing) {
    JavaApi::JavaInterface("level", "gallery", "1");  // no host at all: a silent no-op

    std::vector<Call> calls;
    JavaApi::setHostSink([&calls](const std::string& a, const std::string& b, const std::string& c) {
        calls.push_back({a, b, c});
    });
    JavaApi::JavaInterface("level", "enter_homepage", "1");
    JavaApi::JavaInterface("url", "https://example.org/app?id=1", "");
    JavaApi::JavaInterface("level", "fd_\xE5\xB0\x8F\xE7\x8C\xAB", "2");
    JavaApi::setHostSink(nullptr);
    JavaApi::JavaInterface("hide_ad", "3", "0");

    EXPECT_EQ(calls, (std::vector<Call>{{"level", "enter_homepage", "1"},
                                        {"url", "https://example.org/app?id=1", ""},
                                        {"level", "fd_\xE5\xB0\x8F\xE7\x8C\xAB", "2"}}));
}

}  // namespace
