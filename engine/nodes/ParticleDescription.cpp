// ParticleDescription: the key mapping, its checks and the embedded-texture decoding.
#include "engine/nodes/ParticleDescription.h"

#include <zlib.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/PropertyList.h"

namespace engine {
namespace {

// An embedded texture larger than this once inflated is taken for a corrupt (or hostile) file.
constexpr std::size_t kMaxInflatedTexture = 64u << 20;

// ============================================================================================
// The top-level dictionary, read with the failures logged
// ============================================================================================

class PlistDict {
public:
    // Both arguments are kept by reference, so the dictionary and the label must outlive this
    // object; parseParticleDescription holds both until it returns.
    PlistDict(const PlistValue& dict, const std::string& label) : dict_(dict), label_(label) {}

    // True for a present key whatever its value, so an empty textureImageData still counts as
    // given and is then rejected by the decoder.
    bool has(const char* key) const { return dict_.find(key) != nullptr; }

    // A number, a numeric string or a boolean; `fallback` when absent.
    float number(const char* key, float fallback) {
        const PlistValue* value = dict_.find(key);
        if (!value) return fallback;
        // NaN marks a failed conversion, so an ordinary value such as 0 or -1 in the file cannot
        // be mistaken for one.
        const double parsed = value->asNumber(std::nan(""));
        // The limit lies just under the largest float, about 3.4e38, so the narrowing cast stays
        // in range: 1e39 is a finite double but is reported as a bad value.
        if (std::isfinite(parsed) && std::fabs(parsed) <= 3.0e38) return static_cast<float>(parsed);
        fail(std::string(key) + " is not a number");
        return fallback;
    }

    // An absent key and an empty string look the same here; a caller that must tell them apart
    // asks has() first.
    std::string string(const char* key) const {
        const PlistValue* value = dict_.find(key);
        return value ? value->asString() : std::string();
    }

