// bench_skeleton: what the skeleton runtime costs on top of drawing the same quads as plain sprites.
//
// Set-up writes one character into a temporary folder: a skeleton JSON of 30 bones (a tree with
// chains for the spine, limbs, ears and tail), 30 slots with region attachments and 5 looping
// animations (rotate, translate and scale timelines with linear, stepped and Bézier keys, and
// attachment timelines), its text atlas and a 512 x 512 page PNG holding 30 regions (some stored
// turned, some with their transparent border stripped).
//
//   parse_build        Atlas::load + readSkeletonFile of those files, every iteration (no cache)
//   frame/skeleton     10 SkeletonAnimation nodes each advanced by 1/60 s, then clear, visit and
//                      CpuBackend::execute into a 1334 x 750 target: one game frame
//   frame/sprites      the same quads as 10 x 30 plain Sprites (same page texture, texture
//                      rectangles, corners and colours), cleared, visited and executed the same way
//   update/skeleton    the 10 nodes' update(1/60 s) alone (track time, setup pose, timelines,
//                      world transforms)
//   record/skeleton    the skeleton scene's visit alone (draw commands recorded, then dropped)
//   record/sprites     the sprite scene's visit alone
//   execute            clear + CpuBackend::execute of the recorded commands alone (the pixel work,
//                      which both sides share)
//   frame/paired       frame/skeleton and frame/sprites alternating frame by frame, each timed,
//                      with the ratio as a counter (see framePaired)
//
// The animations all loop with periods dividing 2 s, so the poses repeat every 120 frames. Set-up
// plays those 120 frames once and builds one sprite scene per frame from the skeleton's pose; the
// sprite benchmark cycles through them, so both sides rasterise exactly the same quads, frame for
// frame. Every frame benchmark runs a whole number of 120-frame cycles from the same start. Before
// anything is timed the sprite scenes' commands are compared with the skeleton's, command by
// command, and both are rendered once and compared pixel by pixel; the "agreement" lines of the
// benchmark context report the differences, so a sprite side that drew something else (or less)
// cannot pass unnoticed.
#include <benchmark/benchmark.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/CpuBackend.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonDataCache.h"
#include "engine/skeleton/SkeletonJsonReader.h"

namespace {

using engine::RefPtr;
using engine::Vec2;

constexpr int kScreenWidth = 1334;
constexpr int kScreenHeight = 750;
constexpr int kPageSize = 512;
constexpr int kInstances = 10;
constexpr float kFrameTime = 1.0f / 60.0f;
// Every animation's duration divides 2 s, so poses repeat after this many frames.
constexpr int kCycleFrames = 120;
// Frame benchmarks run whole cycles: 5 cycles of 120 frames.
constexpr int kFrameIterations = 5 * kCycleFrames;
// The cheap parts run more cycles so that each repetition lasts long enough to time.
constexpr int kPartIterations = 100 * kCycleFrames;
const engine::Color4B kClearColor{40, 44, 52, 255};

// A small deterministic generator, so every run writes the same character.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint32_t next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(state_ >> 33);
    }
    double uniform(double lo, double hi) { return lo + (hi - lo) * (next() / 2147483648.0); }
    int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<std::uint32_t>(hi - lo + 1)); }

private:
    std::uint64_t state_;
};

// ============================================================================================
// The character
// ============================================================================================

struct BoneDef {
    const char* name;
    int parent;
    float x, y, rotation, length;
    float scale;  // setup scale, the same on both axes
};

// Bone space x runs along the bone. Parents come first; the leaves (hat, ear tips, hands, feet,
// tail tip) are the only bones whose scale keys stretch one axis more than the other.
const BoneDef kBones[] = {
    {"root", -1, 0, 0, 0, 0, 1.0f},        {"hip", 0, 0, 100, 90, 20, 1.0f},
    {"spine1", 1, 20, 0, 0, 30, 1.0f},     {"spine2", 2, 30, 0, -4, 30, 1.0f},
    {"spine3", 3, 30, 0, 4, 30, 1.0f},     {"neck", 4, 30, 0, 0, 15, 1.0f},
    {"head", 5, 15, 0, 0, 50, 1.0f},       {"hat", 6, 50, 0, -10, 30, 1.0f},
    {"earL1", 6, 40, 14, 35, 20, 1.0f},    {"earL2", 8, 20, 0, 10, 20, 1.0f},
    {"earR1", 6, 40, -14, -35, 20, 1.0f},  {"earR2", 10, 20, 0, -10, 20, 1.0f},
    {"armL1", 4, 25, 16, 150, 40, 1.0f},   {"armL2", 12, 40, 0, 20, 35, 1.0f},
    {"handL", 13, 35, 0, 0, 20, 1.0f},     {"armR1", 4, 25, -16, -150, 40, 1.0f},
    {"armR2", 15, 40, 0, -20, 35, 1.0f},   {"handR", 16, 35, 0, 0, 20, 1.0f},
    {"legL1", 1, 0, 14, 180, 45, 1.0f},    {"legL2", 18, 45, 0, 5, 45, 1.0f},
    {"footL", 19, 45, 0, 90, 25, 1.0f},    {"legR1", 1, 0, -14, 180, 45, 1.0f},
    {"legR2", 21, 45, 0, -5, 45, 1.0f},    {"footR", 22, 45, 0, 90, 25, 1.0f},
    {"tail1", 1, 0, 0, 135, 20, 1.0f},     {"tail2", 24, 20, 0, -15, 20, 0.95f},
    {"tail3", 25, 20, 0, -15, 18, 0.95f},  {"tail4", 26, 18, 0, -15, 18, 0.95f},
    {"tail5", 27, 18, 0, -15, 16, 0.95f},  {"tail6", 28, 16, 0, -15, 16, 1.0f},
};
constexpr int kBoneCount = static_cast<int>(sizeof(kBones) / sizeof(kBones[0]));
static_assert(kBoneCount == 30, "the benchmark character has 30 bones");

