// ParticleDescription: the emitter settings of a particle effect, read from an XML property list
// (a <plist> whose top <dict> maps the usual emitter keys to <real>, <integer> or <string> values;
// the XML itself is read by engine/render/PropertyList).
//
// The file format, the keys read and their units are in docs/particles.md. Reading never throws:
// a missing file, malformed XML, a value that is not a number or an out-of-range setting logs one
// "PARTICLE: ..." line and fails. An embedded texture (textureImageData: base64 of a gzip- or
// zlib-compressed PNG, or of a plain PNG) is decoded here into PNG bytes; the particle system
// turns them, or the named texture file, into a texture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/BlendFunc.h"

namespace engine {

// Colour channels as fractions 0 … 1, the way the description files store them.
struct ParticleColor {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

struct ParticleDescription {
    // Gravity: particles fly off in a direction and accelerate. Radius: they circle the emitter
    // while their distance to it goes from a start to an end radius.
    enum class EmitterMode : std::uint8_t { Gravity, Radius };
    // Where living particles stay when the emitter (or its parent) moves: Free leaves them where
    // they were born in the world; Relative carries them with the emitter's parent but not with
    // the emitter itself; Grouped carries them with the emitter.
    enum class PositionType : std::uint8_t { Free, Relative, Grouped };

    // Largest maxParticles a description may ask for; the pool is allocated up front.
    static constexpr int kMaxParticles = 10000;
    // finishParticleSize of -1: a particle keeps its start size.
    static constexpr float kSameAsStartSize = -1.0f;

    EmitterMode emitterMode = EmitterMode::Gravity;
    PositionType positionType = PositionType::Free;
    int maxParticles = 0;
    float duration = -1.0f;     // seconds of emission; negative: forever
    float emissionRate = 0.0f;  // particles per second (from the file, else maxParticles / lifespan)

    float lifespan = 0.0f, lifespanVariance = 0.0f;
    float angle = 0.0f, angleVariance = 0.0f;  // degrees, counter-clockwise from +x
    Vec2 positionVariance;                     // points, around the emitter

    // Gravity mode.
    Vec2 gravity;  // points per second squared
    float speed = 0.0f, speedVariance = 0.0f;
    float radialAcceleration = 0.0f, radialAccelerationVariance = 0.0f;
    float tangentialAcceleration = 0.0f, tangentialAccelerationVariance = 0.0f;

    // Radius mode.
    float startRadius = 0.0f, startRadiusVariance = 0.0f;
    float endRadius = 0.0f, endRadiusVariance = 0.0f;
    float rotatePerSecond = 0.0f, rotatePerSecondVariance = 0.0f;  // degrees, counter-clockwise

    float startSize = 0.0f, startSizeVariance = 0.0f;  // points (a particle is a square)
    float endSize = kSameAsStartSize, endSizeVariance = 0.0f;
    float startSpin = 0.0f, startSpinVariance = 0.0f;  // degrees, clockwise like node rotation
    float endSpin = 0.0f, endSpinVariance = 0.0f;
    ParticleColor startColor, startColorVariance, endColor, endColorVariance;

    // As the file gives it, for straight-alpha textures; the system adapts it to premultiplied ones.
    BlendFunc blend = BlendFunc::straight();

    std::string textureFileName;            // as written in the file
    std::vector<unsigned char> texturePng;  // the decoded textureImageData; empty when absent
    // The description file's full path (empty when read from memory); textureFileName is
    // relative to its folder.
    std::string file;
};

// Reads the file (name resolved through the file search).
bool loadParticleDescription(const std::string& file, ParticleDescription& out);
// Reads a property list held in memory; `label` names it in log lines. `out.file` is left as is.
bool parseParticleDescription(const std::string& xml, const std::string& label, ParticleDescription& out);

}  // namespace engine
