// Shared set-up of the widget tests: the real director running an empty scene, the silent audio
// backend recording what plays, a fresh settings store (so "sound" starts missing, that is on),
// and touches fed through the event dispatcher between frames. Afterwards the director is reset
// and the button pool swept, so no test sees another's buttons.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/audio/silent/SilentAudio.h"
#include "tests/support/EngineSandbox.h"
#include "tests/support/EngineProbes.h"
#include "tests/support/TempDir.h"
#include "game/widgets/SpriteButton.h"

namespace widgets {

class WidgetTest : public ::testing::Test {
protected:
    qztest::EngineSandbox sandbox_;  // first in, last out: a fresh engine for each test

    void SetUp() override {
        engine::setLogToStderr(false);
        engine::SettingsStore::instance().open(tmp.file("settings.json"));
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

    void touch(engine::TouchPhase phase, engine::Vec2 at) {
        director.eventDispatcher().dispatchTouches(phase, {{1, at}});
    }
    void tap(engine::Vec2 at) {
        touch(engine::TouchPhase::Began, at);
        touch(engine::TouchPhase::Ended, at);
    }
    // The effects played since the last call, by name.
    std::vector<std::string> takeEffects() { return qztest::takeEffects(*audio_); }

    qztest::TempDir tmp;
    engine::Director& director = engine::Director::instance();
    engine::SilentAudio* audio_ = nullptr;
    engine::Scene* scene = nullptr;
};

}  // namespace widgets