bool isLeaf(int bone) {
    for (const BoneDef& b : kBones) {
        if (b.parent == bone) return false;
    }
    return true;
}

// One slot per bone, in this draw order (back to front); slot i shows region i.
const int kDrawOrder[] = {0,  24, 25, 26, 27, 28, 29, 15, 16, 17, 21, 22, 23, 1,  2,
                          3,  4,  18, 19, 20, 5,  10, 11, 6,  8,  9,  7,  12, 13, 14};
static_assert(sizeof(kDrawOrder) / sizeof(kDrawOrder[0]) == 30, "30 slots");

struct RegionDef {
    std::string name;
    int x = 0, y = 0;           // packed top-left on the page
    int width = 0, height = 0;  // stored size, upright
    bool rotated = false;
    int origWidth = 0, origHeight = 0, offsetX = 0, offsetY = 0;
    std::uint8_t r = 0, g = 0, b = 0;
};

// 30 regions in a 6 x 5 grid of 85 x 100 cells: regions 0 ... 27 belong to slots 0 ... 27 (slots
// 28 and 29, the outer tail pieces, reuse regions 26 and 27), 28 is the blinking head and 29 the
// open hand, shown by attachment timelines.
std::vector<RegionDef> layoutRegions() {
    std::vector<RegionDef> regions(30);
    Random random(7);
    for (int i = 0; i < 30; ++i) {
        RegionDef& r = regions[static_cast<std::size_t>(i)];
        r.name = "part" + std::to_string(i);
        const int sourceBone = i < 28 ? i : (i == 28 ? 6 : 17);
        const BoneDef& bone = kBones[sourceBone];
        // Long along the bone, a limb's thickness across it.
        r.width = std::clamp(static_cast<int>(bone.length) + random.range(8, 16), 24, 80);
        r.height = random.range(22, 40);
        if (sourceBone == 6) r.width = 64, r.height = 56;  // the head is drawn upright (see attachments)
        if (sourceBone == 0) r.width = 80, r.height = 24;  // the shadow under the feet
        r.rotated = i % 6 == 3;
        r.origWidth = r.width;
        r.origHeight = r.height;
        if (i % 5 == 1) {  // stripped border: the original image was larger
            r.offsetX = random.range(1, 4);
            r.offsetY = random.range(1, 4);
            r.origWidth = r.width + r.offsetX + random.range(1, 4);
            r.origHeight = r.height + r.offsetY + random.range(1, 4);
        }
        const int cellX = (i % 6) * 85, cellY = (i / 6) * 100;
        r.x = cellX + 2;
        r.y = cellY + 2;
        r.r = static_cast<std::uint8_t>(random.range(60, 250));
        r.g = static_cast<std::uint8_t>(random.range(60, 250));
        r.b = static_cast<std::uint8_t>(random.range(60, 250));
    }
    return regions;
}

// Each region is a rounded shape with a darker rim and a soft edge, transparent in its corners,
// as painted parts are. Stored turned regions are painted upright and then turned clockwise.
void writePage(const std::vector<RegionDef>& regions, const std::string& path) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kPageSize) * kPageSize * 4, 0);
    for (const RegionDef& r : regions) {
        for (int v = 0; v < r.height; ++v) {
            for (int u = 0; u < r.width; ++u) {
                // Superellipse distance of the upright pixel centre from the image's centre.
                const double nx = (u + 0.5 - r.width * 0.5) / (r.width * 0.5);
                const double ny = (v + 0.5 - r.height * 0.5) / (r.height * 0.5);
                const double d = std::pow(std::pow(std::abs(nx), 4.0) + std::pow(std::abs(ny), 4.0), 0.25);
                const double edge = std::min(r.width, r.height) * 0.5;
                const double alpha = std::clamp((1.0 - d) * edge, 0.0, 1.0);
                const double shade = d > 0.8 ? 0.55 : 1.0 - 0.25 * ny;
                // Upright (u, v), v down, to page pixel: turned clockwise, the top row runs down
                // the right column of the packed rectangle.
                const int px = r.rotated ? r.x + (r.height - 1 - v) : r.x + u;
                const int py = r.rotated ? r.y + u : r.y + v;
                std::uint8_t* p = &rgba[(static_cast<std::size_t>(py) * kPageSize + px) * 4];
                p[0] = static_cast<std::uint8_t>(std::clamp(r.r * shade, 0.0, 255.0));
                p[1] = static_cast<std::uint8_t>(std::clamp(r.g * shade, 0.0, 255.0));
                p[2] = static_cast<std::uint8_t>(std::clamp(r.b * shade, 0.0, 255.0));
                p[3] = static_cast<std::uint8_t>(std::lround(alpha * 255.0));
            }
        }
    }
    auto* image = new engine::Image;
    const bool ok = image->initWithRawData(rgba.data(), kPageSize, kPageSize, false) && image->saveToFile(path);
    image->release();
    if (!ok) throw std::runtime_error("cannot write " + path);
}

