// Shared set-up of the guided-drawing scene tests: the real FollowScene for a picture of the
// generated pack, running on the real director with the pack's catalogue, the host events it sends
// recorded, and touches that paint a piece of the current step where it shows on screen.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/widgets/PanelFixture.h"
#include "game/core/JavaApi.h"
#include "game/core/QzGlobal.h"
#include "game/core/VkHelper.h"
#include "engine/base/Scheduler.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Image.h"
#include "game/follow/FollowScene.h"
#include "game/stepengine/DrawStep.h"

namespace followscene {

using engine::TouchPhase;
using engine::Vec2;
using HostCall = std::array<std::string, 3>;

// Seconds from a step change until the step is open for drawing.
constexpr double kStepChange = 2.7;
// Seconds a scene change takes, with a frame to spare.
constexpr double kSceneChange = 0.6;

class FollowSceneTest : public panels::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        if (HasFatalFailure()) return;
        std::filesystem::create_directories(files.writablePath());  // as it is on a device
        QzGlobal* global = QzGlobal::getInstance();
        global->initDataOnce();
        global->loadData();
        global->followId = 1;
        global->curMusic.clear();
        FollowScene::playMode = false;
        FollowScene::backGallery = false;
        JavaApi::setHostSink([this](const std::string& a, const std::string& b, const std::string& c) {
            calls.push_back({a, b, c});
        });
        level = "fd_" + global->getCurAnimTip();
    }
    void TearDown() override {
        FollowScene::playMode = false;
        FollowScene::backGallery = false;
        JavaApi::setHostSink(nullptr);
        PanelTest::TearDown();
    }

    // Creates the scene with the flags as they are and makes it the running scene.
    void open() {
        follow = FollowScene::create();
        ASSERT_NE(follow, nullptr);
        director.replaceScene(follow);
        director.runFrames(1);
        ASSERT_EQ(director.runningScene(), follow);
    }
    // Opens the picture for drawing and waits until its first step is open.
    void openForDrawing() {
        open();
        if (HasFatalFailure()) return;
        director.runFor(kStepChange);
        ASSERT_EQ(step().curStep, 0);
        ASSERT_TRUE(step().stepReady);
    }

    DrawStep& step() const { return *follow->stepEngine; }
    // The scene running once a scene change's fade is over, if it is a T.
    template <typename T>
    T* runningAfterFade() {
        director.runFor(kSceneChange);
        return dynamic_cast<T*>(director.runningScene());
    }
    engine::Widget* widget(const std::string& name) const {
        return engine::findWidgetByName(follow->rootPanel, name);
    }

    // The scene point over pixel `local` of the piece's square, at the step's zoom.
    Vec2 sceneOf(const std::string& piece, Vec2 local) const {
        engine::RenderTexture* guide = step().guideRTs.at(piece).get();
        const Vec2 centre = step().rootContainer->convertToWorldSpace(guide->position());
        const float s = step().viewScale;
        const float side = static_cast<float>(guide->width());
        return {centre.x - side * s / 2 + local.x * s, centre.y - side * s / 2 + local.y * s};
    }
    // One finger stroke through the given points of the piece's square.
    void stroke(const std::string& piece, const std::vector<Vec2>& locals) {
        touch(TouchPhase::Began, sceneOf(piece, locals.front()));
        for (const Vec2& p : locals) touch(TouchPhase::Moved, sceneOf(piece, p));
        touch(TouchPhase::Ended, sceneOf(piece, locals.back()));
    }
    // Horizontal strokes across the square, one every 4 pixels, over rows [from, to).
    void paintRows(const std::string& piece, float from, float to) {
        const float side = static_cast<float>(step().guideRTs.at(piece)->width());
        for (float y = from; y < to && y < side; y += 4) {
            std::vector<Vec2> line;
            for (float x = 1; x < side; x += 4) line.emplace_back(x, y);
            stroke(piece, line);
        }
    }

    // A finished drawing of picture 1 as the gallery finds it: the working skeleton and atlas, a
    // page of the child's own (the shipped page with its top rows painted red) and the key true.
    // Returns the page's bytes.
    std::vector<unsigned char> saveDrawing() {
        for (const char* suffix : {".json", ".atlas"}) {
            EXPECT_TRUE(
                VkHelper::copyFile(std::string("spine1") + suffix, std::string("boss/spine1") + suffix));
        }
        engine::Image::setPNGPremultipliedAlphaEnabled(false);
        engine::RefPtr<engine::Image> page = new engine::Image();
        page->release();
        EXPECT_TRUE(page->initWithImageFile("boss/spine1.png"));
        engine::Image::setPNGPremultipliedAlphaEnabled(true);
        for (int i = 0; i < page->width() * 8; ++i) {
            std::uint8_t* px = page->data() + 4 * i;
            px[0] = 255, px[1] = 0, px[2] = 0, px[3] = 255;
        }
        const std::string path = files.writablePath() + "spine1.png";
        EXPECT_TRUE(page->saveToFile(path));
        engine::SettingsStore::instance().setBool("spine1", true);
        return files.getDataFromFile(path);
    }
    std::vector<unsigned char> bytes(const std::string& name) const { return files.getDataFromFile(name); }
    // True when the working files are the shipped copies, byte for byte.
    bool workingFilesShipped() const {
        for (const char* suffix : {".json", ".atlas", ".png"}) {
            if (bytes(files.writablePath() + "spine1" + suffix) != bytes(std::string("boss/spine1") + suffix))
                return false;
        }
        return true;
    }

    // The host calls since the last take.
    std::vector<HostCall> take() { return std::exchange(calls, {}); }
    // The same, without the events of the scene that a scene change has just created (the list
    // and the gallery tell the host about themselves): the "level" events of a guided drawing.
    std::vector<HostCall> takeDrawingEvents() {
        std::vector<HostCall> own;
        for (const HostCall& c : take()) {
            if (c[0] == "level" && (c[1].empty() || c[1].rfind("fd_", 0) == 0)) own.push_back(c);
        }
        return own;
    }

    FollowScene* follow = nullptr;
    std::vector<HostCall> calls;
    // The picture's tag in the host events: "fd_" + its catalogue tip.
    std::string level;
};

}  // namespace followscene
