// The real qzdraw executable, run as a child process: a headless run's screenshot, the exit
// statuses of a bad script and of a failed event check, the fallback to headless without a display,
// and a run in a real window under an Xvfb server that the test starts itself.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "XWindowTools.h"
#include "engine/render/PngCodec.h"
#include "support/ProcessRun.h"
#include "support/TempDir.h"

#ifndef QZDRAW_BINARY
#error "QZDRAW_BINARY must name the qzdraw executable"
#endif

namespace {

using qztest::RunResult;

pid_t startQzdraw(const std::vector<std::string>& args, const std::vector<std::string>& env,
                  const std::string& outputPath) {
    return qztest::startProgram(QZDRAW_BINARY, args, env, outputPath);
}

RunResult finishQzdraw(pid_t child, const std::string& outputPath) {
    return qztest::finishProgram(child, outputPath);
}

RunResult runQzdraw(const std::vector<std::string>& args, const std::vector<std::string>& env,
                    const qztest::TempDir& tmp) {
    const std::string outputPath = tmp.file("qzdraw-output.txt");
    return finishQzdraw(startQzdraw(args, env, outputPath), outputPath);
}

// Waits up to ten seconds for `text` to appear in the file.
bool waitForOutput(const std::string& path, const std::string& text) {
    for (int i = 0; i < 1000; ++i) {
        if (qztest::readRaw(path).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The size of the PNG at `path`, or 0 x 0 when there is none.
std::pair<int, int> pngSize(const std::string& path) {
    std::string bytes = qztest::readRaw(path);
    engine::DecodedPng png;
    if (bytes.empty() ||
        !engine::decodePng(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), path, png))
        return {0, 0};
    return {png.width, png.height};
}

bool fileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// The environment of a run in a real window on `display`. In sanitizer builds leak checking is off
// for it: the X11 and Mesa libraries that SDL loads, and unloads at exit, leave allocations that
// LeakSanitizer can neither attribute nor suppress. Address and undefined-behaviour checks stay on,
// and the headless runs check the host's own code for leaks.
std::vector<std::string> windowEnvironment(const std::string& display) {
    const char* asan = std::getenv("ASAN_OPTIONS");
    return {"DISPLAY=" + display, "WAYLAND_DISPLAY", "SDL_VIDEODRIVER",
            "ASAN_OPTIONS=" + std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0"};
}

TEST(QzdrawBinary, HeadlessRunWritesTheLastFrameAsADesignSizedPng) {
    qztest::TempDir tmp;
    const std::string shot = tmp.file("shot.png");
    RunResult r = runQzdraw(
        {"--headless", "--seconds", "0.5", "--screenshot", shot, "--data", tmp.file("data")}, {}, tmp);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(pngSize(shot), std::make_pair(1334, 750)) << r.output;
    EXPECT_NE(r.output.find("ending after 30 frames"), std::string::npos) << r.output;
}

TEST(QzdrawBinary, TellsTheGameTheSessionsLanguageUnlessLangIsGiven) {
    qztest::TempDir tmp;
    const std::vector<std::string> env = {"LC_ALL=", "LC_MESSAGES=", "LANG=hi_IN.UTF-8"};
    const std::vector<std::string> args = {"--headless", "--seconds", "0.1", "--data", tmp.file("data")};
    RunResult fromLocale = runQzdraw(args, env, tmp);
    EXPECT_EQ(fromLocale.status, 0) << fromLocale.output;
    EXPECT_NE(fromLocale.output.find("TEXT: language 'hi_IN.UTF-8' asked for"), std::string::npos)
        << fromLocale.output;
    std::vector<std::string> withLang = args;
    withLang.insert(withLang.end(), {"--lang", "ja"});
    RunResult fromOption = runQzdraw(withLang, env, tmp);
    EXPECT_NE(fromOption.output.find("TEXT: language 'ja' asked for"), std::string::npos)
        << fromOption.output;
}

TEST(QzdrawBinary, MalformedScriptExitsWithTwoNamingTheLineBeforeAnythingRuns) {
    qztest::TempDir tmp;
    const std::string script = tmp.file("bad.qzs");
    qztest::writeRaw(script, "# a good start\ntap 10 10\ndrag 1 2 3\nquit\n");
    const std::string shot = tmp.file("shot.png");
    RunResult r = runQzdraw({"--headless", "--script", script, "--screenshot", shot, "--events",
                             tmp.file("ev.tsv"), "--data", tmp.file("data")},
                            {}, tmp);
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find(script + ":3: drag takes 5 arguments"), std::string::npos) << r.output;
    EXPECT_FALSE(fileExists(shot)) << "the game ran although its script was bad";
    EXPECT_FALSE(fileExists(tmp.file("ev.tsv")));
    EXPECT_FALSE(fileExists(tmp.file("data")));
}

TEST(QzdrawBinary, BadOptionsExitWithTwo) {
    qztest::TempDir tmp;
    RunResult r = runQzdraw({"--headless", "--ads", "often"}, {}, tmp);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("--ads: 'often'"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("usage: qzdraw"), std::string::npos) << r.output;

    r = runQzdraw({"--headless", "--script", tmp.file("missing.qzs")}, {}, tmp);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("cannot read the script"), std::string::npos) << r.output;
}

TEST(QzdrawBinary, FailingExpectEventExitsWithOneAndStillEndsCleanly) {
    qztest::TempDir tmp;
    const std::string script = tmp.file("check.qzs");
    qztest::writeRaw(script, "wait 0.1\ntap 667 375\nexpect-event level never_sent 1\nwait 5\n");
    const std::string shot = tmp.file("shot.png");
    RunResult r = runQzdraw(
        {"--headless", "--script", script, "--screenshot", shot, "--data", tmp.file("data")}, {}, tmp);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(
        r.output.find(script + ":3: expect-event: the game has not sent (\"level\", \"never_sent\", \"1\")"),
        std::string::npos)
        << r.output;
    // It stopped at the failed check (6 + 2 frames), not after the wait that follows it.
    EXPECT_NE(r.output.find("ending after 8 frames: the script failed"), std::string::npos) << r.output;
    EXPECT_EQ(pngSize(shot), std::make_pair(1334, 750)) << "the run's screenshot is still written";
}

TEST(QzdrawBinary, AnInterruptEndsARunWithoutLimitsCleanly) {
    qztest::TempDir tmp;
    const std::string shot = tmp.file("shot.png");
    const std::string output = tmp.file("output.txt");
    pid_t child = startQzdraw({"--headless", "--screenshot", shot, "--data", tmp.file("data")}, {}, output);
    // Once it runs frames (its handlers are in place by then), ask it to stop.
    ASSERT_TRUE(waitForOutput(output, "HOST: headless")) << qztest::readRaw(output);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(child, SIGTERM);
    RunResult r = finishQzdraw(child, output);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find(": interrupted"), std::string::npos) << r.output;
    EXPECT_EQ(pngSize(shot), std::make_pair(1334, 750)) << r.output;
}

TEST(QzdrawBinary, WithoutADisplayAWindowedRunFallsBackToHeadless) {
    qztest::TempDir tmp;
    const std::string shot = tmp.file("shot.png");
    RunResult r = runQzdraw({"--seconds", "0.2", "--screenshot", shot, "--mute", "--data", tmp.file("data")},
                            {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, tmp);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("running headless"), std::string::npos) << r.output;
    EXPECT_EQ(pngSize(shot), std::make_pair(1334, 750)) << r.output;
}

// A PNG of one colour, written without the engine's help.
void writeSolidPng(const std::string& path, int width, int height, std::uint8_t r, std::uint8_t g,
                   std::uint8_t b) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(engine::encodePng(rgba.data(), width, height, bytes));
    qztest::writeRaw(path, std::string(bytes.begin(), bytes.end()));
}