std::string atlasText(const std::vector<RegionDef>& regions) {
    std::string text = "\nhero.png\nsize: 512,512\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (const RegionDef& r : regions) {
        text += r.name + "\n";
        text += std::string("  rotate: ") + (r.rotated ? "true" : "false") + "\n";
        text += "  xy: " + std::to_string(r.x) + ", " + std::to_string(r.y) + "\n";
        text += "  size: " + std::to_string(r.width) + ", " + std::to_string(r.height) + "\n";
        text += "  orig: " + std::to_string(r.origWidth) + ", " + std::to_string(r.origHeight) + "\n";
        text += "  offset: " + std::to_string(r.offsetX) + ", " + std::to_string(r.offsetY) + "\n";
        text += "  index: -1\n";
    }
    return text;
}

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

void key(Writer& w, const char* k) { w.Key(k); }
void member(Writer& w, const char* k, double v) {
    w.Key(k);
    w.Double(std::round(v * 1000.0) / 1000.0);
}
void member(Writer& w, const char* k, const std::string& v) {
    w.Key(k);
    w.String(v.c_str());
}

// A key's curve, as the editor writes them: mostly Bézier, some linear (no member), some stepped.
void writeCurve(Writer& w, Random& random) {
    const int pick = random.range(0, 19);
    if (pick < 11) {
        key(w, "curve");
        w.StartArray();
        w.Double(std::round(random.uniform(0.1, 0.5) * 1000) / 1000);
        w.Double(std::round(random.uniform(0.0, 0.3) * 1000) / 1000);
        w.Double(std::round(random.uniform(0.5, 0.9) * 1000) / 1000);
        w.Double(std::round(random.uniform(0.7, 1.0) * 1000) / 1000);
        w.EndArray();
    } else if (pick < 17) {
        // linear: no curve member
    } else {
        member(w, "curve", std::string("stepped"));
    }
}

// Key times from 0 to `duration`, the last at exactly `duration` so that the loop is seamless.
std::vector<double> keyTimes(Random& random, double duration) {
    const int keys = random.range(3, 5);
    std::vector<double> times;
    for (int k = 0; k < keys; ++k) {
        double t = duration * k / (keys - 1);
        if (k > 0 && k + 1 < keys) t += random.uniform(-0.1, 0.1) * duration / (keys - 1);
        times.push_back(std::round(t * 1000.0) / 1000.0);
    }
    return times;
}

struct AnimationDef {
    const char* name;
    double duration;  // divides 2 s
    double swing;     // largest rotate key, degrees
};
const AnimationDef kAnimations[] = {
    {"idle", 2.0, 8}, {"walk", 1.0, 30}, {"wave", 1.0, 20}, {"hop", 0.5, 15}, {"dance", 2.0, 40}};

