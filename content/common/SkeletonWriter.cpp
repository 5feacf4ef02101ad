// SkeletonWriter: draws the parts, trims and packs them on one page, and writes the skeleton JSON
// and the atlas text in exactly the subset our runtime reads.
#include "content/common/SkeletonWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "content/common/JsonText.h"
#include "content/common/Pack.h"

namespace content {

namespace {

constexpr int kPadding = 2;       // transparent pixels between packed regions, so filtering never bleeds
// Limits the page width directly, and the height too, since layout() accepts no page taller than
// it is wide.
constexpr int kMaxPageSide = 4096;

// Being noreturn, it can end a function such as region() that has no value to return.
[[noreturn]] void fail(const std::string& what) { throw std::invalid_argument("skeleton writer: " + what); }

// A stepped curve is a word, any other an array of its four control numbers. Linear curves do not
// get here, because setCurve leaves them out.
JsonValue curveJson(const Curve& c) {
    if (c.kind == Curve::Kind::Stepped) return JsonValue("stepped");
    return JsonArray().add(c.c1).add(c.c2).add(c.c3).add(c.c4);
}

// Adds the curve member unless it is linear (the runtime's default).
void setCurve(JsonObject& key, const Curve& c) {
    if (c.kind != Curve::Kind::Linear) key.set("curve", curveJson(c));
}

// Sets `member` only when it differs from the runtime's default, which keeps the files short.
void setIfNot(JsonObject& o, const char* member, double value, double fallback) {
    // An exact comparison is enough, as an untouched field holds exactly its default. The fallback
    // passed in must be the value the reader assumes for a missing member; otherwise leaving it
    // out would change the picture.
    if (value != fallback) o.set(member, value);
}

// Bounding box of the pixels with any alpha; a fully clear image keeps one pixel.
void opaqueBounds(cairo_surface_t* s, int& x0, int& y0, int& w, int& h) {
    // Pending drawing has to reach the pixel memory before it is read directly.
    cairo_surface_flush(s);
    const int width = cairo_image_surface_get_width(s), height = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    // Starts as an inverted box, so the first visible pixel sets all four sides, and maxX still
    // being -1 afterwards means none was found.
    int minX = width, minY = height, maxX = -1, maxY = -1;
    for (int y = 0; y < height; ++y) {
        // The stride is in bytes and may be more than width * 4, so rows are found on the byte
        // pointer. Each ARGB32 pixel is one native-endian word with alpha in the top eight bits,
        // which makes the shift below work on any byte order.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            if ((row[x] >> 24) == 0) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    // One clear pixel at the corner stands in for an empty image, so the trimmed surface and the
    // atlas entry never have a zero size.
    if (maxX < 0) {
        x0 = y0 = 0;
        w = h = 1;
        return;
    }
    x0 = minX;
    y0 = minY;
    // Both ends are inclusive: visible columns 3 to 10 give a width of 8.
    w = maxX - minX + 1;
    h = maxY - minY + 1;
}

}  // namespace

// Eight hex digits with leading zeros, in the order the value holds them: 0x00ff80ff gives
// "00ff80ff". Nine bytes hold them and the terminator.
std::string skeletonColourText(std::uint32_t rgba) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", static_cast<unsigned>(rgba));
    return buf;
}

// ---- animations ----

AnimationBuilder::BoneTimelines& AnimationBuilder::bone(const std::string& name) {
    // The bone must already be in the writer, so the skeleton is built before its animations.
    if (!owner_->hasBone(name)) fail("animation names unknown bone '" + name + "'");
    for (auto& entry : bones_) {
        if (entry.first == name) return entry.second;
    }
    bones_.emplace_back(name, BoneTimelines{});
    // The reference points into a vector and holds only until another bone is added to it. The
    // setters below use it at once and do not keep it.
    return bones_.back().second;
}

// Works as bone() does: finds the slot's timelines or adds an empty set, which fixes the slot's
// place in the written animation.
AnimationBuilder::SlotTimelines& AnimationBuilder::slot(const std::string& name) {
    if (!owner_->hasSlot(name)) fail("animation names unknown slot '" + name + "'");
    for (auto& entry : slots_) {
        if (entry.first == name) return entry.second;
    }
    slots_.emplace_back(name, SlotTimelines{});
    return slots_.back().second;
}

// Checks one timeline's key times and stretches the animation's duration to cover its last key.
// The setters call it before they store anything in the timeline.
void AnimationBuilder::noteTimes(const std::vector<double>& times, const std::string& where) {
    if (times.empty()) fail(where + ": a timeline needs at least one key");
    double previous = 0;
    for (double t : times) {
        // Equal times are allowed, so 0, 0.5, 0.5 passes while 0.5, 0.2 throws. As previous starts
        // at 0, the first key cannot be negative, and the negated test also refuses NaN.
        if (!(t >= previous)) fail(where + ": key times must start at 0 or later and never go back");
        previous = t;
    }
    // The times are in order by now, so the last one is the largest.
    duration_ = std::max(duration_, times.back());
}

namespace {
// Works for each key type because they all have a time member.
template <typename Key>
std::vector<double> timesOf(const std::vector<Key>& keys) {
    std::vector<double> times;
    for (const Key& k : keys) times.push_back(k.time);
    return times;
}
}  // namespace

// The bone is checked first, then the times, and only then are the keys moved in, since the move
// empties the list the times are read from. Calling it again for the same bone replaces the whole
// timeline.
AnimationBuilder& AnimationBuilder::rotate(const std::string& b, std::vector<RotateKey> keys) {
    BoneTimelines& t = bone(b);
    noteTimes(timesOf(keys), "rotate of " + b);
    t.rotate = std::move(keys);
    return *this;
}

AnimationBuilder& AnimationBuilder::translate(const std::string& b, std::vector<VectorKey> keys) {
    BoneTimelines& t = bone(b);
    noteTimes(timesOf(keys), "translate of " + b);
    t.translate = std::move(keys);
    return *this;
}

AnimationBuilder& AnimationBuilder::scale(const std::string& b, std::vector<VectorKey> keys) {
    BoneTimelines& t = bone(b);
    noteTimes(timesOf(keys), "scale of " + b);
    t.scale = std::move(keys);
    return *this;
}

// Only the slot is checked here. The attachment names are checked in skeletonJson(), so the
// attachments themselves may be added after the animation that shows them.
AnimationBuilder& AnimationBuilder::attachment(const std::string& s, std::vector<AttachmentKey> keys) {
    SlotTimelines& t = slot(s);
    noteTimes(timesOf(keys), "attachment of " + s);
    t.attachment = std::move(keys);
    return *this;
}

AnimationBuilder& AnimationBuilder::colour(const std::string& s, std::vector<ColourKey> keys) {
    SlotTimelines& t = slot(s);
    noteTimes(timesOf(keys), "colour of " + s);
    t.colour = std::move(keys);
    return *this;
}

double AnimationBuilder::duration() const { return duration_; }

// Builds bones, then slots, each as name, timeline kind and key list. Names come out in the order
// they were first used, which keeps the text the same from run to run.
JsonObject AnimationBuilder::json() const {
    JsonObject animation;
    if (!bones_.empty()) {
        JsonObject bones;
        for (const auto& [name, t] : bones_) {
            JsonObject timelines;
            // noteTimes refuses an empty key list, so an empty vector here means the timeline was
            // never set, and it is left out.
            if (!t.rotate.empty()) {
                JsonArray keys;
                for (const RotateKey& k : t.rotate) {
                    JsonObject key;
                    key.set("time", k.time).set("angle", k.angle);
                    setCurve(key, k.curve);
                    keys.add(key);
                }
                timelines.set("rotate", keys);
            }
            // Translate and scale keys have the same shape and share this code.
            auto vectorKeys = [](const std::vector<VectorKey>& list) {
                JsonArray keys;
                for (const VectorKey& k : list) {
                    JsonObject key;
                    key.set("time", k.time).set("x", k.x).set("y", k.y);
                    setCurve(key, k.curve);
                    keys.add(key);
                }
                return keys;
            };
            if (!t.translate.empty()) timelines.set("translate", vectorKeys(t.translate));
            if (!t.scale.empty()) timelines.set("scale", vectorKeys(t.scale));
            bones.set(name, timelines);
        }
        animation.set("bones", bones);
    }
    if (!slots_.empty()) {
        JsonObject slots;
        for (const auto& [name, t] : slots_) {
            JsonObject timelines;
            if (!t.attachment.empty()) {
                JsonArray keys;
                for (const AttachmentKey& k : t.attachment) {
                    JsonObject key;
                    // A key without a name is written as JSON null, not as an empty string;
                    // skeletonJson() skips such keys in its check. These keys carry no curve.
                    key.set("time", k.time).set("name", k.name ? JsonValue(*k.name) : JsonValue::null());
                    keys.add(key);
                }
                timelines.set("attachment", keys);
            }
            if (!t.colour.empty()) {
                JsonArray keys;
                for (const ColourKey& k : t.colour) {
                    JsonObject key;
                    key.set("time", k.time).set("color", skeletonColourText(k.colour));
                    setCurve(key, k.curve);
                    keys.add(key);
                }
                timelines.set("color", keys);
            }
            slots.set(name, timelines);
        }
        animation.set("slots", slots);
    }
    return animation;
}

// ---- the writer ----

SkeletonWriter::SkeletonWriter(double pixelsPerUnit) : pixelsPerUnit_(pixelsPerUnit) {
    // Written as a negation so that NaN is refused as well. addRegion divides by this value.
    if (!(pixelsPerUnit > 0)) fail("pixels per unit must be positive");
}

// The writer owns the trimmed surface of each region. Region holds a bare pointer, so a copy of
// one must not be destroyed separately.
SkeletonWriter::~SkeletonWriter() {
    for (Region& r : regions_) cairo_surface_destroy(r.pixels);
}

bool SkeletonWriter::hasBone(const std::string& name) const {
    return std::any_of(bones_.begin(), bones_.end(), [&](const SkeletonBone& b) { return b.name == name; });
}

bool SkeletonWriter::hasSlot(const std::string& name) const {
    return std::any_of(slots_.begin(), slots_.end(), [&](const SkeletonSlot& s) { return s.name == name; });
}

bool SkeletonWriter::hasRegion(const std::string& name) const {
    return std::any_of(regions_.begin(), regions_.end(), [&](const Region& r) { return r.name == name; });
}

// Throws for an unknown name, so the reference returned is always to a real region. It points into
// regions_ and lasts only until another region is added.
const SkeletonWriter::Region& SkeletonWriter::region(const std::string& name) const {
    for (const Region& r : regions_) {
        if (r.name == name) return r;
    }
    fail("unknown region '" + name + "'");
}

// Paints one part at full size, measures what is visible and keeps just that rectangle. The full
// size and the trim offsets are kept too, so that the atlas can say where the rectangle sat in the
// original picture.
void SkeletonWriter::addRegion(const std::string& name, double widthUnits, double heightUnits,
                               const Painter& paint) {
    // The name stands on a line of its own in the atlas text, where a colon marks a "key: value"
    // line.
    if (name.empty() || name.find(':') != std::string::npos) fail("bad region name '" + name + "'");
    if (hasRegion(name)) fail("region '" + name + "' added twice");
    if (!(widthUnits > 0 && heightUnits > 0)) fail("region '" + name + "' needs a positive size");
    // Rounds up to whole pixels, less a tiny amount for floating-point error: 1.1 units at 100
    // pixels per unit multiply to just over 110 and would otherwise become 111.
    const int w = static_cast<int>(std::ceil(widthUnits * pixelsPerUnit_ - 1e-9));
    const int h = static_cast<int>(std::ceil(heightUnits * pixelsPerUnit_ - 1e-9));
    cairo_surface_t* full = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(full);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // From here on the painter works in units, line widths included, so the same drawing code
    // serves any resolution.
    cairo_scale(cr, pixelsPerUnit_, pixelsPerUnit_);
    paint(cr);
    cairo_destroy(cr);

    // The unit size is taken back from the rounded pixels so that the two agree: 10.3 units at 2
    // pixels per unit make 21 pixels, stored as 10.5 units.
    Region r{name, w / pixelsPerUnit_, h / pixelsPerUnit_, w, h, 0, 0, 0, 0, nullptr};
    opaqueBounds(full, r.trimX, r.trimY, r.trimW, r.trimH);
    r.pixels = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, r.trimW, r.trimH);
    cairo_t* copy = cairo_create(r.pixels);
    cairo_set_operator(copy, CAIRO_OPERATOR_SOURCE);
    // The negative offset brings the top left visible pixel to 0,0. The SOURCE operator copies
    // colour and alpha as they are instead of blending them.
    cairo_set_source_surface(copy, full, -r.trimX, -r.trimY);
    cairo_paint(copy);
    cairo_destroy(copy);
    cairo_surface_destroy(full);
    // Ownership of r.pixels passes to regions_, and the destructor frees it.
    regions_.push_back(r);
}

