// qzdraw's command line: every option, both spellings, and the mistakes it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/desktop/Options.h"

namespace {

using qzhost::AdAnswer;
using qzhost::parseHostOptions;

// Argument lists go through parseHostOptions, which returns either filled-in options with ok set
// or an error text for the user. A value may follow its option as the next argument or after an
// equals sign. usesFastClock then works on the parsed options alone. The directory and language
// helpers take environment values as parameters, so their tests need not change the real
// environment; absoluteDir does depend on the current directory.
TEST(HostOptions, ReadsEveryOption) {
    qzhost::OptionsResult r = parseHostOptions(
        {"--assets",    "pack",         "--data=d/",    "--headless", "--seconds",      "2.5",
         "--script",    "s.qzs",        "--screenshot", "shot.png",   "--events=e.tsv", "--log",
         "run.log",     "--ads",        "deny",         "--splash=0", "--mute",         "--preview",
         "ui/home.csb", "--fullscreen", "--verbose",    "--lang",     "pt-BR",
         "--parent-gate", "off", "--import-colouring", "house.svg", "--name=Our house", "--renderer", "gl",
         "--check-renderer"});
    ASSERT_TRUE(r.ok) << r.error;
    const qzhost::HostOptions& o = r.options;
    EXPECT_EQ(o.assets, "pack");
    // The path comes back as typed; making it absolute is the separate job of absoluteDir.
    EXPECT_EQ(o.data, "d/");
    EXPECT_TRUE(o.headless);
    EXPECT_DOUBLE_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.script, "s.qzs");
    EXPECT_EQ(o.screenshot, "shot.png");
    EXPECT_EQ(o.events, "e.tsv");
    EXPECT_EQ(o.log, "run.log");
    EXPECT_EQ(o.ads, AdAnswer::Deny);
    // Zero is a valid time and must not be mistaken for a missing value, which would give the
    // default of 0.3.
    EXPECT_DOUBLE_EQ(o.splashSeconds, 0.0);
    EXPECT_TRUE(o.mute);
    EXPECT_EQ(o.preview, "ui/home.csb");
    // Three states in an int: 0 for off, 1 for on, -1 when the option was not given.
    EXPECT_EQ(o.parentGate, 0);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_TRUE(o.verbose);
    EXPECT_EQ(o.language, "pt-BR");
    EXPECT_EQ(o.importColouring, "house.svg");
    EXPECT_EQ(o.importName, "Our house");
    EXPECT_EQ(o.renderer, qzhost::RendererChoice::Gl);
    EXPECT_TRUE(o.checkRenderer);
    // Neither flag is in the list above, so both must still be false.
    EXPECT_FALSE(o.help);
    EXPECT_FALSE(o.version);
}

TEST(HostOptions, DefaultsWhenNothingIsGiven) {
    qzhost::OptionsResult r = parseHostOptions({});
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(r.options.headless);
    // A negative time means no limit. It cannot be confused with a typed one, since "--seconds -1"
    // is refused.
    EXPECT_LT(r.options.seconds, 0.0);
    EXPECT_EQ(r.options.ads, AdAnswer::Grant);
    EXPECT_DOUBLE_EQ(r.options.splashSeconds, 0.3);
    EXPECT_EQ(r.options.parentGate, -1) << "the stored setting is left alone";
    EXPECT_EQ(r.options.renderer, qzhost::RendererChoice::Default);
    // From here on each value differs from the default, so an option that was silently ignored
    // would fail its check.
    EXPECT_EQ(parseHostOptions({"--renderer=cpu"}).options.renderer, qzhost::RendererChoice::Cpu);
    EXPECT_EQ(parseHostOptions({"--parent-gate=on"}).options.parentGate, 1);
    EXPECT_EQ(parseHostOptions({"--ads=silent"}).options.ads, AdAnswer::Silent);
    EXPECT_TRUE(parseHostOptions({"--help"}).options.help);
    EXPECT_TRUE(parseHostOptions({"--version"}).options.version);
}

// Headless runs keep the wall clock unless a script or a time limit bounds them; a window always does.
TEST(HostOptions, OnlyABoundedHeadlessRunUsesTheFastClock) {
    // Two conditions must hold together: --headless, and a bound from either --seconds or
    // --script. The last two cases have a bound but a window, the first is headless without a
    // bound.
    const std::vector<std::pair<std::vector<std::string>, bool>> cases = {
        {{"--headless"}, false},
        {{"--headless", "--seconds", "3"}, true},
        {{"--headless", "--script", "s.qzs"}, true},
        {{"--seconds", "3"}, false},
        {{"--script", "s.qzs"}, false},
    };
    for (const auto& [args, fast] : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        qzhost::OptionsResult r = parseHostOptions(args);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(qzhost::usesFastClock(r.options), fast);
    }
}

