// The content update as the picture list runs it: the real engine headless with the generated
// content pack (so the window is the real "update_window.csb"), a shipped manifest and a server
// version written by each test, and a real HTTP server of the test's own on 127.0.0.1. Answers
// to the ask dialog are real touches; time is game time, stepped frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game/app/BackKey.h"
#include "game/core/JsonConfig.h"
#include "game/core/QzGlobal.h"
#include "game/core/QzMath.h"
#include "game/core/VkHelper.h"
#include "engine/scene/Director.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/audio/silent/SilentAudio.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Widget.h"
#include "engine/update/Sha256.h"
#include "engine/update/UpdateEventListener.h"
#include "engine/update/UpdateManager.h"
#include "tools/fileserver/FileServer.h"
#include "tests/support/EngineSandbox.h"
#include "tests/support/TempDir.h"
#include "game/update/QzAssetMgr.h"
#include "game/update/UpdateContentCheck.h"
#include "game/widgets/SpriteButton.h"

namespace {

namespace fs = std::filesystem;
using engine::UpdateEvent;
using TestHttpServer = qztools::FileServer;

// Turns game seconds into frames, so it has to agree with the time one director frame advances:
// runToSecond(7.1) stops at frame 426.
constexpr int kFramesPerSecond = 60;
const std::string kAsset = "data/follow.json";
const std::string kAssetPath = "assets/" + kAsset;  // as the server sees it
// A guided-drawing catalogue the picture list can show, scrambled as the game reads it.
std::string scrambled(std::string text) {
    // Works in place on the by-value copy, so the caller's text stays plain.
    QzMath::XOREndcode(text, JsonConfig::key);
    return text;
}
// JSON ignores the trailing spaces; they bring the file above 2000 bytes, so that a transfer
// stalled halfway has already delivered over 1000.
const std::string kNewBytes = scrambled(
    R"({"sort":[{"index":1}],"anims":[{"type":1,"order":1,"tip":"new"}]})" + std::string(2000, ' '));

// The environment variable wins. Otherwise the folder is found from the running executable, two
// levels up and then content/pack, which needs Linux's /proc. The closing slash matters because
// callers append file names directly.
std::string packDir() {
    if (const char* dir = std::getenv("QZ_PACK_DIR")) return std::string(dir) + "/";
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "content" / "pack").string() +
           "/";
}

std::string sha256Of(const std::string& bytes) {
    engine::Sha256 hasher;
    hasher.add(bytes.data(), bytes.size());
    return hasher.finishHex();
}