// A decoded screenshot; empty when the file is missing or not a PNG.
struct Picture {
    explicit Picture(const std::string& path) {
        std::string bytes = qztest::readRaw(path);
        if (!engine::decodePng(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), path, png))
            png = {};
    }
    // Pixel (x, y), y counted from the top; empty outside the picture.
    std::vector<int> at(int x, int y) const {
        if (x < 0 || y < 0 || x >= png.width || y >= png.height) return {};
        const std::uint8_t* p = &png.rgba[(static_cast<std::size_t>(y) * png.width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    engine::DecodedPng png;
};

TEST(QzdrawBinary, PreviewShowsAnImageOrALayoutCentredOnTheScreen) {
    qztest::TempDir pack;
    writeSolidPng(pack.file("box.png"), 100, 50, 250, 20, 20);
    // A layout whose root sits off-centre, holding the picture at its top-right.
    qztest::writeRaw(pack.file("card.csb"),
                     R"({"version": 1, "root": {"type": "Node", "size": [300, 150], "position": [10, 10],
                         "anchor": [0, 0], "children": [{"type": "Sprite", "texture": "box.png",
                         "position": [250, 125]}]}})");
    struct Case {
        const char* file;
        int redLeft, redRight, redTop,
            redBottom;  // where the red picture must be, screen pixels from the top
    };
    for (const Case& k : {Case{"box.png", 617, 716, 350, 399}, Case{"card.csb", 717, 816, 300, 349}}) {
        SCOPED_TRACE(k.file);
        const std::string shot = pack.file(std::string(k.file) + ".shot.png");
        RunResult r = runQzdraw({"--headless", "--assets", pack.path(), "--preview", k.file, "--seconds",
                                 "0.1", "--screenshot", shot, "--data", pack.file("data")},
                                {}, pack);
        ASSERT_EQ(r.status, 0) << r.output;
        const Picture picture(shot);
        auto pixelAt = [&picture](int x, int y) { return picture.at(x, y); };
        const std::vector<int> red = {250, 20, 20};
        EXPECT_EQ(pixelAt(k.redLeft, k.redTop), red);
        EXPECT_EQ(pixelAt(k.redRight, k.redBottom), red);
        EXPECT_NE(pixelAt(k.redLeft - 2, k.redTop), red);
        EXPECT_NE(pixelAt(k.redRight + 2, k.redBottom), red);
        EXPECT_NE(pixelAt(k.redLeft, k.redTop - 2), red);
        EXPECT_NE(pixelAt(k.redRight, k.redBottom + 2), red);
        EXPECT_EQ(pixelAt(0, 0), (std::vector<int>{96, 96, 96})) << "the preview's backdrop";
    }
}