void writeAnimation(Writer& w, const AnimationDef& def, std::uint64_t seed) {
    Random random(seed);
    const double d = def.duration;
    w.StartObject();
    key(w, "bones");
    w.StartObject();
    for (int b = 1; b < kBoneCount; ++b) {
        const bool rotate = random.range(0, 5) != 0;  // about 5 bones in 6
        const bool translate = b == 1 || random.range(0, 5) == 0;
        const bool scale = isLeaf(b) ? random.range(0, 1) == 0 : random.range(0, 7) == 0;
        if (!rotate && !translate && !scale) continue;
        key(w, kBones[b].name);
        w.StartObject();
        if (rotate) {
            key(w, "rotate");
            w.StartArray();
            const std::vector<double> times = keyTimes(random, d);
            double first = 0;
            for (std::size_t k = 0; k < times.size(); ++k) {
                const double angle = k + 1 == times.size() ? first : random.uniform(-def.swing, def.swing);
                if (k == 0) first = angle;
                w.StartObject();
                member(w, "time", times[k]);
                member(w, "angle", angle);
                if (k + 1 < times.size()) writeCurve(w, random);
                w.EndObject();
            }
            w.EndArray();
        }
        if (translate) {
            key(w, "translate");
            w.StartArray();
            const std::vector<double> times = keyTimes(random, d);
            for (std::size_t k = 0; k < times.size(); ++k) {
                const bool edge = k == 0 || k + 1 == times.size();
                w.StartObject();
                member(w, "time", times[k]);
                member(w, "x", edge ? 0.0 : random.uniform(-6, 6));
                member(w, "y", edge ? 0.0 : random.uniform(-10, 10));
                if (k + 1 < times.size()) writeCurve(w, random);
                w.EndObject();
            }
            w.EndArray();
        }
        if (scale) {
            // Uniform on inner bones; the leaves may stretch (their parts have no turn of their
            // own, so every quad stays a rectangle and a plain sprite can show it).
            key(w, "scale");
            w.StartArray();
            const std::vector<double> times = keyTimes(random, d);
            for (std::size_t k = 0; k < times.size(); ++k) {
                const bool edge = k == 0 || k + 1 == times.size();
                const double sx = edge ? 1.0 : random.uniform(0.85, 1.2);
                const double sy = edge ? 1.0 : (isLeaf(b) ? random.uniform(0.85, 1.2) : sx);
                w.StartObject();
                member(w, "time", times[k]);
                member(w, "x", sx);
                member(w, "y", sy);
                if (k + 1 < times.size()) writeCurve(w, random);
                w.EndObject();
            }
            w.EndArray();
        }
        w.EndObject();
    }
    w.EndObject();

    // Attachment timelines: the head blinks in every animation; the hand opens while waving; the
    // tail tip disappears during part of a hop.
    key(w, "slots");
    w.StartObject();
    key(w, "slot6");
    w.StartObject();
    key(w, "attachment");
    w.StartArray();
    const double blink = std::round(d * random.uniform(0.3, 0.7) * 1000) / 1000;
    for (auto [t, name] : {std::pair<double, const char*>{0.0, "main"}, {blink, "blink"}, {blink + 0.1, "main"}}) {
        w.StartObject();
        member(w, "time", t);
        member(w, "name", std::string(name));
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    if (std::string(def.name) == "wave") {
        key(w, "slot17");
        w.StartObject();
        key(w, "attachment");
        w.StartArray();
        for (auto [t, name] : {std::pair<double, const char*>{0.0, "main"}, {0.25, "open"}, {0.75, "main"}}) {
            w.StartObject();
            member(w, "time", t);
            member(w, "name", std::string(name));
            w.EndObject();
        }
        w.EndArray();
        w.EndObject();
    }
    if (std::string(def.name) == "hop") {
        key(w, "slot29");
        w.StartObject();
        key(w, "attachment");
        w.StartArray();
        w.StartObject();
        member(w, "time", 0.2);
        key(w, "name");
        w.Null();
        w.EndObject();
        w.StartObject();
        member(w, "time", 0.3);
        member(w, "name", std::string("main"));
        w.EndObject();
        w.EndArray();
        w.EndObject();
    }
    w.EndObject();
    w.EndObject();
}

std::string skeletonJson(const std::vector<RegionDef>& regions) {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.SetIndent(' ', 2);
    w.StartObject();
    key(w, "skeleton");
    w.StartObject();
    member(w, "spine", std::string("3.8.99"));
    member(w, "width", 220.0);
    member(w, "height", 300.0);
    w.EndObject();

    key(w, "bones");
    w.StartArray();
    for (const BoneDef& b : kBones) {
        w.StartObject();
        member(w, "name", std::string(b.name));
        if (b.parent >= 0) member(w, "parent", std::string(kBones[b.parent].name));
        if (b.x != 0) member(w, "x", b.x);
        if (b.y != 0) member(w, "y", b.y);
        if (b.rotation != 0) member(w, "rotation", b.rotation);
        if (b.scale != 1) member(w, "scaleX", b.scale), member(w, "scaleY", b.scale);
        if (b.length != 0) member(w, "length", b.length);
        w.EndObject();
    }
    w.EndArray();

    const char* slotColors[] = {"ffffffff", "ffe8d0ff", "d0e8ffff", "ffffffc0"};
    key(w, "slots");
    w.StartArray();
    for (int s : kDrawOrder) {
        w.StartObject();
        member(w, "name", "slot" + std::to_string(s));
        member(w, "bone", std::string(kBones[s].name));
        member(w, "color", std::string(slotColors[s % 4 == 1 ? 1 : (s % 7 == 2 ? 2 : (s == 0 ? 3 : 0))]));
        member(w, "attachment", std::string("main"));
        w.EndObject();
    }
    w.EndArray();

    // The default skin: "main" for every slot, plus "blink" on the head and "open" on the right hand.
    auto attachment = [&](const char* name, int slot, int region) {
        const RegionDef& r = regions[static_cast<std::size_t>(region)];
        const BoneDef& bone = kBones[slot];
        key(w, name);
        w.StartObject();
        member(w, "path", r.name);
        if (slot == 6) {
            // The head bone points up: turn the picture upright, centred along the bone.
            member(w, "x", 25.0);
            member(w, "rotation", -90.0);
        } else if (slot == 0) {
            // The shadow lies flat under the root.
            member(w, "y", 4.0);
        } else {
            member(w, "x", bone.length * 0.5);
            if (!isLeaf(slot) && slot % 3 == 0) member(w, "rotation", 4.0);
        }
        member(w, "width", r.origWidth);
        member(w, "height", r.origHeight);
        if (slot % 5 == 2) member(w, "color", std::string("f0fff0ff"));
        w.EndObject();
    };
    key(w, "skins");
    w.StartObject();
    key(w, "default");
    w.StartObject();
    for (int s : kDrawOrder) {
        key(w, ("slot" + std::to_string(s)).c_str());
        w.StartObject();
        attachment("main", s, s < 28 ? s : s - 2);
        if (s == 6) attachment("blink", s, 28);
        if (s == 17) attachment("open", s, 29);
        w.EndObject();
    }
    w.EndObject();
    w.EndObject();

    key(w, "animations");
    w.StartObject();
    std::uint64_t seed = 100;
    for (const AnimationDef& a : kAnimations) {
        key(w, a.name);
        writeAnimation(w, a, seed++);
    }
    w.EndObject();
    w.EndObject();
    return buffer.GetString();
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + path);
}