// A test writes the shipped and the served version, calls startUpdate, then steps frames until a
// log line or a window state appears. Game time is counted in frames while the transfers run in
// real time, and the helpers below keep the two in balance.
class QzAssetMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        engine::setLogCapture(true);
        engine::clearCapturedLog();
        // A fatal failure here makes GoogleTest skip the test body but still run TearDown, which
        // therefore has to cope with a manager and a server that were never made.
        ASSERT_TRUE(fs::is_directory(packDir())) << "no content pack at " << packDir();
        files.setAssetsRoot(packDir());
        files.setWritablePath(tmp.file("writable"));
        // As in the game: the update directory first, then (standing in for the application's own
        // assets) the folder with the shipped manifest, then the pack.
        files.setSearchPaths({tmp.file("writable/update/"), tmp.file("shipped/")});
        engine::SettingsStore::instance().open(tmp.file("writable/settings.json"));
        engine::Audio::setCurrent(std::make_unique<engine::SilentAudio>());
        // Loaded once the search paths are set, since the name is relative. The table supplies the
        // error tip that errorText compares with.
        QzGlobal::jsonStrCn.loadFile("data/strings.json", true);
        // The count is static and outlives its manager, so failures left over from one test would
        // shorten the retries of the next.
        QzAssetMgr::failCount = 0;

        // Has to exist before ship or serve is called, because the manifests they write contain
        // its URLs.
        server = std::make_unique<TestHttpServer>(tmp.file("server/"));
        scene = engine::Scene::create();
        director.runWithScene(scene);
        director.runFrames(1);
    }
    void TearDown() override {
        // Before the server goes: releasing the manager ends a transfer the server is stalling.
        delete mgr;
        mgr = nullptr;
        // The test's own reference would otherwise keep the window, and the buttons in it, alive
        // past releaseAll.
        window.reset();
        // The scene lets its widgets go first, so that releaseAll finds their buttons unreferenced.
        director.reset();
        SpriteButton::releaseAll();
        engine::setLogCapture(false);
        engine::setLogToStderr(true);
    }

    // The path starts at the temporary directory, so its first folder decides who sees the file:
    // shipped/ and writable/update/ are searched by the game, server/ is what the HTTP server
    // hands out.
    void put(const std::string& relative, const std::string& bytes) const {
        fs::create_directories(fs::path(tmp.file(relative)).parent_path());
        qztest::writeRaw(tmp.file(relative), bytes);
    }
    // Size and digest are computed from the bytes passed in, so a file served with those same
    // bytes matches its entry. The package URL ends in assets/, and joined with the asset's name
    // it gives kAssetPath. Without the asset the list is empty.
    std::string manifestJson(const std::string& version, const std::string& versionUrl, bool withAsset,
                             const std::string& bytes = kNewBytes) const {
        std::string json = R"({"version":")" + version + R"(","packageUrl":")" + server->url("assets/") +
                           R"(","versionUrl":")" + versionUrl + R"(","manifestUrl":")" +
                           server->url("project.manifest") + R"(","assets":[)";
        if (withAsset) {
            json += R"({"name":")" + kAsset + R"(","size":)" + std::to_string(bytes.size()) +
                    R"(,"sha256":")" + sha256Of(bytes) + R"("})";
        }
        return json + "]}";
    }
    // The version the application ships, asking `versionUrl` for the newest one.
    void ship(const std::string& version, std::string versionUrl = {}) {
        // An empty URL stands for the test server's version.json; a default argument could not
        // call the server member. The shipped manifest lists no assets, so the served one always
        // has something to add.
        if (versionUrl.empty()) versionUrl = server->url("version.json");
        put("shipped/data/project.manifest", manifestJson(version, versionUrl, false));
    }
    // The version the server offers: kAsset with new bytes.
    void serve(const std::string& version, const std::string& bytes = kNewBytes) {
        // The same bytes go into the manifest's digest and into the file. Even a catalogue with
        // bad content therefore arrives as a matching download, and its refusal has to come from
        // the content check.
        put("server/project.manifest", manifestJson(version, server->url("version.json"), true, bytes));
        put("server/version.json", R"({"version":")" + version + R"("})");
        put("server/" + kAssetPath, bytes);
    }

    // The picture list's part: create, init on the scene, set the callback, start.
    void startUpdate() {
        // The window is copied after start because the manager clears its own pointer on closing;
        // this reference keeps the node for later checks, and it is null when no window was made.
        // Frames restart at 0, so runToSecond counts from here. The manager is a raw pointer that
        // TearDown, or the test itself, deletes.
        mgr = new QzAssetMgr();
        mgr->init(scene);
        mgr->onFinished = [this] { ++finished; };
        mgr->start();
        window = mgr->window;
        frames = 0;
    }

    void step() {
        director.runFrames(1);
        ++frames;
        // The server and the transfer need real time. Without the pause, hundreds of frames could
        // pass before an answer came, and the seven-second watchdog would close the window first.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Steps frames until `done` holds (true) or ten seconds of real time pass; `each` is checked
    // after every frame.
    template <typename Done>
    bool runUntil(Done done, const std::function<void()>& each = {}) {
        // The condition is tested before the first step, so one that already holds costs no frame.
        // The limit is real time and only ends a wait that would never finish.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            step();
            if (each) each();
        }
        return true;
    }
    // Steps frames until `seconds` of game time have passed since startUpdate.
    void runToSecond(double seconds) {
        while (frames < seconds * kFramesPerSecond) step();
    }

    // Open takes three things: a window was made, it is still on the scene, and the manager still
    // points at it. Its being false proves only that one of them failed, which is why some tests
    // also check the manager's pointer.
    bool windowOpen() const { return window && window->parent() == scene && mgr->window == window.get(); }
    bool windowShown() const { return windowOpen() && window->isVisible(); }
    // Searches the reference kept by the test, so the parts of a window that has already left the
    // scene can still be found.
    engine::Widget* widget(const std::string& name) const {
        engine::Widget* found = engine::findWidgetByName(window.get(), name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Visibility in the order of the names given, ready to be compared with kAsking or kWaiting.
    std::vector<bool> shown(const std::vector<std::string>& names) const {
        std::vector<bool> out;
        for (const std::string& name : names) out.push_back(widget(name)->isVisible());
        return out;
    }
    // Presses and releases at the node's centre, taken from its own coordinates to world space.
    // Both go out with no frame in between, so what the button does at once can be checked on
    // return. The dispatcher decides who receives the touch, so a node off the scene gets nothing.
    void tap(const engine::Node* node) {
        const engine::Size size = node->contentSize();
        const engine::Vec2 at = node->convertToWorldSpace({size.width / 2, size.height / 2});
        director.eventDispatcher().dispatchTouches(engine::TouchPhase::Began, {{1, at}});
        director.eventDispatcher().dispatchTouches(engine::TouchPhase::Ended, {{1, at}});
    }

    // Counts lines that begin with the prefix, so a caller can leave out the varying end, such as
    // the reason after an asset's name.
    static int logCount(const std::string& prefix) {
        const std::vector<std::string> lines = engine::capturedLogLines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.compare(0, prefix.size(), prefix) == 0;
        }));
    }
    static bool logged(const std::string& prefix) { return logCount(prefix) > 0; }
    // The text of the tip label on the scene, "" when there is none.
    std::string tipText() const {
        engine::Node* tip = scene->getChildByTag(VkHelper::kTipTag);
        if (!tip || tip->children().empty()) return "";
        auto* label = dynamic_cast<engine::Label*>(tip->children()[0]);
        return label ? label->string() : "";
    }
    static std::string errorText() {
        std::string text = QzGlobal::getInstance()->getString("update_err");
        // tipText also answers with an empty string when there is no tip, so an empty expected
        // text would match a tip that never appeared.
        EXPECT_FALSE(text.empty()) << "the pack's text table lacks update_err";
        return text;
    }
    // Looks only in the update folder; the pack's own copy of the asset does not count.
    bool installed() const { return fs::exists(tmp.file("writable/update/" + kAsset)); }
    // Requests for the new version itself, its manifest and asset (a check fetches only version.json).
    int downloads() const { return server->requests("project.manifest") + server->requests(kAssetPath); }

    qztest::TempDir tmp;
    qztest::EngineSandbox sandbox_;  // a fresh engine for each test, gone before its folders
    engine::FileUtils& files = engine::FileUtils::instance();
    engine::Director& director = engine::Director::instance();
    std::unique_ptr<TestHttpServer> server;
    engine::Scene* scene = nullptr;
    QzAssetMgr* mgr = nullptr;
    engine::RefPtr<engine::Node> window;  // kept to see it leave the scene
    int finished = 0;
    int frames = 0;
};