void SkeletonWriter::addBone(const SkeletonBone& bone) {
    if (bone.name.empty() || hasBone(bone.name)) fail("bone '" + bone.name + "' is empty or added twice");
    // A parent has to be added first. Bones are written in the order added, so each parent comes
    // before its children in the file, and a cycle cannot arise.
    if (!bone.parent.empty() && !hasBone(bone.parent)) {
        fail("bone '" + bone.name + "' has parent '" + bone.parent + "' that was not added before it");
    }
    bones_.push_back(bone);
}

// The starting attachment is not checked yet, because attachments can only be added once their
// slot exists; skeletonJson() does that.
void SkeletonWriter::addSlot(const SkeletonSlot& slot) {
    if (slot.name.empty() || hasSlot(slot.name)) fail("slot '" + slot.name + "' is empty or added twice");
    if (!hasBone(slot.bone)) fail("slot '" + slot.name + "' names unknown bone '" + slot.bone + "'");
    slots_.push_back(slot);
}

void SkeletonWriter::addAttachment(const RegionAttachmentDesc& a) {
    if (!hasSlot(a.slot)) fail("attachment '" + a.key + "' names unknown slot '" + a.slot + "'");
    if (!hasRegion(a.region)) fail("attachment '" + a.key + "' names unknown region '" + a.region + "'");
    for (const RegionAttachmentDesc& other : attachments_) {
        // A key is unique within its slot only; two slots may use the same key, even for different
        // regions.
        if (other.slot == a.slot && other.key == a.key) fail("attachment '" + a.key + "' added twice");
    }
    RegionAttachmentDesc desc = a;
    const Region& r = region(a.region);
    // A size of zero or less means the region's own size. That is the untrimmed size in units,
    // matching the atlas's "orig" and not its smaller "size".
    if (desc.width <= 0) desc.width = r.widthUnits;
    if (desc.height <= 0) desc.height = r.heightUnits;
    attachments_.push_back(desc);
}