// The character's files in a fresh temporary folder, removed when the benchmark exits.
struct Files {
    std::string dir, json, atlas, page;
    std::size_t jsonBytes = 0, atlasBytes = 0;

    Files() {
        char pattern[] = "/tmp/bench_skeleton.XXXXXX";
        if (!mkdtemp(pattern)) throw std::runtime_error("cannot make a temporary folder");
        dir = std::string(pattern) + "/";
        json = dir + "hero.json";
        atlas = dir + "hero.atlas";
        page = dir + "hero.png";
        const std::vector<RegionDef> regions = layoutRegions();
        writePage(regions, page);
        const std::string atlasBytesText = atlasText(regions);
        const std::string jsonText = skeletonJson(regions);
        writeFile(atlas, atlasBytesText);
        writeFile(json, jsonText);
        jsonBytes = jsonText.size();
        atlasBytes = atlasBytesText.size();
    }
    ~Files() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

const Files& files() {
    static const Files instance;
    return instance;
}

// ============================================================================================
// The two scenes
// ============================================================================================

struct Placement {
    float x, y, scaleX, scaleY, rotation;
    engine::Color3B color;
    std::uint8_t opacity;
    int startFrame;
};

// Two rows of five characters across the screen; a few mirrored, turned, tinted or faded.
std::vector<Placement> placements() {
    std::vector<Placement> out;
    for (int i = 0; i < kInstances; ++i) {
        Placement p;
        p.x = 133.0f + 267.0f * static_cast<float>(i % 5);
        p.y = i < 5 ? 40.0f : 405.0f;
        const float s = 0.9f + 0.05f * static_cast<float>(i % 4);
        p.scaleX = i % 3 == 2 ? -s : s;
        p.scaleY = s;
        p.rotation = i % 4 == 1 ? 6.0f : 0.0f;
        p.color = i == 3 ? engine::Color3B{255, 210, 180} : engine::Color3B::white();
        p.opacity = i == 7 ? 200 : 255;
        p.startFrame = 7 * i;
        out.push_back(p);
    }
    return out;
}

using Commands = std::vector<engine::DrawCommand>;

struct Agreement {
    std::size_t commands = 0;
    bool structureMatches = true;  // same count, textures, blends, vertex counts
    float maxPosition = 0, maxTexCoord = 0;
    int maxColor = 0;
};

Agreement compareCommands(const Commands& a, const Commands& b) {
    Agreement out;
    out.commands = a.size();
    if (a.size() != b.size()) {
        out.structureMatches = false;
        return out;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const engine::DrawCommand &x = a[i], &y = b[i];
        if (x.type != y.type || x.vertexCount != y.vertexCount || x.texture != y.texture ||
            !(x.blend == y.blend)) {
            out.structureMatches = false;
        }
        for (int v = 0; v < x.vertexCount; ++v) {
            out.maxPosition = std::max({out.maxPosition, std::abs(x.vertices[v].position.x - y.vertices[v].position.x),
                                        std::abs(x.vertices[v].position.y - y.vertices[v].position.y)});
            out.maxTexCoord = std::max({out.maxTexCoord, std::abs(x.vertices[v].texCoord.x - y.vertices[v].texCoord.x),
                                        std::abs(x.vertices[v].texCoord.y - y.vertices[v].texCoord.y)});
        }
        out.maxColor = std::max({out.maxColor, std::abs(x.color.r - y.color.r), std::abs(x.color.g - y.color.g),
                                 std::abs(x.color.b - y.color.b), std::abs(x.color.a - y.color.a)});
    }
    return out;
}

// A plain sprite that draws the attachment's quad: the same page texture and rectangle, placed
// by position, rotation and scale so that its corners land on the quad's corners.
engine::Sprite* spriteFor(const engine::RegionAttachment& attachment, const engine::Texture2D* page,
                          const Vec2 (&quad)[4], engine::Color4B drawColor, float& skew) {
    const engine::AtlasRegion& region = attachment.region();
    const engine::Rect rect{static_cast<float>(region.x), static_cast<float>(region.y),
                            static_cast<float>(region.width), static_cast<float>(region.height)};
    engine::Sprite* sprite =
        engine::Sprite::createWithTexture(const_cast<engine::Texture2D*>(page), rect, region.rotated);
    const float w = rect.size.width, h = rect.size.height;
    const Vec2 ex = quad[1] - quad[0];  // bottom edge
    const Vec2 ey = quad[3] - quad[0];  // left edge
    const float ex_len = std::sqrt(ex.x * ex.x + ex.y * ex.y);
    const float cs = ex.x / ex_len, sn = ex.y / ex_len;
    // A node shows rotations, scales and mirrors but no shear; the character is built so that none
    // arises (only leaves stretch unevenly); `skew` reports how far from a rectangle the quad is.
    skew = std::max(skew, std::abs(cs * ey.x + sn * ey.y) / std::max(1.0f, ex_len));
    sprite->setRotation(-std::atan2(sn, cs) * 180.0f / static_cast<float>(M_PI));
    sprite->setScale(ex_len / w, (-sn * ey.x + cs * ey.y) / h);
    sprite->setPosition(quad[0] + (ex + ey) * 0.5f);
    // The command colour is what the sprite must draw: premultiplied RGB over alpha.
    const std::uint8_t a = drawColor.a;
    auto unpremultiply = [a](std::uint8_t c) {
        return a == 0 ? std::uint8_t{0} : static_cast<std::uint8_t>(std::min(255L, std::lround(c * 255.0 / a)));
    };
    const bool premultiplied = page->hasPremultipliedAlpha();
    sprite->setColor(premultiplied ? engine::Color3B{unpremultiply(drawColor.r), unpremultiply(drawColor.g),
                                                     unpremultiply(drawColor.b)}
                                   : engine::Color3B{drawColor.r, drawColor.g, drawColor.b});
    sprite->setOpacity(a);
    return sprite;
}

class Bench {
public:
    Bench() : target_(kScreenWidth, kScreenHeight, true) {
        const Files& f = files();
        scene_ = engine::Node::create();
        for (const Placement& p : placements()) {
            engine::SkeletonAnimation* node = engine::SkeletonAnimation::create(f.json, f.atlas, 1.0f);
            if (!node) throw std::runtime_error("the benchmark skeleton did not load");
            node->setPosition(p.x, p.y);
            node->setScale(p.scaleX, p.scaleY);
            node->setRotation(p.rotation);
            node->setColor(p.color);
            node->setOpacity(p.opacity);
            scene_->addChild(node);
            nodes_.emplace_back(node);
        }
        page_ = engine::TextureCache::instance().addImage(f.page);
        buildSpriteScenes();
        engine::AutoreleasePool::instance().drain();
    }