TEST(QzdrawBinary, PreviewPlaysASkeletonsAnimationsOneAfterAnother) {
    qztest::TempDir pack;
    writeSolidPng(pack.file("hero.png"), 32, 32, 30, 30, 220);
    qztest::writeRaw(pack.file("hero.atlas"), "hero.png\nsize: 32,32\nbody\n  xy: 0, 0\n  size: 32, 32\n");
    qztest::writeRaw(pack.file("hero.json"), R"({
        "bones": [{"name": "root"}],
        "slots": [{"name": "body", "bone": "root", "attachment": "body"}],
        "skins": {"default": {"body": {"body": {"width": 64, "height": 64}}}},
        "animations": {
          "wave": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.25, "angle": 30}]}}},
          "jump": {"bones": {"root": {"translate": [{"time": 0, "y": 0}, {"time": 0.25, "y": 40}]}}}
        }})");
    const std::string shot = pack.file("shot.png");
    RunResult r = runQzdraw({"--headless", "--assets", pack.path(), "--preview", "hero.json", "--seconds",
                             "0.6", "--screenshot", shot, "--data", pack.file("data")},
                            {}, pack);
    ASSERT_EQ(r.status, 0) << r.output;
    std::size_t first = r.output.find("PREVIEW: playing 'wave'");
    std::size_t second = r.output.find("PREVIEW: playing 'jump'", first);
    std::size_t again = r.output.find("PREVIEW: playing 'wave'", second);
    EXPECT_NE(first, std::string::npos) << r.output;
    EXPECT_NE(second, std::string::npos) << r.output;
    EXPECT_NE(again, std::string::npos) << "the animations start over after the last one\n" << r.output;
    // Some of the skeleton's blue shows near the middle of the screen.
    const Picture picture(shot);
    bool blue = false;
    for (int y = 300; y < 450 && !blue; y += 2)
        for (int x = 600; x < 734 && !blue; x += 2) blue = picture.at(x, y) == std::vector<int>{30, 30, 220};
    EXPECT_TRUE(blue);
}

TEST(QzdrawBinary, PreviewOfAFileThatCannotBeShownExitsWithOne) {
    qztest::TempDir pack;
    qztest::writeRaw(pack.file("notes.txt"), "hello");
    for (const char* file : {"notes.txt", "missing.png", "missing.csb", "missing.json"}) {
        SCOPED_TRACE(file);
        RunResult r =
            runQzdraw({"--headless", "--assets", pack.path(), "--preview", file, "--data", pack.file("data")},
                      {}, pack);
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find(file), std::string::npos) << r.output;
    }
}