// The two lists below match this one position by position: the first three parts show while the
// window asks, the last two while the download runs.
const std::vector<std::string> kAskParts = {"Image_confirm", "Image_cancel", "Image_tipask", "Image_tipwait",
                                            "Image_loadbg"};
const std::vector<bool> kAsking = {true, true, true, false, false};
const std::vector<bool> kWaiting = {false, false, false, true, true};

TEST_F(QzAssetMgrTest, UpToDateClosesTheWindowUnseenWithoutTipOrCallback) {
    ship("1.4");
    // 1.4 and 1.4.0 have to count as the same version, though as plain strings they differ.
    serve("1.4.0");
    startUpdate();
    ASSERT_TRUE(windowOpen());
    EXPECT_FALSE(window->isVisible());
    EXPECT_FLOAT_EQ(mgr->progressBar->percent(), 0);

    // Sampled after every frame, because a window that flashed up and closed again would not show
    // in the final state.
    bool everShown = false;
    ASSERT_TRUE(runUntil([] { return logged("ALREADY_UP_TO_DATE"); }, [&] { everShown |= windowShown(); }));
    EXPECT_FALSE(everShown);
    EXPECT_TRUE(logged("ALREADY_UP_TO_DATE 1.4"));
    EXPECT_FALSE(windowOpen());
    EXPECT_EQ(mgr->window, nullptr);
    EXPECT_EQ(server->requests("version.json"), 1);

    runToSecond(8);  // the watchdog finds the window gone
    EXPECT_EQ(tipText(), "");
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(downloads(), 0);
}