    // Every instance back to its animation's first frame, then on to its own start frame, so
    // that every benchmark run plays the same frames.
    void restart() {
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            const AnimationDef& a = kAnimations[i % (sizeof(kAnimations) / sizeof(kAnimations[0]))];
            nodes_[i]->setAnimation(0, a.name, true);
            for (int k = 0; k < placements_[i].startFrame; ++k) nodes_[i]->update(kFrameTime);
        }
    }
    void update() {
        for (const RefPtr<engine::SkeletonAnimation>& node : nodes_) node->update(kFrameTime);
    }
    void recordSkeleton() { scene_->visit(renderer_, engine::AffineTransform::identity()); }
    void recordSprites(int frame) {
        spriteScenes_[static_cast<std::size_t>(frame)]->visit(renderer_, engine::AffineTransform::identity());
    }
    void drop() { renderer_.clear(); }
    void execute(const Commands& commands) {
        target_.clear(kClearColor);
        engine::CpuBackend::shared().execute(commands, target_);
    }
    void executeRecorded() {
        execute(renderer_.commands());
        renderer_.clear();
    }
    const Commands& frameCommands(int frame) const { return frames_[static_cast<std::size_t>(frame)]; }
    const engine::RenderTarget& target() const { return target_; }
    const std::vector<std::string>& agreement() const { return agreement_; }
    double quadsPerFrame() const { return quadsPerFrame_; }

private:
    void buildSpriteScenes();

    std::vector<Placement> placements_ = placements();
    engine::RenderTarget target_;
    engine::Renderer renderer_;
    RefPtr<engine::Node> scene_;
    std::vector<RefPtr<engine::SkeletonAnimation>> nodes_;
    engine::Texture2D* page_ = nullptr;
    std::vector<RefPtr<engine::Node>> spriteScenes_;  // one per frame of the cycle
    std::vector<Commands> frames_;                    // the skeleton scene's commands, per frame
    std::vector<std::string> agreement_;
    double quadsPerFrame_ = 0;
};

