// Shared set-up of the scene tests (home screen, gallery, the walk through every scene change): the
// real director with the generated pack, the host events recorded, the scenes' cross-scene flags
// back at their starting values, saved works made the way the game saves them, and the check that
// a scene change is the game's 0.5 s fade through black to a scene of the expected class.
#pragma once

#include <array>
#include <chrono>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "game/core/JavaApi.h"
#include "game/core/QzGlobal.h"
#include "engine/nodes/TransitionFade.h"
#include "engine/render/PngCodec.h"
#include "game/follow/FollowScene.h"
#include "game/gallery/GalleryScene.h"
#include "tests/game/widgets/PanelFixture.h"
#include "game/home/SelectScene.h"

namespace scenes {

using HostCall = std::array<std::string, 3>;

class SceneTest : public panels::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        if (HasFatalFailure()) return;
        files.createDirectory(files.writablePath());
        QzGlobal* global = QzGlobal::getInstance();
        global->loadData();
        QzGlobal::jsonStrCn.loadFile("data/strings.json", true);
        global->curMusic.clear();
        global->followId = 1;
        SelectScene::firstEnter = true;
        SelectScene::selIndex = 0;
        SelectScene::bExitShowing = false;
        GalleryScene::selIndex = 0;
        FollowScene::playMode = false;
        FollowScene::backGallery = false;
        JavaApi::setHostSink([this](const std::string& a, const std::string& b, const std::string& c) {
            hostCalls.push_back({a, b, c});
        });
    }
    void TearDown() override {
        JavaApi::setHostSink(nullptr);
        PanelTest::TearDown();
    }

    // A new T as the running scene, entered without a fade.
    template <class T>
    T* open() {
        T* next = T::create();
        EXPECT_NE(next, nullptr);
        if (!next) return nullptr;
        director.replaceScene(next);
        director.runFrames(1);
        EXPECT_EQ(director.runningScene(), next);
        return next;
    }

    // After the input that changes scene: within `withinFrames` frames (the next one, unless the
    // change waits for something) the game shows the 0.5 s fade through black to a T, and once
    // the fade has handed over the T runs. Null (with a failure) otherwise. Frames given time
    // to wait also give background work (a picture being saved) a moment of real time.
    template <class T>
    T* afterFade(int withinFrames = 1) {
        engine::TransitionFade* fade = nullptr;
        for (int frame = 0; frame < withinFrames && !fade; ++frame) {
            if (withinFrames > 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            director.runFrames(1);
            fade = dynamic_cast<engine::TransitionFade*>(director.runningScene());
        }
        EXPECT_NE(fade, nullptr) << "no fade after the scene change";
        if (!fade) return nullptr;
        EXPECT_FLOAT_EQ(fade->duration(), 0.5f);
        EXPECT_EQ(fade->fadeColor(), engine::Color3B::black());
        T* next = dynamic_cast<T*>(fade->inScene());
        EXPECT_NE(next, nullptr) << "the fade leads to another kind of scene: "
                                 << typeid(*fade->inScene()).name();
        director.runFor(0.5);
        director.runFrames(1);
        EXPECT_EQ(director.runningScene(), next) << "the fade has not handed over after 0.5 s";
        return next && director.runningScene() == next ? next : nullptr;
    }

    // How often the host heard the event.
    int sent(const HostCall& call) const {
        int n = 0;
        for (const HostCall& c : hostCalls) n += c == call;
        return n;
    }

    // A w x h PNG of one colour at `path`, as a save would leave it.
    static void writePng(const std::string& path, int w, int h, std::array<std::uint8_t, 4> rgba) {
        std::vector<std::uint8_t> pixels;
        for (int i = 0; i < w * h; ++i) pixels.insert(pixels.end(), rgba.begin(), rgba.end());
        std::vector<unsigned char> png;
        ASSERT_TRUE(engine::encodePng(pixels.data(), w, h, png));
        qztest::writeRaw(path, std::string(png.begin(), png.end()));
    }
    // A finished guided drawing of picture n: its working files (here the shipped ones) and its key.
    void saveFollow(int n) {
        const std::string name = "spine" + std::to_string(n);
        for (const char* suffix : {".json", ".atlas", ".png"}) {
            qztest::writeRaw(files.writablePath() + name + suffix,
                             files.getStringFromFile("boss/" + name + suffix));
        }
        engine::SettingsStore::instance().setBool(name, true);
    }
    std::string saveName(int n, int kind) const { return QzGlobal::getInstance()->getSaveName(n, kind); }

    std::vector<HostCall> hostCalls;
};

}  // namespace scenes
