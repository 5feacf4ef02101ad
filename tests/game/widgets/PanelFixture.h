// Shared set-up of the panel tests: the real director running an empty scene, the generated content
// pack as the assets root (so the panels meet the very layouts the scenes load), the silent audio
// backend recording what plays, a fresh settings store, and touches fed through the event
// dispatcher between frames.
//
// The pack is the one the build generates beside the tests (<build>/content/pack, found from this
// executable's path); the environment variable QZ_PACK_DIR points the tests at another one.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/audio/silent/SilentAudio.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Widget.h"
#include "tests/support/EngineSandbox.h"
#include "tests/support/EngineProbes.h"
#include "tests/support/TempDir.h"
#include "game/widgets/SpriteButton.h"
#include "game/widgets/UIParentGate.h"

namespace panels {

inline std::string packDir() {
    if (const char* dir = std::getenv("QZ_PACK_DIR")) return std::string(dir) + "/";
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "content" / "pack")
               .string() +
           "/";
}

class PanelTest : public ::testing::Test {
protected:
    qztest::EngineSandbox sandbox_;  // first in, last out: a fresh engine for each test

    void SetUp() override {
        engine::setLogToStderr(false);
        ASSERT_TRUE(std::filesystem::is_directory(packDir()))
            << "no content pack at " << packDir() << ": build the content_pack target or set QZ_PACK_DIR";
        files.setAssetsRoot(packDir());
        files.setSearchPaths({});
        files.setWritablePath(tmp.file("writable"));
        engine::SettingsStore::instance().open(tmp.file("writable/settings.json"));
        audio_ = &qztest::installSilentAudio();
        scene = engine::Scene::create();
        director.runWithScene(scene);
        director.runFrames(1);
    }
    void TearDown() override {
        // The scene lets its widgets go first, so that releaseAll finds their buttons unreferenced.
        director.reset();
        SpriteButton::releaseAll();
        engine::setLogToStderr(true);
    }

    // Loads a layout of the pack onto the scene and returns its "Panel_root".
    engine::Widget* loadLayout(const std::string& name) {
        engine::Node* layout = engine::LayoutLoader::load(name);
        EXPECT_NE(layout, nullptr) << name;
        if (!layout) return nullptr;
        scene->addChild(layout);
        engine::Widget* root = engine::findWidgetByName(layout, "Panel_root");
        EXPECT_NE(root, nullptr) << name;
        return root;
    }

    // The middle of a node's content rectangle, in scene coordinates.
    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size size = node->contentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }

    void touch(engine::TouchPhase phase, engine::Vec2 at) {
        director.eventDispatcher().dispatchTouches(phase, {{1, at}});
    }
    void tap(engine::Vec2 at) {
        touch(engine::TouchPhase::Began, at);
        touch(engine::TouchPhase::Ended, at);
    }
    void tap(const engine::Node* node) { tap(centreOf(node)); }
    // A finger held on the node's middle for `seconds` of frames, then lifted there (the node may
    // be gone by then).
    void hold(const engine::Node* node, double seconds) {
        const engine::Vec2 at = centreOf(node);
        touch(engine::TouchPhase::Began, at);
        director.runFor(seconds);
        touch(engine::TouchPhase::Ended, at);
    }

    // Answers the parent gate open on `parent` by touching its keys: the three numbers in order, or
    // a wrong first one. False when no gate is open there.
    bool answerParentGate(engine::Node* parent, bool rightly) {
        auto* gate = dynamic_cast<UIParentGate*>(UIDialog::openOn(parent));
        if (!gate) return false;
        if (!rightly) {
            tap(gate->key(gate->sequence()[0] % 9 + 1));
            return true;
        }
        for (int n : gate->sequence()) tap(gate->key(n));
        return true;
    }

    // The effects played since the last call, by name.
    std::vector<std::string> takeEffects() { return qztest::takeEffects(*audio_); }

    qztest::TempDir tmp;
    engine::FileUtils& files = engine::FileUtils::instance();
    engine::Director& director = engine::Director::instance();
    engine::SilentAudio* audio_ = nullptr;
    engine::Scene* scene = nullptr;
};

}  // namespace panels