// Shorthand for the common case where the key is the region's name, so the JSON needs no "path".
void SkeletonWriter::attach(const std::string& slot, const std::string& regionName, double x, double y,
                            double rotation) {
    RegionAttachmentDesc a;
    a.slot = slot;
    a.key = regionName;
    a.region = regionName;
    a.x = x;
    a.y = y;
    a.rotation = rotation;
    addAttachment(a);
}

// Returns the existing builder for a known name, so one animation can be put together in several
// places. Builders are held by pointer, so a returned reference stays valid when more animations
// are added. Each builder points back to this writer to check names.
AnimationBuilder& SkeletonWriter::animation(const std::string& name) {
    for (auto& entry : animations_) {
        if (entry.first == name) return *entry.second;
    }
    animations_.emplace_back(name, std::unique_ptr<AnimationBuilder>(new AnimationBuilder(this)));
    return *animations_.back().second;
}

// First checks the references that could not be checked while parts were still being added, then
// writes bones, slots, the single "default" skin and any animations. It throws before building any
// JSON if a slot or an animation names an attachment its slot lacks.
std::string SkeletonWriter::skeletonJson() const {
    for (const SkeletonSlot& s : slots_) {
        // An empty name means the slot starts with nothing shown, which is allowed.
        if (s.attachment.empty()) continue;
        bool found = std::any_of(attachments_.begin(), attachments_.end(), [&](const RegionAttachmentDesc& a) {
            return a.slot == s.name && a.key == s.attachment;
        });
        if (!found) fail("slot '" + s.name + "' starts with attachment '" + s.attachment + "' it does not have");
    }
    for (const auto& entry : animations_) {
        for (const auto& [boundName, t] : entry.second->slots_) {
            const std::string& slotName = boundName;  // C++17 lambdas cannot capture a structured binding
            for (const AttachmentKey& k : t.attachment) {
                if (!k.name) continue;
                bool found = std::any_of(attachments_.begin(), attachments_.end(),
                                         [&](const RegionAttachmentDesc& a) {
                                             return a.slot == slotName && a.key == *k.name;
                                         });
                if (!found) fail("animation '" + entry.first + "' shows unknown attachment '" + *k.name + "'");
            }
        }
    }

    JsonArray bones;
    for (const SkeletonBone& b : bones_) {
        JsonObject o;
        o.set("name", b.name);
        if (!b.parent.empty()) o.set("parent", b.parent);
        setIfNot(o, "x", b.x, 0);
        setIfNot(o, "y", b.y, 0);
        setIfNot(o, "rotation", b.rotation, 0);
        setIfNot(o, "scaleX", b.scaleX, 1);
        setIfNot(o, "scaleY", b.scaleY, 1);
        setIfNot(o, "length", b.length, 0);
        bones.add(o);
    }
    JsonArray slots;
    JsonObject skin;
    for (const SkeletonSlot& s : slots_) {
        JsonObject o;
        o.set("name", s.name).set("bone", s.bone);
        // Opaque white is the default colour and is left out, as it is for attachments below.
        if (s.colour != 0xffffffffu) o.set("color", skeletonColourText(s.colour));
        if (!s.attachment.empty()) o.set("attachment", s.attachment);
        slots.add(o);

        JsonObject slotAttachments;
        bool any = false;
        // The attachments are one flat list, so each slot picks out its own; within a slot they
        // keep the order added.
        for (const RegionAttachmentDesc& a : attachments_) {
            if (a.slot != s.name) continue;
            JsonObject att;
            // Without a "path" the key itself names the region, so it is written only where the
            // two differ.
            if (a.region != a.key) att.set("path", a.region);
            setIfNot(att, "x", a.x, 0);
            setIfNot(att, "y", a.y, 0);
            setIfNot(att, "rotation", a.rotation, 0);
            setIfNot(att, "scaleX", a.scaleX, 1);
            setIfNot(att, "scaleY", a.scaleY, 1);
            att.set("width", a.width).set("height", a.height);
            if (a.colour != 0xffffffffu) att.set("color", skeletonColourText(a.colour));
            slotAttachments.set(a.key, att);
            any = true;
        }
        // A slot without attachments gets no entry in the skin, though it is still in the slot
        // list.
        if (any) skin.set(s.name, slotAttachments);
    }
    JsonObject root;
    root.set("bones", bones).set("slots", slots).set("skins", JsonObject().set("default", skin));
    if (!animations_.empty()) {
        JsonObject animations;
        for (const auto& entry : animations_) animations.set(entry.first, entry.second->json());
        root.set("animations", animations);
    }
    return root.text();
}

