// The real qzdraw executable, run as a child process: a headless run's screenshot, the exit
// statuses of a bad script and of a failed event check, the fallback to headless without a display,
// and a run in a real window under an Xvfb server that the test starts itself.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "XWindowTools.h"
#include "engine/render/PngCodec.h"
#include "tests/support/ProcessRun.h"
#include "tests/support/TempDir.h"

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

// The frame count of the run's "ending after N frames" line; -1 when there is none.
long framesRun(const std::string& output) {
    const std::string mark = "ending after ";
    std::size_t at = output.find(mark);
    return at == std::string::npos ? -1 : std::atol(output.c_str() + at + mark.size());
}

// Nothing bounds this run, so it keeps the wall clock (60 frames a second) until it is stopped.
TEST(QzdrawBinary, AnUnboundedHeadlessRunKeepsRealTimeAndEndsCleanlyOnAnInterrupt) {
    qztest::TempDir tmp;
    const std::string shot = tmp.file("shot.png");
    const std::string output = tmp.file("output.txt");
    const auto started = std::chrono::steady_clock::now();
    pid_t child = startQzdraw({"--headless", "--screenshot", shot, "--data", tmp.file("data")}, {}, output);
    // Once it runs frames (its handlers are in place by then), ask it to stop.
    ASSERT_TRUE(waitForOutput(output, "HOST: headless, real time")) << qztest::readRaw(output);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    kill(child, SIGTERM);
    RunResult r = finishQzdraw(child, output);
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find(": interrupted"), std::string::npos) << r.output;
    EXPECT_EQ(pngSize(shot), std::make_pair(1334, 750)) << r.output;
    const long frames = framesRun(r.output);
    EXPECT_GT(frames, 0) << r.output;
    EXPECT_LE(frames, static_cast<long>(wallSeconds * 60) + 2) << "faster than real time\n" << r.output;
}

TEST(QzdrawBinary, WithoutADisplayOnlyAHeadlessRunStarts) {
    qztest::TempDir tmp;
    const std::vector<std::string> noDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    const std::string shot = tmp.file("shot.png");
    RunResult r = runQzdraw({"--seconds", "0.2", "--screenshot", shot, "--mute", "--data", tmp.file("data")},
                            noDisplay, tmp);
    EXPECT_EQ(r.status, 1) << r.output;
    const std::size_t said = r.output.find("no display");
    ASSERT_NE(said, std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("no display", said + 1), std::string::npos) << "said more than once\n" << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << "the way out is named\n" << r.output;
    EXPECT_FALSE(fileExists(shot)) << "the game ran unseen";

    r = runQzdraw({"--headless", "--seconds", "0.2", "--screenshot", shot, "--data", tmp.file("data")}, noDisplay,
                  tmp);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("HOST: headless, fast clock"), std::string::npos) << r.output;
    EXPECT_EQ(pngSize(shot), std::make_pair(1334, 750)) << r.output;
}

// Mesa without its drivers (LIBGL_DRIVERS_PATH pointing nowhere) makes no OpenGL ES context: by
// default the run draws on the CPU and says so; asked for gl, it fails instead of pretending.
TEST(QzdrawBinary, WithoutOpenGlEsTheDefaultDrawsOnTheCpuAndGlAskedForFails) {
    qztest::TempDir tmp;
    const std::vector<std::string> noGl = {"LIBGL_DRIVERS_PATH=" + tmp.file("no-drivers")};
    const std::string shot = tmp.file("shot.png");
    RunResult r = runQzdraw({"--headless", "--seconds", "0.2", "--screenshot", shot, "--data", tmp.file("data")},
                            noGl, tmp);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("HOST: renderer cpu (no OpenGL ES context"), std::string::npos) << r.output;
    EXPECT_EQ(pngSize(shot), std::make_pair(1334, 750)) << r.output;

    r = runQzdraw({"--headless", "--seconds", "0.2", "--renderer", "gl", "--data", tmp.file("data")}, noGl, tmp);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("no OpenGL ES context for --renderer gl"), std::string::npos) << r.output;
}