TEST_F(QzAssetMgrTest, ConfirmedUpdateInstallsWithTheBarFollowingProgressAndCallsBackOnce) {
    ship("1.0");
    serve("1.1");
    startUpdate();
    ASSERT_TRUE(runUntil([this] { return windowShown(); }));
    // The question has to be up before second 6, leaving a second to answer it before the watchdog
    // acts.
    ASSERT_LT(frames, 6 * kFramesPerSecond);
    EXPECT_EQ(shown(kAskParts), kAsking);
    EXPECT_EQ(downloads(), 0) << "nothing is fetched before the child says yes";

    // After the game's own handling of each progress event, the bar shows 100 x the fraction.
    std::vector<std::pair<float, float>> progress;  // fraction, bar percent
    engine::RefPtr<engine::UpdateEventListener> observer =
        engine::UpdateEventListener::create(mgr->manager.get(), [&](const UpdateEvent& event) {
            // The bar belongs to the window, so it is read only while the manager still has one.
            if (event.code == UpdateEvent::Code::UpdateProgression && mgr->window)
                progress.emplace_back(event.progress, mgr->progressBar->percent());
        });
    director.eventDispatcher().addEventListenerWithFixedPriority(observer.get(), 2);

    tap(widget("Image_confirm"));
    EXPECT_EQ(shown(kAskParts), kWaiting);
    // A second report of the new version does not bring the question back.
    UpdateEvent again;
    again.code = UpdateEvent::Code::NewVersionFound;
    again.message = "1.1";
    mgr->onUpdateEvent(again);
    EXPECT_EQ(shown(kAskParts), kWaiting);
    EXPECT_TRUE(windowShown());

    ASSERT_TRUE(runUntil([] { return logged("Update finished."); }));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(windowOpen());
    EXPECT_EQ(qztest::readRaw(tmp.file("writable/update/" + kAsset)), kNewBytes);
    // The update folder comes first in the search paths, so the new file now hides the pack's copy
    // of the same name.
    EXPECT_EQ(files.fullPathForFilename(kAsset), tmp.file("writable/update/" + kAsset));
    ASSERT_FALSE(progress.empty());
    // The bar runs from 0 to 100 where the event runs from 0 to 1: a fraction of 0.25 has to show
    // as 25.
    for (const auto& [fraction, percent] : progress) EXPECT_NEAR(percent, 100 * fraction, 1e-3);
    EXPECT_FLOAT_EQ(progress.back().first, 1.0f);
    EXPECT_TRUE(logged("1.00 Percent"));
    EXPECT_EQ(tipText(), "");

    // Going past second 7 shows that the watchdog does not call back a second time.
    runToSecond(8);
    EXPECT_EQ(finished, 1);
    // The observer's callback writes to the local progress list, so it must not stay registered
    // after this body ends.
    director.eventDispatcher().removeEventListener(observer.get());
}

TEST_F(QzAssetMgrTest, NobodyAnsweringClosesTheAskDialogAtSevenSecondsAndDownloadsNothing) {
    ship("1.0");
    serve("1.1");
    startUpdate();
    ASSERT_TRUE(runUntil([this] { return windowShown(); }));
    ASSERT_LT(frames, 6 * kFramesPerSecond);

    // Frame 414 still shows the question and frame 426 no longer does, which brackets the limit at
    // frame 420 without depending on the exact frame.
    runToSecond(6.9);
    EXPECT_TRUE(windowShown());
    EXPECT_EQ(shown(kAskParts), kAsking);
    runToSecond(7.1);
    EXPECT_FALSE(windowOpen());
    EXPECT_EQ(mgr->window, nullptr);

    // The gone confirm button can no longer start anything.
    tap(widget("Image_confirm"));
    runToSecond(9);
    EXPECT_EQ(downloads(), 0);
    EXPECT_FALSE(installed());
    EXPECT_EQ(finished, 0);
}