// Plays one cycle, recording the skeleton's commands of each frame and building the sprite scene
// that draws the same quads; then checks both, and that the next cycle repeats the first.
void Bench::buildSpriteScenes() {
    restart();
    float skew = 0;
    std::size_t quads = 0;
    Agreement worst;
    for (int frame = 0; frame < kCycleFrames; ++frame) {
        update();
        recordSkeleton();
        frames_.push_back(renderer_.commands());
        drop();
        const Commands& recorded = frames_.back();

        // The quads in the order the skeleton node draws them.
        RefPtr<engine::Node> sprites = engine::Node::create();
        std::size_t command = 0;
        for (const RefPtr<engine::SkeletonAnimation>& node : nodes_) {
            const engine::Skeleton& skeleton = node->skeleton();
            const engine::AffineTransform nodeToWorld = node->nodeToParentTransform();
            for (int slotIndex : skeleton.drawOrder()) {
                const engine::Slot& slot = skeleton.slots()[static_cast<std::size_t>(slotIndex)];
                if (!slot.attachment || command >= recorded.size()) continue;
                const engine::AffineTransform& bone =
                    skeleton.bones()[static_cast<std::size_t>(slot.data->bone)].world;
                const engine::RegionAttachment::Quad corners = slot.attachment->worldVertices(bone);
                Vec2 quad[4];
                for (int i = 0; i < 4; ++i) quad[i] = nodeToWorld.apply(corners[static_cast<std::size_t>(i)]);
                sprites->addChild(spriteFor(*slot.attachment, page_, quad, recorded[command].color, skew));
                ++command;
            }
        }
        quads += recorded.size();
        spriteScenes_.push_back(sprites);

        recordSprites(frame);
        const Agreement a = compareCommands(recorded, renderer_.commands());
        drop();
        worst.structureMatches = worst.structureMatches && a.structureMatches;
        worst.maxPosition = std::max(worst.maxPosition, a.maxPosition);
        worst.maxTexCoord = std::max(worst.maxTexCoord, a.maxTexCoord);
        worst.maxColor = std::max(worst.maxColor, a.maxColor);
    }
    quadsPerFrame_ = static_cast<double>(quads) / kCycleFrames;

    char line[256];
    std::snprintf(line, sizeof line,
                  "%s; largest corner difference %.4g px, texture coordinate %.3g, colour %d levels; "
                  "largest shear of a quad %.3g",
                  worst.structureMatches ? "same commands (count, texture, blend) in every frame" : "COMMANDS DIFFER",
                  worst.maxPosition, worst.maxTexCoord, worst.maxColor, skew);
    agreement_.push_back(std::string("agreement commands: ") + line);

    // The next cycle must draw what the first did, or the sprite scenes would not be the same work.
    float drift = 0;
    bool sameCounts = true;
    for (int frame = 0; frame < kCycleFrames; ++frame) {
        update();
        recordSkeleton();
        const Agreement a = compareCommands(frames_[static_cast<std::size_t>(frame)], renderer_.commands());
        drop();
        sameCounts = sameCounts && a.structureMatches;
        drift = std::max(drift, a.maxPosition);
    }
    std::snprintf(line, sizeof line, "%s, largest corner drift %.4g px",
                  sameCounts ? "second cycle repeats the first" : "SECOND CYCLE DIFFERS", drift);
    agreement_.push_back(std::string("agreement cycle: ") + line);

    // Pixels of one frame, both ways.
    restart();
    update();
    recordSkeleton();
    executeRecorded();
    std::vector<std::uint32_t> skeletonPixels(target_.pixels(), target_.pixels() + kScreenWidth * kScreenHeight);
    recordSprites(0);
    executeRecorded();
    std::size_t differing = 0, covered = 0;
    int largest = 0;
    const std::uint32_t clearWord = static_cast<std::uint32_t>(kClearColor.r) | kClearColor.g << 8 |
                                    kClearColor.b << 16 | static_cast<std::uint32_t>(kClearColor.a) << 24;
    for (std::size_t i = 0; i < skeletonPixels.size(); ++i) {
        const std::uint32_t x = skeletonPixels[i], y = target_.pixels()[i];
        if (x != clearWord) ++covered;
        if (x == y) continue;
        ++differing;
        for (int c = 0; c < 4; ++c) {
            largest = std::max(largest, std::abs(static_cast<int>((x >> (8 * c)) & 0xff) -
                                                 static_cast<int>((y >> (8 * c)) & 0xff)));
        }
    }
    std::snprintf(line, sizeof line, "%zu of %zu drawn pixels differ (largest by %d levels)", differing, covered,
                  largest);
    agreement_.push_back(std::string("agreement pixels (frame 1): ") + line);
    if (const char* dump = std::getenv("QZ_BENCH_DUMP")) {
        engine::Image* image = target_.newImage(true);
        image->saveToFile(std::string(dump) + "/skeleton_frame_sprites.png");
        image->release();
    }
}

Bench& bench() {
    static Bench instance;
    return instance;
}

// ============================================================================================
// Benchmarks
// ============================================================================================

void parseBuild(benchmark::State& state) {
    const Files& f = files();
    std::size_t bones = 0;
    for (auto _ : state) {
        std::shared_ptr<const engine::Atlas> atlas = engine::Atlas::load(f.atlas);
        std::shared_ptr<const engine::SkeletonData> data = engine::readSkeletonFile(f.json, atlas, 1.0f);
        if (!data) {
            state.SkipWithError("the benchmark skeleton did not parse");
            break;
        }
        bones = data->bones.size();
        benchmark::DoNotOptimize(data.get());
    }
    state.counters["json_bytes"] = static_cast<double>(f.jsonBytes);
    state.counters["bones"] = static_cast<double>(bones);
}

// What a node creation pays once the files are shared: the cache's look-up (two stats and a map).
void parseCached(benchmark::State& state) {
    const Files& f = files();
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::SkeletonDataCache::instance().load(f.json, f.atlas, 1.0f).get());
    }
}

void frameSkeleton(benchmark::State& state) {
    Bench& b = bench();
    b.restart();
    for (auto _ : state) {
        b.update();
        b.recordSkeleton();
        b.executeRecorded();
    }
    benchmark::DoNotOptimize(b.target().pixels()[0]);
    state.counters["quads"] = b.quadsPerFrame();
}

void frameSprites(benchmark::State& state) {
    Bench& b = bench();
    int frame = 0;
    for (auto _ : state) {
        b.recordSprites(frame);
        b.executeRecorded();
        frame = frame + 1 == kCycleFrames ? 0 : frame + 1;
    }
    benchmark::DoNotOptimize(b.target().pixels()[0]);
    state.counters["quads"] = b.quadsPerFrame();
}