// A first start that opens a guided drawing: standard error gets a few lines about the run and
// nothing that reads as a failure; the step engine's traces show with --verbose and always in
// the --log file, each line with its level.
TEST(QzdrawBinary, ANormalRunIsQuietAndItsLogFileKeepsEveryLevel) {
    qztest::TempDir tmp;
    const std::string script = tmp.file("open.qzs");
    qztest::writeRaw(script, "wait 1.5\ntap 667 375\nwait 3\n");
    const std::string log = tmp.file("run.log");
    RunResult r =
        runQzdraw({"--headless", "--script", script, "--log", log, "--data", tmp.file("data")}, {}, tmp);
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string file = qztest::readRaw(log);
    EXPECT_NE(file.find("debug: create render name="), std::string::npos) << "the step engine ran\n" << file;
    EXPECT_NE(file.find("info: UPDATE: no update manifest"), std::string::npos) << file;
    EXPECT_EQ(r.output.find("create render"), std::string::npos) << r.output;
    for (const char* failure : {"warning:", "error:", "Fail", "fail"})
        EXPECT_EQ(r.output.find(failure), std::string::npos) << failure << "\n" << r.output;
    // A sanitizer build adds its own report after the run ("-----" ... "Suppressions used").
    const std::string ours = r.output.substr(0, r.output.find("-----"));
    EXPECT_LE(std::count(ours.begin(), ours.end(), '\n'), 6) << r.output;

    r = runQzdraw({"--headless", "--verbose", "--script", script, "--data", tmp.file("data2")}, {}, tmp);
    EXPECT_NE(r.output.find("create render name="), std::string::npos) << r.output;
}

TEST(QzdrawBinary, VersionAndHelpSayWhatTheyShould) {
    qztest::TempDir tmp;
    RunResult r = runQzdraw({"--version"}, {}, tmp);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output.rfind("qzdraw ", 0), 0u) << r.output;
    r = runQzdraw({"--help"}, {}, tmp);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("fast clock"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("real time"), std::string::npos) << r.output;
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

// The importer as a grown-up runs it: one line on standard output and status 0 when the drawing
// became a picture, a message naming the file, status 1 and nothing written when it cannot.
TEST(QzdrawBinary, ImportColouringSaysWhatItMadeOrWhyNot) {
    qztest::TempDir tmp;
    qztest::writeRaw(tmp.file("ring.svg"),
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"200\">"
                     "<circle cx=\"100\" cy=\"100\" r=\"80\" fill=\"none\" stroke=\"black\" stroke-width=\"6\"/></svg>");
    qztest::writeRaw(tmp.file("notes.txt"), "hello");
    RunResult made = runQzdraw({"--import-colouring", tmp.file("ring.svg"), "--name", "Ring", "--data", tmp.file("data")},
                               {}, tmp);
    EXPECT_EQ(made.status, 0) << made.output;
    EXPECT_NE(made.output.find("as colouring picture 31 \"Ring\" with 1 region."), std::string::npos) << made.output;
    EXPECT_TRUE(fileExists(tmp.file("data/update/gaming/frame31.png")));

    RunResult refused = runQzdraw({"--import-colouring", tmp.file("notes.txt"), "--data", tmp.file("other")}, {}, tmp);
    EXPECT_EQ(refused.status, 1) << refused.output;
    EXPECT_NE(refused.output.find("notes.txt is not a PNG or SVG image"), std::string::npos) << refused.output;
    EXPECT_FALSE(fileExists(tmp.file("other/update")));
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

// With either renderer: gl shows the frame from its framebuffer object through the window's
// OpenGL ES context, cpu through SDL's renderer. Unasked, a window whose GL is a software
// rasteriser (Xvfb's always is) draws with cpu instead.
TEST(QzdrawBinary, TheWindowShowsTheFrameUprightScaledToItsSize) {
    for (const std::string renderer : {"gl", "cpu", ""}) {
        SCOPED_TRACE(renderer.empty() ? "default" : renderer);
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
        std::vector<std::string> args = {"--mute", "--assets", pack.path(), "--preview", "halves.png",
                                         "--seconds", "3", "--data", pack.file("data")};
        if (!renderer.empty()) args.insert(args.end(), {"--renderer", renderer});
        pid_t child = startQzdraw(args, windowEnvironment(server.display()), output);
        ASSERT_TRUE(waitForOutput(output, "PREVIEW: halves.png")) << qztest::readRaw(output);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));  // some frames shown
        qztest::WindowPicture shown;
        EXPECT_TRUE(qztest::captureXWindow(server.display(), "qzdraw", shown));
        EXPECT_TRUE(qztest::closeXWindow(server.display(), "qzdraw", 1000));
        RunResult r = finishQzdraw(child, output);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NEAR(shown.width, 720, 2);
        EXPECT_NEAR(shown.height, 405, 2);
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
        EXPECT_TRUE(near(atDesign(1320, 740), {96, 96, 96}));  // ...to its far corner: scaled, not cut
        const std::string said = qztest::readRaw(output);
        const std::string chosen = renderer.empty() ? "cpu (the window's OpenGL ES is software: " : renderer;
        EXPECT_NE(said.find("HOST: renderer " + chosen), std::string::npos) << said;
        const bool glWindow = renderer == "gl";
        EXPECT_EQ(said.find("an OpenGL ES context") != std::string::npos, glWindow) << said;
        EXPECT_EQ(said.find("SDL renderer 'software'") != std::string::npos, !glWindow) << said;
    }
}

