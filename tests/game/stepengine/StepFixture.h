// Shared set-up of the step-engine tests: the real director running a scene, an assets root and a
// writable directory in a fresh temporary directory with a settings store in it, the silent audio
// backend, the log captured, an owner that records the step engine's call-backs (and runs its
// per-frame update once asked to, as the scene does), and touches through the real dispatcher.
//
// Two sources of pictures. Small fixtures are written by the tests (a page with labelled pixels,
// an atlas description, a skin step file, a skin layout). The real content pack is used where its
// pictures' particular content matters (a placement file, a slanted piece, a region stored turned):
// it is the build tree's content/pack beside the tests folder (the content_pack target, part of
// the default build), or $QZ_PACK_DIR when that is set.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/core/QzGlobal.h"
#include "game/core/VkHelper.h"
#include "engine/scene/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/TouchListeners.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/audio/silent/SilentAudio.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "game/stepengine/DrawStep.h"
#include "game/stepengine/IDrawStepOwner.h"
#include "tests/support/EngineSandbox.h"
#include "tests/support/EngineProbes.h"
#include "tests/support/TempDir.h"

namespace stepengine {

// Records every call-back, in order, as "name(argument)". Like the scene, preparePlayUI starts
// calling the step engine's update every frame (once a test has named the step engine).
class RecordingOwner : public IDrawStepOwner {
public:
    explicit RecordingOwner(engine::Node* scene) : scene_(scene) {}
    ~RecordingOwner() override { engine::Director::instance().scheduler().unscheduleUpdate(this); }
    engine::Node* hostNode() override { return scene_; }
    void updateStepCtl(int mode) override { calls.push_back("updateStepCtl(" + std::to_string(mode) + ")"); }
    void changePen() override { calls.push_back("changePen()"); }
    void showConfirmBtn(int stage) override {
        calls.push_back("showConfirmBtn(" + std::to_string(stage) + ")");
    }
    void finaleStarted() override { calls.push_back("finaleStarted()"); }
    void preparePlayUI() override {
        calls.push_back("preparePlayUI()");
        engine::Director::instance().scheduler().scheduleUpdate(this, 0, false, [this](float dt) {
            if (stepEngine) stepEngine->update(dt);
        });
    }
    void showActPanel(bool show) override {
        calls.push_back(std::string("showActPanel(") + (show ? "1" : "0") + ")");
    }

    std::vector<std::string> calls;
    DrawStep* stepEngine = nullptr;

private:
    engine::Node* scene_;
};

// The render texture's pixels read back, rows top first.
inline engine::RefPtr<engine::Image> pixelsOf(engine::RenderTexture* render) {
    engine::RefPtr<engine::Image> image = render->newImage(true);
    image->release();
    return image;
}

// The pixel of a labelled page: R = x, G = y (top first), B = 9, A = 255.
inline engine::Color4B labelledPixel(int x, int y) {
    return engine::Color4B(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 9, 255);
}

class StepEngineTest : public ::testing::Test {
protected:
    qztest::EngineSandbox sandbox_;  // first in, last out: a fresh engine for each test

    void SetUp() override {
        engine::setLogToStderr(false);
        engine::setLogCapture(true);
        engine::clearCapturedLog();
        std::filesystem::create_directories(tmp.file("assets"));
        useAssets(tmp.file("assets/"));
        files.setWritablePath(tmp.file("writable"));
        settings.open(tmp.file("writable/settings.json"));
        engine::Audio::setCurrent(std::make_unique<engine::SilentAudio>());
        scene = engine::Scene::create();
        director.runWithScene(scene);
        director.runFrames(1);
        owner = std::make_unique<RecordingOwner>(scene);
        savedFollowId = QzGlobal::getInstance()->followId;
    }
    void TearDown() override {
        QzGlobal::getInstance()->followId = savedFollowId;
        engine::setLogCapture(false);
        engine::setLogToStderr(true);
    }

    void useAssets(const std::string& root) {
        files.setAssetsRoot(root);
        files.setSearchPaths({});
    }
    // Makes the real pack the assets and copies picture n's working files into the writable
    // directory, as the guided-drawing scene does before it sets the step engine up.
    void usePackPicture(int n) {
        useAssets(packDir());
        ASSERT_TRUE(files.isFileExist("boss/spine1_atlas.json"))
            << "no content pack at " << packDir() << ": build the content_pack target or set QZ_PACK_DIR";
        const std::string name = "spine" + std::to_string(n);
        for (const char* suffix : {".json", ".atlas", ".png"}) {
            ASSERT_TRUE(VkHelper::copyFile(name + suffix, "boss/" + name + suffix));
        }
        QzGlobal::getInstance()->followId = n;
    }
    static std::string packDir() {
        if (const char* dir = std::getenv("QZ_PACK_DIR")) return std::string(dir) + "/";
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
        return (exe.parent_path().parent_path() / "content" / "pack").string() + "/";
    }