// Finds a place for each region on one page. atlasText() and pageSurface() each call it, so it
// must give the same answer for the same regions; otherwise the text would point at the wrong
// pixels. No region may be added between those two calls.
SkeletonWriter::PageLayout SkeletonWriter::layout() const {
    if (regions_.empty()) fail("a skeleton needs at least one region");
    // Tallest first (ties keep the order added), on shelves across the page.
    std::vector<std::size_t> order(regions_.size());
    // Sorts indices and not the regions themselves, so topLeft[i] still belongs to regions_[i].
    // The stable sort makes ties come out the same each time.
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return regions_[a].trimH > regions_[b].trimH; });
    int widest = 0;
    for (const Region& r : regions_) widest = std::max(widest, r.trimW + 2 * kPadding);
    // Widths are powers of two from 256 up, starting with one that holds the widest region and its
    // padding: a need of 300 gives 512.
    int width = 256;
    while (width < widest) width *= 2;
    for (;; width *= 2) {
        if (width > kMaxPageSide) fail("the parts do not fit on one page");
        PageLayout page;
        page.width = width;
        page.topLeft.assign(regions_.size(), {0, 0});
        int x = kPadding, y = kPadding, shelf = 0;
        for (std::size_t i : order) {
            const Region& r = regions_[i];
            // Starts a new shelf when the region and its right padding do not fit: at x = 200 a 60
            // pixel region needs 262, too much for a page of 256. The first region always fits,
            // because the width is at least the widest one plus both paddings.
            if (x + r.trimW + kPadding > width) {
                x = kPadding;
                // Moves down by the tallest region of the finished shelf, so nothing on the next
                // one can overlap it.
                y += shelf + kPadding;
                shelf = 0;
            }
            page.topLeft[i] = {x, y};
            x += r.trimW + kPadding;
            shelf = std::max(shelf, r.trimH);
        }
        // Adds the bottom padding and rounds up to a multiple of 4: y = 2 with a shelf of 61 makes
        // 65, which becomes 68.
        page.height = (y + shelf + kPadding + 3) / 4 * 4;
        // A page taller than it is wide is thrown away, and packing starts again at twice the
        // width.
        if (page.height <= width) return page;
    }
}

