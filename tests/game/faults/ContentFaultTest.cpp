// The content pack with one file missing or cut short: each scene that needs the file is opened
// the way the game opens it (through the scene change), in a child process so that a crash is
// reported as this case's failure instead of ending the run. Every case must end normally, with
// a log line naming the broken file, and either the scene running on its fallback or the scene
// change refused with its log line.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "SaveFaultFixture.h"
#include "game/app/SceneFlow.h"
#include "game/colouring/FillColorScene.h"
#include "game/colouring/FillSelectScene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "game/follow/FollowSelectScene.h"
#include "game/freedraw/DrawScene.h"

namespace {

namespace fs = std::filesystem;
using engine::TouchPhase;

enum class Break { Missing, CutShort, WidgetRenamed };

struct BrokenFile {
    const char* scene;
    const char* file;  // relative to the pack
    Break how;
    const char* widget = nullptr;  // for WidgetRenamed: its last character becomes Q, as a flipped byte would
};

// What a child saw.
struct Outcome {
    int signal = 0;      // the signal that ended it, 0 when it exited
    bool hung = false;   // killed after the time limit
    std::string report;  // "opened" or "refused", then the log lines, one a line
};

class ContentFaultTest : public faults::SaveFaultTest {
protected:
    // The pack, its files linked rather than copied, with `broken` missing or cut to half its
    // length (the link is removed first, so the pack itself is never touched).
    std::string brokenPack(const BrokenFile& broken) {
        const std::string root = tmp.file("pack-" + std::to_string(++packs) + "/");
        fs::copy(panels::packDir(), root, fs::copy_options::recursive | fs::copy_options::create_hard_links);
        const std::string bytes = qztest::readRaw(root + broken.file);
        EXPECT_FALSE(bytes.empty()) << broken.file << " is not in the pack";
        fs::remove(root + broken.file);
        if (broken.how == Break::CutShort)
            qztest::writeRaw(root + broken.file, bytes.substr(0, bytes.size() / 2));
        if (broken.how == Break::WidgetRenamed) {
            const std::string name = std::string("\"") + broken.widget + "\"";
            std::string renamed = bytes;
            const std::size_t at = renamed.find(name);
            EXPECT_NE(at, std::string::npos) << broken.widget << " is not in " << broken.file;
            if (at != std::string::npos) renamed[at + name.size() - 2] = 'Q';
            qztest::writeRaw(root + broken.file, renamed);
        }
        return root;
    }