    // Seconds from showNext until the step is open for drawing.
    static constexpr double kStepChange = 2.7;
    // Sets pack picture n up for drawing, as the guided-drawing scene does, and runs until its
    // first step is open.
    std::unique_ptr<DrawStep> openPackPicture(int n) {
        usePackPicture(n);
        return openPicture();
    }
    // The same for the current picture, whatever its assets.
    std::unique_ptr<DrawStep> openPicture() {
        auto step = std::make_unique<DrawStep>();
        step->setRootNode(owner.get());
        step->prepareNodes();
        director.runFor(kStepChange);
        return step;
    }

    // Writes an asset of the fixture pack, making its folders.
    void putAsset(const std::string& relative, const std::string& bytes) const {
        const std::filesystem::path path = tmp.file("assets/" + relative);
        std::filesystem::create_directories(path.parent_path());
        qztest::writeRaw(path.string(), bytes);
    }
    // A straight-alpha PNG asset whose every pixel tells where it is: R = x, G = y (top first),
    // B = 9, A = 255.
    engine::RefPtr<engine::Image> putLabelledPage(const std::string& relative, int w, int h) const {
        return putPage(relative, w, h, labelledPixel);
    }
    // A straight-alpha PNG asset with pixel(x, y), y counted from the top.
    engine::RefPtr<engine::Image> putPage(const std::string& relative, int w, int h,
                                          const std::function<engine::Color4B(int, int)>& pixel) const {
        std::vector<std::uint8_t> rgba;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const engine::Color4B c = pixel(x, y);
                rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
            }
        }
        engine::RefPtr<engine::Image> image = new engine::Image();
        image->release();
        image->initWithRawData(rgba.data(), w, h, false);
        const std::filesystem::path path = tmp.file("assets/" + relative);
        std::filesystem::create_directories(path.parent_path());
        EXPECT_TRUE(image->saveToFile(path.string()));
        return image;
    }

    bool logged(const std::string& line) const { return qztest::wasLogged(line); }
    bool ownerWasCalled(const std::string& call) const {
        return std::find(owner->calls.begin(), owner->calls.end(), call) != owner->calls.end();
    }

    // Touches through the real dispatcher reach the step engine as the scene forwards them (and
    // no longer the one named before).
    void routeTouchesTo(DrawStep* step) {
        if (touchRoute) director.eventDispatcher().removeEventListener(touchRoute);
        auto* listener = engine::TouchOneByOneListener::create();
        listener->onBegan = [step](const engine::Touch& t) {
            step->onTouchBegin(t.location);
            return true;
        };
        listener->onMoved = [step](const engine::Touch& t) { step->onTouchMove(t.location); };
        listener->onEnded = [step](const engine::Touch& t) { step->onTouchEnd(t.location); };
        director.eventDispatcher().addEventListenerWithFixedPriority(listener, 1);
        touchRoute = listener;
    }
    void touch(engine::TouchPhase phase, engine::Vec2 point) {
        director.eventDispatcher().dispatchTouches(phase, {{1, point}});
    }
    // The scene point over pixel `local` of the piece's square, at the step's zoom.
    static engine::Vec2 sceneOf(const DrawStep& step, const std::string& piece, engine::Vec2 local) {
        engine::RenderTexture* guide = step.guideRTs.at(piece).get();
        const engine::Vec2 centre = step.rootContainer->convertToWorldSpace(guide->position());
        const float s = step.viewScale;
        const float side = static_cast<float>(guide->width());
        return engine::Vec2(centre.x - side * s / 2 + local.x * s, centre.y - side * s / 2 + local.y * s);
    }
    // One touch over the piece's square: down at the first point, a move to every point, up at the last.
    void drag(const DrawStep& step, const std::string& piece, const std::vector<engine::Vec2>& locals) {
        touch(engine::TouchPhase::Began, sceneOf(step, piece, locals.front()));
        for (const engine::Vec2& p : locals) touch(engine::TouchPhase::Moved, sceneOf(step, piece, p));
        touch(engine::TouchPhase::Ended, sceneOf(step, piece, locals.back()));
    }

    // Steps frames until `done`: the page is encoded off the engine thread, and its save's
    // call-back follows on the frame after it is written. False after 20 s of real time.
    bool runUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            director.runFrames(1);
        }
        return true;
    }

    qztest::TempDir tmp;
    engine::FileUtils& files = engine::FileUtils::instance();
    engine::SettingsStore& settings = engine::SettingsStore::instance();
    engine::Director& director = engine::Director::instance();
    engine::Scene* scene = nullptr;
    std::unique_ptr<RecordingOwner> owner;
    engine::EventListener* touchRoute = nullptr;
    int savedFollowId = 1;
};

// A decoded image of `name` with straight alpha, as the step engine decodes the page.
inline engine::RefPtr<engine::Image> straightImage(const std::string& name) {
    engine::Image::setPNGPremultipliedAlphaEnabled(false);
    engine::RefPtr<engine::Image> image = new engine::Image();
    image->release();
    image->initWithImageFile(name);
    engine::Image::setPNGPremultipliedAlphaEnabled(true);
    return image;
}

}  // namespace stepengine
