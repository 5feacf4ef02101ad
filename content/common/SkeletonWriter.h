// SkeletonWriter: builds one animated character in our skeleton format and writes its three files
// (see docs/skeleton-format.md): the skeleton JSON, the text atlas and the one packed page PNG.
//
// How to use it:
//
//   SkeletonWriter w(2.0);                        // parts are drawn at 2 pixels per skeleton unit
//   w.addRegion("head", 80, 70, [](cairo_t* cr) { /* draw in units: (0,0) top-left, y down */ });
//   w.addBone({"root"});
//   w.addBone({"head", "root", 0, 60});          // name, parent, x, y (y up), rotation, ...
//   w.addSlot({"head", "head", "head"});          // slot name, bone, setup attachment
//   w.attach("head", "head", 0, 35);              // slot, region; centre at (0, 35) in bone space
//   auto& a = w.animation("animation");
//   a.rotate("head", {{0, 0}, {0.5, 10, Curve::easeInOut()}, {1, 0}});
//   w.write(pack, "anim/bear");                    // anim/bear.json, anim/bear.atlas, anim/bear.png
//
// - A region is painted by a callback on a transparent cairo context already scaled to skeleton
//   units: it covers width x height units with y pointing down (cairo's usual axes). The pixels
//   are trimmed of their transparent border and packed on the page; the atlas records orig/offset
//   so the picture keeps its place.
// - An attachment's size defaults to its region's size in units, so what was drawn is what shows.
// - Bones must be added parents first; slots in draw order, back to front. Names are checked when
//   adding (unknown bone, slot, region or duplicate name throws std::invalid_argument) so a typo
//   fails the generator instead of writing a skeleton the game would refuse.
// - Everything is deterministic: same calls, same bytes.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/common/JsonText.h"

namespace content {

class Pack;

// How a key eases into the next one.
struct Curve {
    enum class Kind { Linear, Stepped, Bezier };
    Kind kind = Kind::Linear;
    double c1 = 0, c2 = 0, c3 = 1, c4 = 1;

    static Curve linear() { return {}; }
    static Curve stepped() { return {Kind::Stepped}; }
    static Curve bezier(double cx1, double cy1, double cx2, double cy2) {
        return {Kind::Bezier, cx1, cy1, cx2, cy2};
    }
    // Slow out of one key and slow into the next: the natural swing of a limb or a bob.
    static Curve easeInOut() { return bezier(0.25, 0, 0.75, 1); }
};

struct SkeletonBone {
    std::string name;
    std::string parent = {};  // empty: a root
    double x = 0, y = 0;
    double rotation = 0;  // degrees, counter-clockwise
    double scaleX = 1, scaleY = 1;
    double length = 0;
};

struct SkeletonSlot {
    std::string name;
    std::string bone;
    std::string attachment = {};       // the setup attachment's key; empty: the slot starts empty
    std::uint32_t colour = 0xffffffffu;  // 0xRRGGBBAA
};

struct RegionAttachmentDesc {
    std::string slot;
    std::string key = {};     // the attachment's name in the slot
    std::string region = {};  // the region it shows
    double x = 0, y = 0;  // centre in the bone's space
    double rotation = 0;
    double scaleX = 1, scaleY = 1;
    double width = 0, height = 0;  // 0: the region's size in units
    std::uint32_t colour = 0xffffffffu;
};

struct RotateKey {
    double time;
    double angle;
    Curve curve = {};
};

// A translate key (offset from the setup position) or a scale key (factor of the setup scale).
struct VectorKey {
    double time;
    double x, y;
    Curve curve = {};
};

struct AttachmentKey {
    double time;
    std::optional<std::string> name = {};  // nullopt: the slot shows nothing from this key on
};

struct ColourKey {
    double time;
    std::uint32_t colour;  // 0xRRGGBBAA
    Curve curve = {};
};

class SkeletonWriter;

// One named animation. Timelines are checked against the writer's bones and slots.
class AnimationBuilder {
public:
    AnimationBuilder& rotate(const std::string& bone, std::vector<RotateKey> keys);
    AnimationBuilder& translate(const std::string& bone, std::vector<VectorKey> keys);
    AnimationBuilder& scale(const std::string& bone, std::vector<VectorKey> keys);
    AnimationBuilder& attachment(const std::string& slot, std::vector<AttachmentKey> keys);
    AnimationBuilder& colour(const std::string& slot, std::vector<ColourKey> keys);