TEST_F(QzAssetMgrTest, DownloadUnderWayKeepsTheWindowPastTheWatchdog) {
    ship("1.0");
    serve("1.1");
    server->setFault(kAssetPath, TestHttpServer::Fault::Stall);  // half the bytes, then silence
    startUpdate();
    ASSERT_TRUE(runUntil([this] { return windowShown(); }));
    tap(widget("Image_confirm"));
    // A bar above 1 percent shows that bytes have arrived, so the watchdog will meet a running
    // download and not just a confirmed question.
    ASSERT_TRUE(runUntil([this] { return mgr->progressBar->percent() > 1; }));
    ASSERT_LT(frames, 6 * kFramesPerSecond);

    // Half a second past the limit at which an unanswered window closes.
    runToSecond(7.5);
    EXPECT_TRUE(windowShown());
    EXPECT_EQ(shown(kAskParts), kWaiting);
    EXPECT_EQ(finished, 0);
}

TEST_F(QzAssetMgrTest, CancelClosesTheWindowAndDownloadsNothing) {
    ship("1.0");
    serve("1.1");
    startUpdate();
    ASSERT_TRUE(runUntil([this] { return windowShown(); }));
    tap(widget("Image_cancel"));
    // No frame is stepped after the tap: the window closes within the touch itself.
    EXPECT_FALSE(windowOpen());

    runToSecond(9);
    EXPECT_EQ(downloads(), 0);
    EXPECT_FALSE(installed());
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(tipText(), "");
}

// The back key over the window: while it asks it is the cancel; while the download runs it is
// held by the window and reaches nothing behind it.
TEST_F(QzAssetMgrTest, BackKeyCancelsTheAskAndIsHeldWhileTheDownloadRuns) {
    // Counts the presses that get past the window to the scene's own handler, which is registered
    // before the window exists.
    int heardBehind = 0;
    BackKey::onBack(scene, [&heardBehind] {
        ++heardBehind;
        return true;
    });
    ship("1.0");
    serve("1.1");
    server->setFault(kAssetPath, TestHttpServer::Fault::Stall);
    startUpdate();
    ASSERT_TRUE(runUntil([this] { return windowShown(); }));
    tap(widget("Image_confirm"));
    ASSERT_TRUE(runUntil([this] { return mgr->progressBar->percent() > 1; }));
    // The press reports itself handled although nothing closes. The frame stepped next would bring
    // out a closing put off until then.
    EXPECT_TRUE(BackKey::press());
    step();
    EXPECT_TRUE(windowShown());
    EXPECT_EQ(shown(kAskParts), kWaiting);
    EXPECT_EQ(heardBehind, 0);
}

TEST_F(QzAssetMgrTest, BackKeyIsTheAskDialogsCancel) {
    ship("1.0");
    serve("1.1");
    startUpdate();
    ASSERT_TRUE(runUntil([this] { return windowShown(); }));
    // As with the cancel button, the window is gone when the call returns.
    EXPECT_TRUE(BackKey::press());
    EXPECT_FALSE(windowOpen());
    runToSecond(2);
    EXPECT_EQ(downloads(), 0);
    EXPECT_EQ(finished, 0);
}

TEST_F(QzAssetMgrTest, FiveFailuresInARowRetryFourTimesThenGiveUpWithTheTip) {
    ship("1.0");
    serve("1.1");
    // Only the asset fails; the version and the manifest are served normally, so the question
    // appears and the failures start after the confirmation.
    server->setFault(kAssetPath, TestHttpServer::Fault::Fail);
    startUpdate();
    ASSERT_TRUE(runUntil([this] { return windowShown(); }));
    tap(widget("Image_confirm"));

    ASSERT_TRUE(runUntil([] { return logged("Reach maximum fail count, exit update process"); }));
    // One first attempt and four retries make five requests, each logged as one failed update and
    // one failed asset.
    EXPECT_EQ(server->requests(kAssetPath), 5);
    EXPECT_EQ(logCount("Update failed."), 5);
    EXPECT_EQ(logCount("Asset " + kAsset + " : "), 5);
    EXPECT_EQ(QzAssetMgr::failCount, 0) << "the count starts again after giving up";
    EXPECT_FALSE(windowOpen());
    EXPECT_EQ(tipText(), errorText());
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(installed());

    // No sixth attempt.
    for (int i = 0; i < 120; ++i) step();
    EXPECT_EQ(server->requests(kAssetPath), 5);
    EXPECT_EQ(logCount("Reach maximum fail count"), 1);
}