TEST(HostOptions, RefusesMistakes) {
    // Each list holds a single mistake. "inf" is refused although common number parsers accept it,
    // an empty value after the equals sign counts as missing, and --name is well formed but makes
    // no sense without --import-colouring.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--windowed"}, "unknown option '--windowed'"},
        {{"--verbose=2"}, "--verbose takes no value"},
        {{"game.csb"}, "unknown option 'game.csb'"},
        {{"--seconds"}, "--seconds needs a value"},
        {{"--seconds", "-1"}, "'-1' is not a number of seconds"},
        {{"--seconds", "soon"}, "'soon' is not a number of seconds"},
        {{"--splash=inf"}, "'inf' is not a number of seconds"},
        {{"--ads", "maybe"}, "'maybe' is not one of grant, deny, silent"},
        {{"--renderer", "vulkan"}, "'vulkan' is not one of gl, cpu"},
        {{"--parent-gate", "no"}, "'no' is not one of on, off"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--script="}, "--script needs a value"},
        {{"--lang"}, "--lang needs a value"},
        {{"--import-colouring"}, "--import-colouring needs a value"},
        {{"--name", "Our house"}, "--name goes with --import-colouring"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(args[0]);
        qzhost::OptionsResult r = parseHostOptions(args);
        EXPECT_FALSE(r.ok);
        // A substring search, so the error may carry more text around the expected message, such
        // as the option's name.
        EXPECT_NE(r.error.find(message), std::string::npos) << r.error;
    }
}

TEST(HostOptions, DataDirectoryFollowsTheXdgRules) {
    // The first argument is the data root, the second the home directory used when there is no
    // root. The result ends in one slash, whether or not the root already had one.
    EXPECT_EQ(qzhost::defaultDataDir("/x/data", "/home/k"), "/x/data/qzdraw/");
    EXPECT_EQ(qzhost::defaultDataDir("/x/data/", "/home/k"), "/x/data/qzdraw/");
    // An empty root counts as unset, just like the null in the next check.
    EXPECT_EQ(qzhost::defaultDataDir("", "/home/k"), "/home/k/.local/share/qzdraw/");
    EXPECT_EQ(qzhost::defaultDataDir(nullptr, "/home/k"), "/home/k/.local/share/qzdraw/");
    // With neither directory known, the data goes below the current directory.
    EXPECT_EQ(qzhost::defaultDataDir(nullptr, nullptr), "./qzdraw-data/");
}

TEST(HostOptions, TheSessionsLanguageIsTheFirstLocaleVariableSet) {
    // The arguments stand in order of precedence, as for LC_ALL, LC_MESSAGES and LANG. The winner
    // is returned whole, encoding suffix included.
    EXPECT_EQ(qzhost::systemLanguage("ja_JP.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8"), "ja_JP.UTF-8");
    // A variable that is set but empty is passed over, the same as null; when none is left the
    // result is an empty string.
    EXPECT_EQ(qzhost::systemLanguage("", "fr_FR.UTF-8", "de_DE.UTF-8"), "fr_FR.UTF-8");
    EXPECT_EQ(qzhost::systemLanguage(nullptr, nullptr, "ar_EG.UTF-8"), "ar_EG.UTF-8");
    EXPECT_EQ(qzhost::systemLanguage(nullptr, "", nullptr), "");
}

// The game joins names to these roots and also searches the writable directory as an asset root,
// so a relative --data must not depend on where a later lookup happens.
TEST(HostOptions, DirectoriesAreMadeAbsolute) {
    // Asked for at run time, because the expected paths depend on where the test was started.
    const std::string cwd = std::filesystem::current_path().string();
    EXPECT_EQ(qzhost::absoluteDir("/x/data"), "/x/data/");
    EXPECT_EQ(qzhost::absoluteDir("demo/data"), cwd + "/demo/data/");
    // The path is also normalised: the leading dot goes, "demo" and ".." cancel out, and the slash
    // already at the end is not doubled.
    EXPECT_EQ(qzhost::absoluteDir("./demo/../data/"), cwd + "/data/");
}

}  // namespace
