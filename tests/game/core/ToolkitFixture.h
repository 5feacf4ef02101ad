// Shared set-up of the toolkit tests: a running scene on the real director, an assets root and a
// writable directory in a fresh temporary directory, a settings store in it, the silent audio
// backend as the current one, and the log captured. Everything process-wide is put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/core/JsonConfig.h"
#include "game/core/QzMath.h"
#include "engine/scene/Director.h"
#include "engine/base/Log.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/audio/silent/SilentAudio.h"
#include "engine/render/TextureCache.h"
#include "tests/support/EngineSandbox.h"
#include "tests/support/EngineProbes.h"
#include "tests/support/TempDir.h"

namespace toolkit {

class ToolkitTest : public ::testing::Test {
protected:
    qztest::EngineSandbox sandbox_;  // first in, last out: a fresh engine for each test

    void SetUp() override {
        engine::setLogToStderr(false);
        engine::setLogCapture(true);
        engine::clearCapturedLog();
        std::filesystem::create_directories(tmp.file("assets"));
        files.setAssetsRoot(tmp.file("assets/"));
        files.setWritablePath(tmp.file("writable"));
        files.setSearchPaths({});
        settings.open(tmp.file("writable/settings.json"));

        audio_ = &qztest::installSilentAudio();

        scene = engine::Scene::create();
        director.runWithScene(scene);
        director.runFrames(1);
    }
    void TearDown() override {
        engine::setLogCapture(false);
        engine::setLogToStderr(true);
    }

    std::string writable() const { return files.writablePath(); }
    // Writes a fixture file, making its folders; `relative` is under the temporary directory.
    void put(const std::string& relative, const std::string& bytes) const {
        const std::filesystem::path path = tmp.file(relative);
        std::filesystem::create_directories(path.parent_path());
        qztest::writeRaw(path.string(), bytes);
    }
    // The same in the game's scrambled form, as the content generator ships catalogues.
    void putScrambled(const std::string& relative, std::string json) const {
        put(relative, QzMath::XOREndcode(json, JsonConfig::key));
    }
    bool logged(const std::string& line) const { return qztest::wasLogged(line); }

    qztest::TempDir tmp;
    engine::FileUtils& files = engine::FileUtils::instance();
    engine::SettingsStore& settings = engine::SettingsStore::instance();
    engine::Director& director = engine::Director::instance();
    engine::SilentAudio* audio_ = nullptr;
    engine::Scene* scene = nullptr;
};

}  // namespace toolkit
