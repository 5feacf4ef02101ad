// Small skeleton and atlas texts shared by the skeleton tests, and a log catcher for the tests
// that feed bad input.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonJsonReader.h"

namespace skeltest {

// One 64 x 32 page: "a1" and "a2" upright 8 x 4, "t1" stored turned (upright 6 x 2).
inline const char* kAtlasText =
    "\n"
    "page.png\n"
    "size: 64,32\n"
    "format: RGBA8888\n"
    "filter: Linear,Linear\n"
    "repeat: none\n"
    "a1\n"
    "  rotate: false\n"
    "  xy: 0, 0\n"
    "  size: 8, 4\n"
    "  orig: 8, 4\n"
    "  offset: 0, 0\n"
    "  index: -1\n"
    "a2\n"
    "  rotate: false\n"
    "  xy: 8, 0\n"
    "  size: 8, 4\n"
    "  orig: 8, 4\n"
    "  offset: 0, 0\n"
    "  index: -1\n"
    "t1\n"
    "  rotate: true\n"
    "  xy: 16, 0\n"
    "  size: 6, 2\n"
    "  orig: 6, 2\n"
    "  offset: 0, 0\n"
    "  index: -1\n";

// Bones root -> b; slot "s" on b shows "a1" (skin also has "a2"), slot "t" on root shows "t1".
// `animations` is spliced in as the value of "animations".
inline std::string skeletonJson(const std::string& animations = "{}") {
    return R"({
  "skeleton": {"spine": "3.8.99", "width": 64, "height": 32},
  "bones": [
    {"name": "root"},
    {"name": "b", "parent": "root", "x": 10, "y": 0, "rotation": 10, "scaleX": 2, "scaleY": 1, "length": 5}
  ],
  "slots": [
    {"name": "s", "bone": "b", "color": "ffffffff", "attachment": "a1"},
    {"name": "t", "bone": "root", "attachment": "t1"}
  ],
  "skins": {"default": {
    "s": {"a1": {"width": 8, "height": 4}, "a2": {"width": 8, "height": 4}},
    "t": {"t1": {"x": 1, "y": 2, "width": 6, "height": 2}}
  }},
  "animations": )" +
           animations + "}";
}

inline std::shared_ptr<engine::Atlas> fixtureAtlas() {
    return engine::Atlas::parse(kAtlasText, "/pages/", "fixture");
}

inline std::shared_ptr<const engine::SkeletonData> fixtureSkeleton(const std::string& animations = "{}") {
    return engine::readSkeletonJson(skeletonJson(animations), fixtureAtlas(), 1.0f, "fixture");
}

// Captures the log (and keeps it off the console) for one test.
class LogCatcher {
public:
    LogCatcher() {
        engine::setLogToStderr(false);
        engine::setLogCapture(true);
    }
    ~LogCatcher() {
        engine::setLogCapture(false);
        engine::setLogToStderr(true);
    }
    // True when one "SKEL:" line contains `fragment`.
    static bool logged(const std::string& fragment) {
        for (const std::string& line : engine::capturedLogLines()) {
            if (line.rfind("SKEL: ", 0) == 0 && line.find(fragment) != std::string::npos) return true;
        }
        return false;
    }
    static std::string all() {
        std::string text;
        for (const std::string& line : engine::capturedLogLines()) text += line + "\n";
        return text;
    }
};

}  // namespace skeltest