// An X server of our own, on the first free display number (Xvfb picks it and tells us).
class XvfbServer {
public:
    explicit XvfbServer(const char* screen = "1600x1000x24") {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            int devnull = ::open("/dev/null", O_WRONLY);
            if (devnull >= 0) {
                dup2(devnull, 1);
                dup2(devnull, 2);
            }
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The server writes its display number once it accepts connections.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (poll(&p, 1, 20000) > 0) {
            char ch;
            if (read(fds[0], &ch, 1) != 1 || ch == '\n') break;
            number += ch;
        }
        close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~XvfbServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    // Empty when the server did not start.
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

TEST(QzdrawBinary, RunsInARealWindowUnderXvfb) {
    XvfbServer server;
    ASSERT_FALSE(server.display().empty())
        << "Xvfb did not start: is it installed? (scripts/setup installs xvfb)";
    qztest::TempDir tmp;
    const std::string shot = tmp.file("window.png");
    // The dummy audio driver opens a real SDL audio device without sound hardware.
    std::vector<std::string> env = windowEnvironment(server.display());
    env.push_back("SDL_AUDIODRIVER=dummy");
    RunResult r = runQzdraw({"--seconds", "1", "--screenshot", shot, "--data", tmp.file("data")}, env, tmp);
    EXPECT_EQ(r.status, 0) << r.output;
    // A window, not the fallback.
    EXPECT_NE(r.output.find("HOST: window "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("HOST: windowed"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("running headless"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("ending after 60 frames: the time is up"), std::string::npos) << r.output;
    EXPECT_EQ(pngSize(shot), std::make_pair(1334, 750)) << r.output;
}

TEST(QzdrawBinary, TheWindowShowsTheFrameUprightStretchedToItsSize) {
    // On an 800 x 600 screen the window opens at about 720 x 405 (the design shape, 90 % of the width).
    XvfbServer server("800x600x24");
    ASSERT_FALSE(server.display().empty())
        << "Xvfb did not start: is it installed? (scripts/setup installs xvfb)";
    qztest::TempDir pack;
    // 400 x 200: red over blue, so a frame shown upside down or with its channels swapped is seen.
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 400; ++x)
            rgba.insert(rgba.end(),
                        {std::uint8_t(y < 100 ? 230 : 0), 0, std::uint8_t(y < 100 ? 0 : 230), 255});
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(engine::encodePng(rgba.data(), 400, 200, bytes));
    qztest::writeRaw(pack.file("halves.png"), std::string(bytes.begin(), bytes.end()));

    const std::string output = pack.file("output.txt");
    pid_t child = startQzdraw({"--mute", "--assets", pack.path(), "--preview", "halves.png", "--seconds", "3",
                               "--data", pack.file("data")},
                              windowEnvironment(server.display()), output);
    ASSERT_TRUE(waitForOutput(output, "PREVIEW: halves.png")) << qztest::readRaw(output);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // some frames shown
    qztest::WindowPicture shown;
    EXPECT_TRUE(qztest::captureXWindow(server.display(), "qzdraw", shown));
    EXPECT_TRUE(qztest::closeXWindow(server.display(), "qzdraw", 1000));
    RunResult r = finishQzdraw(child, output);
    EXPECT_EQ(r.status, 0) << r.output;
    ASSERT_NEAR(shown.width, 720, 2);
    ASSERT_NEAR(shown.height, 405, 2);
    // Design point (x, y from the top) -> window pixel.
    auto atDesign = [&](float x, float yFromTop) {
        return shown.at(static_cast<int>(x * shown.width / 1334),
                        static_cast<int>(yFromTop * shown.height / 750));
    };
    auto near = [](std::vector<int> pixel, std::vector<int> want) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(pixel[i] - want[i]) > 8) return false;
        return true;
    };
    // The picture spans design rows 275 ... 475 from the top, red above blue.
    EXPECT_TRUE(near(atDesign(667, 300), {230, 0, 0}));
    EXPECT_TRUE(near(atDesign(667, 450), {0, 0, 230}));
    EXPECT_TRUE(near(atDesign(500, 290), {230, 0, 0}));
    EXPECT_TRUE(near(atDesign(20, 20), {96, 96, 96}));     // the backdrop fills the window...
    EXPECT_TRUE(near(atDesign(1320, 740), {96, 96, 96}));  // ...to its far corner: stretched, not cut
}

TEST(QzdrawBinary, ClosingTheWindowEndsTheGameCleanly) {
    XvfbServer server;
    ASSERT_FALSE(server.display().empty())
        << "Xvfb did not start: is it installed? (scripts/setup installs xvfb)";
    qztest::TempDir tmp;
    const std::string shot = tmp.file("closed.png");
    const std::string output = tmp.file("output.txt");
    pid_t child = startQzdraw({"--mute", "--screenshot", shot, "--data", tmp.file("data")},
                              windowEnvironment(server.display()), output);
    // Closed once the game shows something, so there is a last frame for the screenshot.
    ASSERT_TRUE(waitForOutput(output, "HOST: first frame done")) << qztest::readRaw(output);
    EXPECT_TRUE(qztest::closeXWindow(server.display(), "qzdraw", 10000)) << "no window titled qzdraw";
    RunResult r = finishQzdraw(child, output);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find(": the window was closed"), std::string::npos) << r.output;
    EXPECT_EQ(pngSize(shot), std::make_pair(1334, 750)) << r.output;
}

}  // namespace