    // Opens the scene named by `broken.scene` on the broken pack in a child process, uses it a
    // little, and reports back.
    Outcome openInChild(const BrokenFile& broken) {
        const std::string root = brokenPack(broken);
        int out[2];
        if (pipe(out) != 0) return {};
        const pid_t child = fork();
        if (child == 0) {
            ::close(out[0]);
            const std::string report = openScene(broken.scene, root);
            ssize_t written = ::write(out[1], report.data(), report.size());
            (void)written;
            _exit(0);
        }
        ::close(out[1]);
        Outcome outcome;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int status = 0;
        char buffer[4096];
        for (;;) {
            ssize_t n = ::read(out[0], buffer, sizeof buffer);
            if (n > 0) {
                outcome.report.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            if (waitpid(child, &status, WNOHANG) == child) break;
            if (std::chrono::steady_clock::now() > deadline) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                outcome.hung = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ::close(out[0]);
        if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
        return outcome;
    }

    // In the child: the broken pack in place, the game's data read from it, the scene change.
    std::string openScene(const std::string& scene, const std::string& root) {
        files.setAssetsRoot(root);
        engine::TextureCache::instance().removeAllTextures();
        engine::SpriteFrameCache::instance().removeSpriteFrames();
        QzGlobal* global = QzGlobal::getInstance();
        global->loadData();
        QzGlobal::jsonStrCn.loadFile("data/strings.json", true);
        global->followId = 1;
        global->fillId = 1;
        FollowSelectScene::waitSplash = 0;
        FollowSelectScene::firstLoad = false;
        engine::clearCapturedLog();

        engine::Scene* opened = nullptr;
        if (scene == "home") opened = SceneFlow::goTo<SelectScene>();
        if (scene == "guided-drawing list") opened = SceneFlow::goTo<FollowSelectScene>();
        if (scene == "guided drawing") opened = SceneFlow::goTo<FollowScene>();
        if (scene == "colouring list") opened = SceneFlow::goTo<FillSelectScene>();
        if (scene == "colouring") opened = SceneFlow::goTo<FillColorScene>();
        if (scene == "free drawing") opened = SceneFlow::goTo<DrawScene>();
        if (scene == "gallery") opened = SceneFlow::goTo<GalleryScene>();
        director.runFor(3);
        // On the home screen the back key (its exit dialog); then a stroke and a tap in the
        // middle, what a child does first. Elsewhere the back key would leave the scene.
        if (scene == "home") {
            director.eventDispatcher().dispatchKey(engine::KeyCode::Back, true);
            director.eventDispatcher().dispatchKey(engine::KeyCode::Back, false);
        }
        director.runFor(1);
        touch(TouchPhase::Began, {500, 300});
        for (float x = 500; x < 800; x += 10) touch(TouchPhase::Moved, {x, 300 + (x - 500) / 3});
        touch(TouchPhase::Ended, {800, 400});
        tap({667, 375});
        director.runFor(3);

        std::string report = opened ? "opened\n" : "refused\n";
        for (const std::string& line : engine::capturedLogLines()) report += line + "\n";
        return report;
    }

    int packs = 0;
};

std::string describe(const BrokenFile& broken) {
    return std::string(broken.scene) + " with " + broken.file +
           (broken.how == Break::Missing    ? " missing"
            : broken.how == Break::CutShort ? " cut short"
                                            : std::string(" without ") + broken.widget);
}

void expectHandled(const BrokenFile& broken, const Outcome& outcome) {
    SCOPED_TRACE(describe(broken));
    EXPECT_FALSE(outcome.hung) << "the scene hung";
    EXPECT_EQ(outcome.signal, 0) << "the scene crashed: " << strsignal(outcome.signal);
    if (outcome.hung || outcome.signal) return;
    const std::string name = fs::path(broken.file).filename().string();
    EXPECT_NE(outcome.report.find(name), std::string::npos) << "no log line names " << name << ":\n"
                                                            << outcome.report;
    if (outcome.report.rfind("refused", 0) == 0) {
        EXPECT_NE(outcome.report.find("scene change refused"), std::string::npos) << outcome.report;
    }
}

TEST_F(ContentFaultTest, EachSceneCopesWithABrokenFileItNeeds) {
    const std::vector<BrokenFile> cases = {
        {"home", "anim/pt.json", Break::CutShort},
        {"home", "anim/bt.atlas", Break::CutShort},
        {"home", "anim/yt.png", Break::Missing},
        {"guided-drawing list", "follow_select_scene.csb", Break::Missing},
        {"guided-drawing list", "data/follow.json", Break::CutShort},
        {"guided-drawing list", "boss/spine1_small.json", Break::CutShort},
        {"guided drawing", "follow_scene.csb", Break::CutShort},
        {"guided drawing", "boss/spine1.json", Break::CutShort},
        {"guided drawing", "boss/spine1.atlas", Break::CutShort},
        {"guided drawing", "boss/spine1.png", Break::Missing},
        {"guided drawing", "spine_skin/skin_spine1.csb", Break::CutShort},
        {"guided drawing", "spine_skin/skin_spine1.json", Break::CutShort},
        {"colouring list", "fill_select_scene.csb", Break::Missing},
        {"colouring list", "data/frame.json", Break::CutShort},
        {"colouring", "fillcolor_scene.csb", Break::CutShort},
        {"colouring", "gaming/frame1.json", Break::CutShort},
        {"colouring", "gaming/frame1_list.plist", Break::CutShort},
        {"colouring", "gaming/frame1_list.png", Break::Missing},
        {"colouring", "gaming/frame1.png", Break::CutShort},
        {"free drawing", "ui/spr_nib.png", Break::CutShort},
        {"free drawing", "spine_skin/a1.png", Break::Missing},
    };
    for (const BrokenFile& broken : cases) expectHandled(broken, openInChild(broken));
}

// The home scene, free drawing, the gallery and the exit dialog once used their layout without
// looking whether it loaded, and a missing or broken one crashed them; like the others they now
// refuse the scene change (the dialog stays closed).
TEST_F(ContentFaultTest, ScenesWithoutTheirLayoutRefuseTheSceneChange) {
    const std::vector<BrokenFile> cases = {
        {"home", "select_scene.csb", Break::Missing},
        {"home", "close_dlg.csb", Break::CutShort},
        {"free drawing", "draw_scene.csb", Break::Missing},
        {"gallery", "gallery_scene.csb", Break::CutShort},
    };
    for (const BrokenFile& broken : cases) expectHandled(broken, openInChild(broken));
}

// A layout that loads but lacks a widget the scene finds by name (a flipped byte in its name, or
// a content update that renamed it) once crashed the scene; now the scene change is refused.
TEST_F(ContentFaultTest, ScenesWhoseLayoutLacksAWidgetRefuseTheSceneChange) {
    const std::vector<BrokenFile> cases = {
        {"home", "select_scene.csb", Break::WidgetRenamed, "Image_follow"},
        {"home", "close_dlg.csb", Break::WidgetRenamed, "Image_ok"},
        {"guided-drawing list", "follow_select_scene.csb", Break::WidgetRenamed, "Image_sort5"},
        {"guided drawing", "follow_scene.csb", Break::WidgetRenamed, "Image_color"},
        {"colouring list", "fill_select_scene.csb", Break::WidgetRenamed, "Button_gallery"},
        {"colouring", "fillcolor_scene.csb", Break::WidgetRenamed, "Image_smaller"},
        {"free drawing", "draw_scene.csb", Break::WidgetRenamed, "Image_erase"},
        {"gallery", "gallery_scene.csb", Break::WidgetRenamed, "Sprite_view"},
        {"gallery", "gallery_scene.csb", Break::WidgetRenamed, "Image_draw"},  // a tab's character
    };
    for (const BrokenFile& broken : cases) {
        const Outcome outcome = openInChild(broken);
        expectHandled(broken, outcome);
        EXPECT_NE(outcome.report.find("has no widget"), std::string::npos) << describe(broken) << ":\n"
                                                                           << outcome.report;
    }
}

}  // namespace