// The length of the run of pixels like `colour` through (x, y), along x (dx = 1) or y (dy = 1).
int runThrough(const qztest::WindowPicture& shown, int x, int y, int dx, int dy,
               const std::vector<int>& colour) {
    auto like = [&](int px, int py) {
        if (px < 0 || py < 0 || px >= shown.width || py >= shown.height) return false;
        const std::vector<int> p = shown.at(px, py);
        for (int i = 0; i < 3; ++i)
            if (std::abs(p[i] - colour[i]) > 40) return false;
        return true;
    };
    if (!like(x, y)) return 0;
    int length = 1;
    for (int k = 1; like(x + k * dx, y + k * dy); ++k) ++length;
    for (int k = 1; like(x - k * dx, y - k * dy); ++k) ++length;
    return length;
}

// A 4:3 and a 21:9 window: the frame keeps its shape (a circle stays round), centred between black
// bars above and below or left and right.
TEST(QzdrawBinary, AWindowOfAnotherShapeShowsTheFrameUndistortedBetweenBars) {
    XvfbServer server("1800x1000x24");
    ASSERT_FALSE(server.display().empty())
        << "Xvfb did not start: is it installed? (scripts/setup installs xvfb)";
    qztest::TempDir pack;
    // A red disc 280 points across on a transparent square: the preview shows it on grey.
    constexpr int kSide = 300;
    constexpr double kRadius = 140;
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const double dx = x + 0.5 - kSide / 2.0, dy = y + 0.5 - kSide / 2.0;
            const bool inside = dx * dx + dy * dy <= kRadius * kRadius;
            rgba.insert(rgba.end(), {std::uint8_t(inside ? 220 : 0), 0, 0, std::uint8_t(inside ? 255 : 0)});
        }
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(engine::encodePng(rgba.data(), kSide, kSide, bytes));
    qztest::writeRaw(pack.file("disc.png"), std::string(bytes.begin(), bytes.end()));

    struct Case {
        const char* shape;
        int width, height;
        bool barsAboveAndBelow;
    };
    for (const Case& c : {Case{"4:3", 960, 720, true}, Case{"21:9", 1680, 720, false}}) {
        SCOPED_TRACE(c.shape);
        const std::string output = pack.file(std::string("output-") + c.shape + ".txt");
        pid_t child = startQzdraw({"--mute", "--assets", pack.path(), "--preview", "disc.png", "--seconds",
                                   "4", "--data", pack.file("data")},
                                  windowEnvironment(server.display()), output);
        ASSERT_TRUE(waitForOutput(output, "PREVIEW: disc.png")) << qztest::readRaw(output);
        EXPECT_TRUE(qztest::resizeXWindow(server.display(), "qzdraw", c.width, c.height, 2000));
        std::this_thread::sleep_for(std::chrono::milliseconds(700));  // frames shown at the new size
        qztest::WindowPicture shown;
        EXPECT_TRUE(qztest::captureXWindow(server.display(), "qzdraw", shown));
        EXPECT_TRUE(qztest::closeXWindow(server.display(), "qzdraw", 1000));
        RunResult r = finishQzdraw(child, output);
        EXPECT_EQ(r.status, 0) << r.output;
        ASSERT_EQ(shown.width, c.width);
        ASSERT_EQ(shown.height, c.height);

        const double scale = std::min(c.width / 1334.0, c.height / 750.0);
        const int cx = c.width / 2, cy = c.height / 2;
        const std::vector<int> red = {220, 0, 0}, black = {0, 0, 0}, grey = {96, 96, 96};
        const int across = runThrough(shown, cx, cy, 1, 0, red), down = runThrough(shown, cx, cy, 0, 1, red);
        EXPECT_NEAR(across, 2 * kRadius * scale, 3) << "the disc's width";
        EXPECT_NEAR(down, across, 2) << "a round disc, not an oval";

        // The bars are black; the picture's own backdrop begins where they end.
        const int barX = static_cast<int>(std::lround((c.width - 1334 * scale) / 2));
        const int barY = static_cast<int>(std::lround((c.height - 750 * scale) / 2));
        if (c.barsAboveAndBelow) {
            ASSERT_GT(barY, 10);
            EXPECT_EQ(runThrough(shown, cx, 0, 0, 1, black), barY) << "the bar above";
            EXPECT_EQ(runThrough(shown, cx, c.height - 1, 0, 1, black),
                      c.height - barY - static_cast<int>(std::lround(750 * scale)));
            EXPECT_GT(runThrough(shown, 5, barY + 5, 1, 0, grey), c.width - 10) << "no bars left and right";
        } else {
            ASSERT_GT(barX, 10);
            EXPECT_NEAR(runThrough(shown, 0, cy, 1, 0, black), barX, 1) << "the bar on the left";
            EXPECT_NEAR(runThrough(shown, c.width - 1, cy, 1, 0, black), barX, 1) << "the bar on the right";
            EXPECT_GT(runThrough(shown, 5 + barX, 5, 0, 1, grey), c.height - 10) << "no bars above and below";
        }
    }
}