TEST_F(QzAssetMgrTest, UnreadableLocalManifestSkipsTheCheck) {
    // JSON cut off after the key. The shipped folder is searched before the pack, so this is the
    // manifest the game finds.
    put("shipped/data/project.manifest", "{\"version\": ");
    startUpdate();
    EXPECT_TRUE(logged("UPDATE: no update manifest, content updates are off"));
    EXPECT_FALSE(windowOpen());
    EXPECT_FALSE(mgr->listener);
    runToSecond(8);
    // Nothing is asked of the server, not even for version.json.
    EXPECT_EQ(server->totalRequests(), 0);
    EXPECT_EQ(tipText(), "");
    EXPECT_EQ(finished, 0);
}

// A version number the game cannot get: the tip, and the game goes on as it is.
enum class ManifestProblem { Unreachable, ServerError, NotAManifest };

// Takes over the whole fixture and adds the parameter, so the one test body below runs once for
// each way of failing.
class QzAssetMgrManifestTest : public QzAssetMgrTest,
                               public ::testing::WithParamInterface<ManifestProblem> {};

TEST_P(QzAssetMgrManifestTest, ShowsTheErrorTipAndClosesTheWindowUnseen) {
    switch (GetParam()) {
        case ManifestProblem::Unreachable:
            // Nothing listens on the port, so the connection itself fails; the other two cases do
            // reach the server.
            ship("1.0", "http://127.0.0.1:" + std::to_string(TestHttpServer::unusedPort()) + "/version.json");
            break;
        case ManifestProblem::ServerError:
            ship("1.0");
            serve("1.1");
            server->setFault("version.json", TestHttpServer::Fault::Fail);
            break;
        case ManifestProblem::NotAManifest:
            ship("1.0");
            // The request succeeds here and only the body is wrong, so the failure has to come
            // from reading it.
            put("server/version.json", "<html>moved</html>");
            break;
    }
    startUpdate();
    bool everShown = false;
    // All three causes end in this same log line, and the window stays hidden throughout.
    ASSERT_TRUE(runUntil([] { return logged("Fail to download manifest file, update skipped."); },
                         [&] { everShown |= windowShown(); }));
    EXPECT_FALSE(everShown);
    EXPECT_FALSE(windowOpen());
    EXPECT_EQ(tipText(), errorText());
    runToSecond(8);
    EXPECT_EQ(downloads(), 0);
    EXPECT_EQ(finished, 0);
}

INSTANTIATE_TEST_SUITE_P(Manifest, QzAssetMgrManifestTest,
                         ::testing::Values(ManifestProblem::Unreachable, ManifestProblem::ServerError,
                                           ManifestProblem::NotAManifest),
                         [](const ::testing::TestParamInfo<ManifestProblem>& info) {
                             // The returned text becomes the last part of the test's name, where
                             // GoogleTest accepts only letters, digits and underscores and wants
                             // no name twice.
                             switch (info.param) {
                                 case ManifestProblem::Unreachable:
                                     return "Unreachable";
                                 case ManifestProblem::ServerError:
                                     return "ServerError";
                                 case ManifestProblem::NotAManifest:
                                     return "NotAManifest";
                             }
                             // The switch returns for each enumerator; this gives the lambda a
                             // value on the path after it.
                             return "Unknown";
                         });

TEST_F(QzAssetMgrTest, ACatalogueTheListCouldNotShowIsRefusedAndTheOldOneStays) {
    put("writable/update/" + kAsset, kNewBytes);  // what an earlier update installed
    ship("1.0");
    // Scrambled correctly and matching its digest, but anims is a string where a list belongs, so
    // only the content check can object.
    serve("1.1", scrambled(R"({"anims":"nonsense"})"));
    startUpdate();
    ASSERT_TRUE(runUntil([this] { return windowShown(); }));
    tap(widget("Image_confirm"));
    ASSERT_TRUE(runUntil([] { return logged("Update failed."); }));
    EXPECT_TRUE(logged("Asset data/follow.json : refused: lists no guided-drawing picture"));
    // The served bytes differ from the ones put there at the start, so finding these unchanged
    // shows that the refused file never replaced them.
    EXPECT_EQ(qztest::readRaw(tmp.file("writable/update/" + kAsset)), kNewBytes);
    EXPECT_FALSE(fs::exists(tmp.file("writable/update/.update/project.manifest")));
    EXPECT_EQ(finished, 0);
}

