// Fixtures shared by the particle and fade tests: property lists, PNG / gzip / base64 bytes made
// on the spot, a fixture that leaves the director, texture cache and log as it found them, and a
// scene that renders each frame into a small target.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/base/Log.h"
#include "engine/nodes/ParticleDescription.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "tests/support/EngineSandbox.h"

namespace fx {

constexpr float kFrame = static_cast<float>(engine::Director::kFrameInterval);

using PlistEntries = std::vector<std::pair<std::string, std::string>>;

inline std::string real(double v) { return "<real>" + std::to_string(v) + "</real>"; }
inline std::string integer(long v) { return "<integer>" + std::to_string(v) + "</integer>"; }
inline std::string text(const std::string& s) { return "<string>" + s + "</string>"; }

inline std::string plist(const PlistEntries& entries) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : entries) xml += "  <key>" + key + "</key>" + value + "\n";
    return xml + "</dict>\n</plist>\n";
}

// A PNG of one colour, straight alpha.
inline std::vector<unsigned char> solidPng(int width, int height, engine::Color4B color) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {color.r, color.g, color.b, color.a});
    engine::Image* image = new engine::Image();
    image->initWithRawData(rgba.data(), width, height, false);
    std::vector<unsigned char> png = image->encodePNG();
    image->release();
    return png;
}

inline std::vector<unsigned char> compress(const std::vector<unsigned char>& in, bool gzip) {
    z_stream s{};
    deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 15 + 16 : 15, 8, Z_DEFAULT_STRATEGY);
    std::vector<unsigned char> out(deflateBound(&s, static_cast<uLong>(in.size())) + 32);
    s.next_in = const_cast<Bytef*>(in.data());
    s.avail_in = static_cast<uInt>(in.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

inline std::string base64(const std::vector<unsigned char>& in) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < in.size(); i += 3) {
        unsigned n = unsigned(in[i]) << 16;
        if (i + 1 < in.size()) n |= unsigned(in[i + 1]) << 8;
        if (i + 2 < in.size()) n |= in[i + 2];
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        out += i + 1 < in.size() ? digits[(n >> 6) & 63] : '=';
        out += i + 2 < in.size() ? digits[n & 63] : '=';
        if (out.size() % 77 == 76) out += '\n';  // files wrap their data
    }
    return out;
}

// A usable emitter in code: one second of life, no variance, no motion.
inline engine::ParticleDescription stillEmitter(float rate, int maxParticles) {
    engine::ParticleDescription d;
    d.maxParticles = maxParticles;
    d.emissionRate = rate;
    d.lifespan = 1.0f;
    d.startSize = 4.0f;
    d.startColor = d.endColor = {1.0f, 1.0f, 1.0f, 1.0f};
    return d;
}

inline bool loggedLineWith(const std::string& tag, const std::string& words) {
    for (const std::string& line : engine::capturedLogLines()) {
        if (line.find(tag) != std::string::npos && line.find(words) != std::string::npos) return true;
    }
    return false;
}

class EffectsTest : public ::testing::Test {
protected:
    qztest::EngineSandbox sandbox_;  // first in, last out: a fresh engine for each test

    void SetUp() override {
        engine::setLogCapture(true);
        engine::clearCapturedLog();
        engine::setLogToStderr(false);
    }
    void TearDown() override {
        engine::setLogToStderr(true);
        engine::setLogCapture(false);
    }
    // Runs `scene` as the director's first scene.
    void start(engine::Scene* scene) {
        director.runWithScene(scene);
        director.runFrames(1);
    }

    engine::Director& director = engine::Director::instance();
};

}  // namespace fx