// Both frames again, alternating frame by frame (which side goes first alternates too) and timed
// one by one: both sides then see the same load from the rest of the machine, so their ratio
// holds up on a busy machine where two separate runs can drift apart by more than the difference.
void framePaired(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Bench& b = bench();
    b.restart();
    int frame = 0;
    bool skeletonFirst = true;
    double skeletonSeconds = 0, spriteSeconds = 0;
    for (auto _ : state) {
        double took[2];
        for (int side = 0; side < 2; ++side) {
            const bool skeleton = (side == 0) == skeletonFirst;
            const Clock::time_point start = Clock::now();
            if (skeleton) {
                b.update();
                b.recordSkeleton();
            } else {
                b.recordSprites(frame);
            }
            b.executeRecorded();
            took[skeleton ? 0 : 1] = std::chrono::duration<double>(Clock::now() - start).count();
        }
        skeletonSeconds += took[0];
        spriteSeconds += took[1];
        state.SetIterationTime(took[0] + took[1]);
        frame = frame + 1 == kCycleFrames ? 0 : frame + 1;
        skeletonFirst = !skeletonFirst;
    }
    benchmark::DoNotOptimize(b.target().pixels()[0]);
    const double frames = static_cast<double>(state.iterations());
    state.counters["skeleton_us"] = skeletonSeconds / frames * 1e6;
    state.counters["sprites_us"] = spriteSeconds / frames * 1e6;
    state.counters["overhead_pct"] = (skeletonSeconds / spriteSeconds - 1.0) * 100.0;
}

void updateSkeleton(benchmark::State& state) {
    Bench& b = bench();
    b.restart();
    for (auto _ : state) b.update();
}

void recordSkeleton(benchmark::State& state) {
    Bench& b = bench();
    b.restart();
    b.update();
    for (auto _ : state) {
        b.recordSkeleton();
        b.drop();
    }
}

void recordSprites(benchmark::State& state) {
    Bench& b = bench();
    int frame = 0;
    for (auto _ : state) {
        b.recordSprites(frame);
        b.drop();
        frame = frame + 1 == kCycleFrames ? 0 : frame + 1;
    }
}

void executeOnly(benchmark::State& state) {
    Bench& b = bench();
    int frame = 0;
    for (auto _ : state) {
        b.execute(b.frameCommands(frame));
        frame = frame + 1 == kCycleFrames ? 0 : frame + 1;
    }
    benchmark::DoNotOptimize(b.target().pixels()[0]);
}

// What the parsed character holds, counted from the runtime's own data.
std::string describeSkeleton(const Files& f) {
    std::shared_ptr<const engine::SkeletonData> data =
        engine::readSkeletonFile(f.json, engine::Atlas::load(f.atlas), 1.0f);
    if (!data) throw std::runtime_error("the benchmark skeleton did not parse");
    std::size_t boneTimelines = 0, attachmentTimelines = 0, keys = 0, bezier = 0, stepped = 0, linear = 0;
    for (const engine::Animation& a : data->animations) {
        boneTimelines += a.boneTimelines.size();
        attachmentTimelines += a.attachmentTimelines.size();
        for (const engine::BoneTimeline& t : a.boneTimelines) {
            keys += t.keys.times.size();
            // The last key's curve eases into nothing.
            for (std::size_t k = 0; k + 1 < t.keys.curves.size(); ++k) {
                const engine::Curve::Type type = t.keys.curves[k].type;
                (type == engine::Curve::Type::kBezier ? bezier : type == engine::Curve::Type::kStepped ? stepped : linear)++;
            }
        }
    }
    return std::to_string(data->bones.size()) + " bones, " + std::to_string(data->slots.size()) + " slots, " +
           std::to_string(data->skin.size()) + " attachments, " + std::to_string(data->animations.size()) +
           " animations with " + std::to_string(boneTimelines) + " bone timelines (" + std::to_string(keys) +
           " keys; spans eased Bezier " + std::to_string(bezier) + ", linear " + std::to_string(linear) +
           ", stepped " + std::to_string(stepped) + ") and " + std::to_string(attachmentTimelines) +
           " attachment timelines";
}

void registerAll() {
    auto us = [](benchmark::internal::Benchmark* b) { return b->Unit(benchmark::kMicrosecond)->UseRealTime(); };
    us(benchmark::RegisterBenchmark("parse_build", parseBuild));
    us(benchmark::RegisterBenchmark("parse_build/cached", parseCached));
    us(benchmark::RegisterBenchmark("frame/skeleton", frameSkeleton))->Iterations(kFrameIterations);
    us(benchmark::RegisterBenchmark("frame/sprites", frameSprites))->Iterations(kFrameIterations);
    benchmark::RegisterBenchmark("frame/paired", framePaired)
        ->Unit(benchmark::kMicrosecond)
        ->UseManualTime()
        ->Iterations(kFrameIterations);
    us(benchmark::RegisterBenchmark("update/skeleton", updateSkeleton))->Iterations(kPartIterations);
    us(benchmark::RegisterBenchmark("record/skeleton", recordSkeleton))->Iterations(kPartIterations);
    us(benchmark::RegisterBenchmark("record/sprites", recordSprites))->Iterations(kPartIterations);
    us(benchmark::RegisterBenchmark("execute", executeOnly))->Iterations(kFrameIterations);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        const Files& f = files();
        benchmark::AddCustomContext("skeleton files", std::to_string(f.jsonBytes) + " bytes of JSON, " +
                                                          std::to_string(f.atlasBytes) + " bytes of atlas");
        benchmark::AddCustomContext("skeleton content", describeSkeleton(f));
        for (const std::string& line : bench().agreement()) {
            const auto colon = line.find(": ");
            benchmark::AddCustomContext(line.substr(0, colon), line.substr(colon + 2));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_skeleton: %s\n", e.what());
        return 1;
    }
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