    // Returns false so that a caller can write "return dict.fail(...)". Nothing sets ok_ back to
    // true, so reading can go on and log further problems while the final ok() check still rejects
    // the file.
    bool fail(const std::string& problem) {
        logWarning("PARTICLE: %s: %s", label_.c_str(), problem.c_str());
        ok_ = false;
        return false;
    }
    bool ok() const { return ok_; }

private:
    const PlistValue& dict_;
    const std::string& label_;
    bool ok_ = true;
};

// ============================================================================================
// Embedded texture: base64, then gzip or zlib
// ============================================================================================

int base64Digit(unsigned char c) {
    // Maps the standard alphabet to 0 … 63, so A is 0, a is 26 and the digit 0 is 52. Other
    // characters give -1, including the - and _ of the URL-safe variant.
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Padding is optional and its length is not checked, but no digit may follow it. Empty text
// succeeds with an empty result, which is why the caller tests for that itself. On failure, out
// may hold the bytes decoded so far.
bool decodeBase64(const std::string& text, std::vector<unsigned char>& out) {
    out.clear();
    out.reserve(text.size() / 4 * 3);
    unsigned buffer = 0;
    int bits = 0;
    bool padding = false;
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        const int v = base64Digit(c);
        if (v < 0) return false;
        if (padding) return false;  // data after the padding
        // Six bits come in per character and a byte goes out once eight are there. For "TWE=", T
        // (19) leaves 6 bits; W (22) makes 12, writes 1238 >> 4 = 77 and keeps 4 bits of value 6;
        // E (4) makes 10, writes 388 >> 2 = 97 and keeps 2. The result is "Ma".
        buffer = (buffer << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<unsigned char>(buffer >> bits));
            // Keeps just the bits not yet written, so old ones never shift up and overflow,
            // however long the text is.
            buffer &= (1u << bits) - 1u;
        }
    }
    return bits < 6;  // a lone trailing character cannot carry a whole byte
}

// Decides by the first two bytes. A zlib header names deflate (8) in its low nibble and is a
// multiple of 31 as a big-endian number: 0x789c = 30876 = 31 * 996. A plain PNG starts with 0x89,
// whose low nibble is 9, so it matches neither test.
bool isCompressed(const std::vector<unsigned char>& d) {
    if (d.size() < 2) return false;
    const bool gzip = d[0] == 0x1f && d[1] == 0x8b;
    const bool zlib = (d[0] & 0x0f) == 8 && ((d[0] << 8) | d[1]) % 31 == 0;
    return gzip || zlib;
}

// Succeeds only if the stream's own end marker is reached; whatever follows that marker is
// ignored. On failure, out may hold partial data. Once inflateInit2 has succeeded, every path must
// leave through inflateEnd, so the loop breaks instead of returning.
bool inflateAll(const std::vector<unsigned char>& in, std::vector<unsigned char>& out) {
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return false;  // 32: accept gzip and zlib headers
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    out.clear();
    int status = Z_OK;
    unsigned char chunk[16384];
    while (status == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        out.insert(out.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
        // Checked after each chunk, so the output passes the limit by at most one chunk of 16384
        // bytes. It also overrides Z_STREAM_END, which makes an oversized but complete stream fail
        // too.
        if (out.size() > kMaxInflatedTexture) status = Z_MEM_ERROR;
        // Used-up input alone is not an error, because a full chunk can mean that more output is
        // waiting inside zlib. Only spare output room as well shows that the data ended early.
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0)
            status = Z_BUF_ERROR;  // truncated
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END;
}

// Problems are recorded in the dictionary, so the caller may ignore the result. The bytes are not
// checked to be an image here.
bool decodeTextureImageData(PlistDict& dict, std::vector<unsigned char>& png) {
    std::vector<unsigned char> bytes;
    if (!decodeBase64(dict.string("textureImageData"), bytes) || bytes.empty()) {
        return dict.fail("textureImageData is not base64");
    }
    if (!isCompressed(bytes)) {
        png = std::move(bytes);
        return true;
    }
    if (!inflateAll(bytes, png)) return dict.fail("textureImageData does not inflate");
    return true;
}

// ============================================================================================
// Keys
// ============================================================================================

bool blendFactorFromGL(float value, BlendFactor& out) {
    // Tested before the cast, since converting NaN or a huge float to int is undefined. The
    // negated form also rejects NaN, and the floor comparison rejects fractions such as 1.5. When
    // it fails, out is left as it was.
    if (!(value >= 0.0f && value <= 0x307) || value != std::floor(value)) return false;
    switch (static_cast<int>(value)) {
        case 0:
            out = BlendFactor::Zero;
            return true;
        case 1:
            out = BlendFactor::One;
            return true;
        case 0x300:
            out = BlendFactor::SrcColor;
            return true;
        case 0x301:
            out = BlendFactor::OneMinusSrcColor;
            return true;
        case 0x302:
            out = BlendFactor::SrcAlpha;
            return true;
        case 0x303:
            out = BlendFactor::OneMinusSrcAlpha;
            return true;
        case 0x304:
            out = BlendFactor::DstAlpha;
            return true;
        case 0x305:
            out = BlendFactor::OneMinusDstAlpha;
            return true;
        case 0x306:
            out = BlendFactor::DstColor;
            return true;
        case 0x307:
            out = BlendFactor::OneMinusDstColor;
            return true;
        default:
            return false;
    }
}

ParticleColor readColor(PlistDict& dict, const std::string& prefix) {
    // Joins prefix and channel into the key, as in "startColor" + "Red" = "startColorRed". An
    // absent channel is 0, so a colour without an Alpha key is fully transparent.
    auto channel = [&](const char* name) { return dict.number((prefix + name).c_str(), 0.0f); };
    return {channel("Red"), channel("Green"), channel("Blue"), channel("Alpha")};
}

// Carries on after a bad value, so one pass logs each problem it finds. The description may then
// hold placeholder settings, and it must not be used unless d.ok() is still true.
void readKeys(PlistDict& d, ParticleDescription& p) {
    using D = ParticleDescription;
    const float emitterType = d.number("emitterType", 0.0f);
    if (emitterType != 0.0f && emitterType != 1.0f) d.fail("emitterType must be 0 (gravity) or 1 (radius)");
    p.emitterMode = emitterType == 1.0f ? D::EmitterMode::Radius : D::EmitterMode::Gravity;

    const float positionType = d.number("positionType", 0.0f);
    if (positionType != 0.0f && positionType != 1.0f && positionType != 2.0f) {
        d.fail("positionType must be 0 (free), 1 (relative) or 2 (grouped)");
    }
    p.positionType = positionType == 1.0f   ? D::PositionType::Relative
                     : positionType == 2.0f ? D::PositionType::Grouped
                                            : D::PositionType::Free;

    const float maxParticles = d.number("maxParticles", 0.0f);
    // A missing key reads as 0 and so fails here. The range is checked before the cast, which
    // drops a fraction: 250.7 gives 250.
    if (maxParticles >= 1.0f && maxParticles <= static_cast<float>(D::kMaxParticles)) {
        p.maxParticles = static_cast<int>(maxParticles);
    } else {
        d.fail("maxParticles must lie within 1 … " + std::to_string(D::kMaxParticles));
    }
    p.duration = d.number("duration", -1.0f);

    p.lifespan = d.number("particleLifespan", 0.0f);
    p.lifespanVariance = d.number("particleLifespanVariance", 0.0f);
    if (p.lifespan < 0.0f) d.fail("particleLifespan is negative");
    // Without a rate of its own, an emitter keeps its pool just full.
    p.emissionRate = d.number("emissionRate", 0.0f);
    // Zero or negative counts as no rate. With 200 particles living 4 seconds the rate becomes 50
    // per second; a zero lifespan gives 0 instead of a division by zero.
    if (p.emissionRate <= 0.0f) p.emissionRate = p.lifespan > 0.0f ? p.maxParticles / p.lifespan : 0.0f;

    p.angle = d.number("angle", 0.0f);
    p.angleVariance = d.number("angleVariance", 0.0f);
    p.positionVariance = {d.number("sourcePositionVariancex", 0.0f),
                          d.number("sourcePositionVariancey", 0.0f)};

    p.gravity = {d.number("gravityx", 0.0f), d.number("gravityy", 0.0f)};
    p.speed = d.number("speed", 0.0f);
    p.speedVariance = d.number("speedVariance", 0.0f);
    p.radialAcceleration = d.number("radialAcceleration", 0.0f);
    // The two acceleration variances use the shortened key "Accel", unlike the keys of their base
    // values.
    p.radialAccelerationVariance = d.number("radialAccelVariance", 0.0f);
    p.tangentialAcceleration = d.number("tangentialAcceleration", 0.0f);
    p.tangentialAccelerationVariance = d.number("tangentialAccelVariance", 0.0f);

    // maxRadius is where a particle starts and minRadius where it ends. Their order is not
    // enforced, so a larger minRadius makes particles move outwards.
    p.startRadius = d.number("maxRadius", 0.0f);
    p.startRadiusVariance = d.number("maxRadiusVariance", 0.0f);
    p.endRadius = d.number("minRadius", 0.0f);
    p.endRadiusVariance = d.number("minRadiusVariance", 0.0f);
    p.rotatePerSecond = d.number("rotatePerSecond", 0.0f);
    p.rotatePerSecondVariance = d.number("rotatePerSecondVariance", 0.0f);

    p.startSize = d.number("startParticleSize", 0.0f);
    p.startSizeVariance = d.number("startParticleSizeVariance", 0.0f);
    p.endSize = d.number("finishParticleSize", D::kSameAsStartSize);
    p.endSizeVariance = d.number("finishParticleSizeVariance", 0.0f);
    p.startSpin = d.number("rotationStart", 0.0f);
    p.startSpinVariance = d.number("rotationStartVariance", 0.0f);
    p.endSpin = d.number("rotationEnd", 0.0f);
    p.endSpinVariance = d.number("rotationEndVariance", 0.0f);

    p.startColor = readColor(d, "startColor");
    p.startColorVariance = readColor(d, "startColorVariance");
    p.endColor = readColor(d, "finishColor");
    p.endColorVariance = readColor(d, "finishColorVariance");

    // Absent keys give source alpha and one minus source alpha, the usual blend for straight-alpha
    // textures.
    const float src = d.number("blendFuncSource", 0x302);
    const float dst = d.number("blendFuncDestination", 0x303);
    if (!blendFactorFromGL(src, p.blend.src)) d.fail("blendFuncSource is not a known blend factor");
    if (!blendFactorFromGL(dst, p.blend.dst)) d.fail("blendFuncDestination is not a known blend factor");

    p.textureFileName = d.string("textureFileName");
    p.texturePng.clear();
    if (d.has("textureImageData")) decodeTextureImageData(d, p.texturePng);
    // Tested after decoding, so embedded data that failed or inflated to nothing does not count as
    // a texture.
    if (p.textureFileName.empty() && p.texturePng.empty())
        d.fail("neither textureFileName nor textureImageData");
}

}  // namespace

bool parseParticleDescription(const std::string& xml, const std::string& label, ParticleDescription& out) {
    PlistValue root;
    std::string error;
    if (!parsePropertyList(xml, root, error)) {
        logWarning("PARTICLE: %s: not a property list (%s)", label.c_str(), error.c_str());
        return false;
    }
    if (!root.isDict()) {
        logWarning("PARTICLE: %s: the property list does not hold a <dict>", label.c_str());
        return false;
    }
    PlistDict dict(root, label);
    // Filled separately and moved to out only at the end, so a failed read leaves the caller's
    // description untouched.
    ParticleDescription description;
    // Carried over because the final move replaces the whole of out, including the path that
    // loadParticleDescription set beforehand.
    description.file = out.file;
    readKeys(dict, description);
    if (!dict.ok()) return false;
    out = std::move(description);
    return true;
}

bool loadParticleDescription(const std::string& file, ParticleDescription& out) {
    FileUtils& files = FileUtils::instance();
    const std::string path = files.fullPathForFilename(file);
    std::string xml;
    if (path.empty() || !files.readFileAt(path, xml)) {
        logWarning("PARTICLE: cannot read %s", file.c_str());
        return false;
    }
    ParticleDescription description;
    // Must be set before parsing, which preserves it; loadParticleTexture later uses this path to
    // find the texture beside the description.
    description.file = path;
    if (!parseParticleDescription(xml, path, description)) return false;
    out = std::move(description);
    return true;
}

}  // namespace engine