// Writes the page header and then one block per region, in the order added and not the packing
// order. Positions count from the page's top left corner.
std::string SkeletonWriter::atlasText(const std::string& pageName) const {
    PageLayout page = layout();
    std::string out = pageName + "\n";
    out += "size: " + std::to_string(page.width) + "," + std::to_string(page.height) + "\n";
    out += "format: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (std::size_t i = 0; i < regions_.size(); ++i) {
        const Region& r = regions_[i];
        // The trim is measured from the top, so it is turned round here: a picture 100 high with
        // trimY 10 and trimH 60 has 100 - 70 = 30 clear rows below.
        const int offsetY = r.origH - (r.trimY + r.trimH);  // counted up from the bottom edge
        out += r.name + "\n";
        out += "  rotate: false\n";
        out += "  xy: " + std::to_string(page.topLeft[i].first) + ", " + std::to_string(page.topLeft[i].second) + "\n";
        out += "  size: " + std::to_string(r.trimW) + ", " + std::to_string(r.trimH) + "\n";
        out += "  orig: " + std::to_string(r.origW) + ", " + std::to_string(r.origH) + "\n";
        out += "  offset: " + std::to_string(r.trimX) + ", " + std::to_string(offsetY) + "\n";
        out += "  index: -1\n";
    }
    return out;
}