    // The time of the last key over all timelines (the duration the runtime will see).
    double duration() const;

private:
    friend class SkeletonWriter;
    explicit AnimationBuilder(const SkeletonWriter* owner) : owner_(owner) {}
    JsonObject json() const;

    const SkeletonWriter* owner_;
    // Per bone / slot, in the order first named; each holds its timelines.
    struct BoneTimelines {
        std::vector<RotateKey> rotate;
        std::vector<VectorKey> translate, scale;
    };
    struct SlotTimelines {
        std::vector<AttachmentKey> attachment;
        std::vector<ColourKey> colour;
    };
    std::vector<std::pair<std::string, BoneTimelines>> bones_;
    std::vector<std::pair<std::string, SlotTimelines>> slots_;
    double duration_ = 0;
    BoneTimelines& bone(const std::string& name);
    SlotTimelines& slot(const std::string& name);
    void noteTimes(const std::vector<double>& times, const std::string& where);
};

class SkeletonWriter {
public:
    // Paints a region on a context scaled to skeleton units (origin top-left, y down).
    using Painter = std::function<void(cairo_t*)>;

    // `pixelsPerUnit`: the resolution parts are drawn at (above 1 keeps them crisp when scaled up).
    explicit SkeletonWriter(double pixelsPerUnit = 1.0);
    ~SkeletonWriter();
    SkeletonWriter(const SkeletonWriter&) = delete;
    SkeletonWriter& operator=(const SkeletonWriter&) = delete;

    // A region of widthUnits x heightUnits, drawn by `paint` at once (the pixels are kept).
    void addRegion(const std::string& name, double widthUnits, double heightUnits, const Painter& paint);
    void addBone(const SkeletonBone& bone);
    void addSlot(const SkeletonSlot& slot);
    void addAttachment(const RegionAttachmentDesc& attachment);
    // Shorthand: attachment `region` (key = region name) on `slot`, centred at (x, y), turned by
    // `rotation` degrees counter-clockwise, at the region's own size.
    void attach(const std::string& slot, const std::string& region, double x, double y, double rotation = 0);
    // The animation of that name, created empty on first use.
    AnimationBuilder& animation(const std::string& name);

    // Writes basePath + ".json", ".atlas" and ".png" (the page is named after basePath's last part).
    void write(Pack& pack, const std::string& basePath) const;

    // The file texts, exposed for tests and for writers that name their files differently.
    std::string skeletonJson() const;
    std::string atlasText(const std::string& pageName) const;
    // The packed page (a new cairo surface the caller destroys).
    cairo_surface_t* pageSurface() const;

    bool hasBone(const std::string& name) const;
    bool hasSlot(const std::string& name) const;
    bool hasRegion(const std::string& name) const;

private:
    struct Region {
        std::string name;
        double widthUnits, heightUnits;
        int origW, origH;                // pixels before trimming
        int trimX, trimY, trimW, trimH;  // kept pixels, y down from the top of the original
        cairo_surface_t* pixels;         // the kept pixels only (owned)
    };
    // Where each region (same order as regions_) lies on the page.
    struct PageLayout {
        int width = 0, height = 0;
        std::vector<std::pair<int, int>> topLeft;
    };

    const Region& region(const std::string& name) const;
    PageLayout layout() const;

    double pixelsPerUnit_;
    std::vector<Region> regions_;
    std::vector<SkeletonBone> bones_;
    std::vector<SkeletonSlot> slots_;
    std::vector<RegionAttachmentDesc> attachments_;
    std::vector<std::pair<std::string, std::unique_ptr<AnimationBuilder>>> animations_;
};

// "RRGGBBAA" in lower case, as the skeleton files store colours.
std::string skeletonColourText(std::uint32_t rgba);

}  // namespace content