// Clicks in a 4:3 window reach the game through the same fit as the picture: one on the bar above
// the guided-drawing list's back button does nothing, one on the button itself leads home.
TEST(QzdrawBinary, ClicksMapThroughTheFitAndClicksOnABarDoNothing) {
    XvfbServer server("1800x1000x24");
    ASSERT_FALSE(server.display().empty())
        << "Xvfb did not start: is it installed? (scripts/setup installs xvfb)";
    qztest::TempDir tmp;
    const std::string output = tmp.file("output.txt"), events = tmp.file("events.tsv");
    pid_t child =
        startQzdraw({"--mute", "--verbose", "--seconds", "8", "--events", events, "--data", tmp.file("data")},
                    windowEnvironment(server.display()), output);
    ASSERT_TRUE(waitForOutput(output, "HOST: first frame done")) << qztest::readRaw(output);
    ASSERT_TRUE(qztest::resizeXWindow(server.display(), "qzdraw", 960, 720, 2000));
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));  // the list's entry is over
    // 960 x 720 shows the picture at 960 x 540 from row 90. The back button's middle, design
    // point (80, 670), is window pixel (58, 148); straight above it, row 40 is on the bar.
    EXPECT_TRUE(qztest::clickXWindow(server.display(), "qzdraw", 58, 40));
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    const bool homeAfterTheBar = qztest::readRaw(events).find("enter_homepage") != std::string::npos;
    EXPECT_TRUE(qztest::clickXWindow(server.display(), "qzdraw", 58, 148));
    const bool home = waitForOutput(events, "enter_homepage");
    EXPECT_TRUE(qztest::closeXWindow(server.display(), "qzdraw", 1000));
    RunResult r = finishQzdraw(child, output);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_FALSE(homeAfterTheBar) << "a click on the bar reached the game";
    EXPECT_TRUE(home) << "the click on the back button did not lead home\n"
                      << qztest::readRaw(events) << r.output;
}

// --fullscreen: the window covers the whole 4:3 screen, the picture between bars above and below.
TEST(QzdrawBinary, FullscreenFillsTheScreenWithTheFrameBetweenBars) {
    XvfbServer server("1024x768x24");
    ASSERT_FALSE(server.display().empty())
        << "Xvfb did not start: is it installed? (scripts/setup installs xvfb)";
    qztest::TempDir tmp;
    const std::string output = tmp.file("output.txt");
    pid_t child =
        startQzdraw({"--mute", "--fullscreen", "--verbose", "--seconds", "4", "--data", tmp.file("data")},
                    windowEnvironment(server.display()), output);
    ASSERT_TRUE(waitForOutput(output, "HOST: first frame done")) << qztest::readRaw(output);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    qztest::WindowPicture shown;
    EXPECT_TRUE(qztest::captureXWindow(server.display(), "qzdraw", shown));
    EXPECT_TRUE(qztest::closeXWindow(server.display(), "qzdraw", 1000));
    RunResult r = finishQzdraw(child, output);
    EXPECT_EQ(r.status, 0) << r.output;
    ASSERT_EQ(shown.width, 1024);
    ASSERT_EQ(shown.height, 768);
    // 1024 * 750 / 1334 = 576 rows of picture, 96 black rows above and below.
    EXPECT_EQ(runThrough(shown, 512, 0, 0, 1, {0, 0, 0}), 96);
    EXPECT_EQ(runThrough(shown, 512, 767, 0, 1, {0, 0, 0}), 96);
}

TEST(QzdrawBinary, ClosingTheWindowEndsTheGameCleanly) {
    XvfbServer server;
    ASSERT_FALSE(server.display().empty())
        << "Xvfb did not start: is it installed? (scripts/setup installs xvfb)";
    qztest::TempDir tmp;
    const std::string shot = tmp.file("closed.png");
    const std::string output = tmp.file("output.txt");
    pid_t child = startQzdraw({"--mute", "--verbose", "--screenshot", shot, "--data", tmp.file("data")},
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