TEST_F(QzAssetMgrTest, ADamagedWindowLayoutLeavesTheUpdateWithoutAWindow) {
    std::string layout = qztest::readRaw(packDir() + "update_window.csb");
    ASSERT_FALSE(layout.empty());
    // One is the layout cut in half, another the whole layout behind a stray opening brace, so
    // both too little and too much text are tried.
    const std::string damaged[] = {layout.substr(0, layout.size() / 2), "{" + layout, ""};
    for (const std::string& bytes : damaged) {
        // The update folder is searched first, so the damaged copy hides the pack's good one.
        put("writable/update/update_window.csb", bytes);
        ship("1.4");
        serve("1.4");
        // The up-to-date line of the previous pass would otherwise end the wait below before this
        // pass had checked anything.
        engine::clearCapturedLog();
        startUpdate();
        EXPECT_EQ(mgr->window, nullptr);
        EXPECT_TRUE(logged("UPDATE: update_window.csb is missing or incomplete"));
        ASSERT_TRUE(runUntil([] { return logged("ALREADY_UP_TO_DATE"); }));
        runToSecond(8);  // the watchdog finds no window
        // Each pass makes its own manager, so this one goes before startUpdate overwrites the
        // pointer. Clearing it keeps TearDown from deleting it again.
        delete mgr;
        mgr = nullptr;
    }
}

TEST(UpdateContentCheckTest, CataloguesAndTextsAreReadAsTheGameReadsThem) {
    qztest::TempDir tmp;
    // The name selects the rule. A catalogue of pictures needs a sort list and a type the list can
    // show, so type 1 passes and type 9 does not. A frame list needs an entry in anims. The text
    // table needs its three texts, as strings, inside a language. A name with no rule of its own
    // is accepted whatever it holds.
    struct Case {
        const char* name;
        std::string bytes;
        bool accepted;
    } cases[] = {
        {"data/follow.json", kNewBytes, true},
        {"data/follow.json", R"({"sort":[{"index":1}],"anims":[{"type":1}]})", false},  // not scrambled
        {"data/follow.json", scrambled(R"({"sort":[{"index":1}],"anims":[{"type":9}]})"), false},
        {"data/follow.json", scrambled(R"({"anims":[{"type":1}]})"), false},
        {"data/frame.json", scrambled(R"({"anims":[{"order":2,"tip":"a"}]})"), true},
        {"data/frame.json", scrambled(R"({"anims":[]})"), false},
        {"data/frame.json", scrambled(R"([1,2])"), false},
        {"data/strings.json", scrambled(R"({"en":{"update_ok":"a","update_err":"b","saveok":"c"}})"), true},
        {"data/strings.json", scrambled(R"({"en":{"update_ok":"a","update_err":7,"saveok":"c"}})"), false},
        {"data/strings.json", scrambled(R"({"en":{"update_ok":"a","saveok":"c"}})"), false},
        {"data/strings.json", scrambled(R"({"update_ok":"a","update_err":"b","saveok":"c"})"),
         false},  // no language
        {"anim/bt.json", "anything: checked where it is used", true},
    };
    for (const Case& c : cases) {
        // Every case is written to the same path, so the verdict can follow only from the name
        // passed in and the bytes.
        qztest::writeRaw(tmp.file("file"), c.bytes);
        std::string why;
        EXPECT_EQ(checkUpdatedContent(c.name, tmp.file("file"), why), c.accepted) << c.name << " " << c.bytes;
        // A reason is given exactly when the file is refused; it starts empty for each case.
        EXPECT_EQ(why.empty(), c.accepted) << why;
    }
    EXPECT_EQ(gameOwnUpdateFiles(), std::vector<std::string>{"data/follow_check.json"});
}

}  // namespace