// Returns a new surface that the caller must destroy, as write() does. What no region covers stays
// transparent.
cairo_surface_t* SkeletonWriter::pageSurface() const {
    PageLayout page = layout();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, page.width, page.height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (std::size_t i = 0; i < regions_.size(); ++i) {
        cairo_set_source_surface(cr, regions_[i].pixels, page.topLeft[i].first, page.topLeft[i].second);
        // The rectangle limits the copy to this region. With the SOURCE operator, painting the
        // whole page would also clear the regions already placed.
        cairo_rectangle(cr, page.topLeft[i].first, page.topLeft[i].second, regions_[i].trimW, regions_[i].trimH);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}

void SkeletonWriter::write(Pack& pack, const std::string& basePath) const {
    const std::size_t slash = basePath.rfind('/');
    // The atlas names its page by bare file name, as the two lie in the same folder: "anim/cat"
    // gives "cat.png".
    const std::string pageName = (slash == std::string::npos ? basePath : basePath.substr(slash + 1)) + ".png";
    // Text and page are all built before the first file goes out, so a skeleton that fails a check
    // leaves nothing in the pack.
    const std::string json = skeletonJson();
    const std::string atlas = atlasText(pageName);
    cairo_surface_t* page = pageSurface();
    pack.writeJson(basePath + ".json", json);
    pack.writeFile(basePath + ".atlas", atlas);
    pack.writePng(basePath + ".png", page);
    cairo_surface_destroy(page);
}

}  // namespace content
