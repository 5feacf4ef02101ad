// SpriteFrameCache: sprite-sheet loading and frame lookup.
#include "engine/nodes/SpriteFrameCache.h"

#include <cstdlib>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/PropertyList.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

// "{{1,2},{3,4}}" or "{1,2}": exactly `count` numbers between braces and commas.
bool parseNumbers(const std::string& text, int count, float* out) {
    // Braces, commas and blanks are all skipped alike, so nesting is not checked: "{{1,2},{3,4}}"
    // and "1 2 3 4" both yield 1, 2, 3, 4.
    int found = 0;
    const char* p = text.c_str();
    while (*p) {
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t') {
            ++p;
            continue;
        }
        char* end = nullptr;
        const double value = std::strtod(p, &end);
        // end == p means strtod consumed nothing, as on a letter, and the loop would never
        // advance. The count test refuses a surplus number before it is written past the end of
        // `out`.
        if (end == p || found == count) return false;
        out[found++] = static_cast<float>(value);
        p = end;
    }
    return found == count;
}

// One frame's data before any texture is attached, so that a whole sheet can be checked before the
// cache changes.
struct ParsedFrame {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
    std::vector<std::string> aliases;
};

// Looks a value up under two alternative keys; `a` wins when both are present, and null means
// neither is.
const PlistValue* firstOf(const PlistValue& dict, const char* a, const char* b) {
    const PlistValue* v = dict.find(a);
    return v ? v : dict.find(b);
}

bool parseFrame(const std::string& name, const PlistValue& description, ParsedFrame& out) {
    if (!description.isDict()) return false;
    out.name = name;
    const PlistValue* rect = firstOf(description, "frame", "textureRect");
    float r[4];
    if (!rect || !parseNumbers(rect->asString(), 4, r) || r[2] < 0 || r[3] < 0) return false;
    out.rect = Rect(r[0], r[1], r[2], r[3]);
    // Defaults for an untrimmed frame: a 30 x 40 rectangle with no size or offset keys gets an
    // original size of 30 x 40 and a zero offset.
    out.originalSize = out.rect.size;
    out.offset = Vec2{};
    if (const PlistValue* offset = firstOf(description, "offset", "spriteOffset")) {
        float o[2];
        // The key may be absent, but a present one that does not parse fails the whole frame
        // instead of falling back to the default.
        if (!parseNumbers(offset->asString(), 2, o)) return false;
        out.offset = Vec2(o[0], o[1]);
    }
    if (const PlistValue* size = firstOf(description, "sourceSize", "spriteSourceSize")) {
        float s[2];
        if (!parseNumbers(size->asString(), 2, s)) return false;
        out.originalSize = Size(s[0], s[1]);
    }
    if (const PlistValue* rotated = firstOf(description, "rotated", "textureRotated"))
        out.rotated = rotated->asBool();
    if (const PlistValue* aliases = description.find("aliases")) {
        for (const PlistValue& alias : aliases->items()) out.aliases.push_back(alias.asString());
    }
    return true;
}

// Keeps the trailing slash so a file name can be appended directly: "ui/a.plist" gives "ui/", and
// a path without a slash gives an empty string.
std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a directory, not an extension: "v1.2/sheet" becomes
    // "v1.2/sheet.png", while "ui/a.plist" becomes "ui/a.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".png";
    return path.substr(0, dot) + ".png";
}

}  // namespace


bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { return load(plist, nullptr); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    return load(plist, texture);
}

// Works in two stages: everything that can return false, including parsing each frame and loading
// the page, comes before the first write to frames_. A failed load therefore leaves the cached
// frames as they were.
bool SpriteFrameCache::load(const std::string& plist, Texture2D* texture) {
    FileUtils& files = FileUtils::instance();
    const std::string path = files.fullPathForFilename(plist);
    if (path.empty()) {
        logWarning("PLIST: cannot find %s", plist.c_str());
        return false;
    }
    PlistValue root;
    std::string error;
    if (!parsePropertyList(files.getStringFromFile(path), root, error)) {
        logWarning("PLIST: %s: %s", path.c_str(), error.c_str());
        return false;
    }
    const PlistValue* frames = root.find("frames");
    if (!frames || !frames->isDict()) {
        logWarning("PLIST: %s has no \"frames\" dictionary", path.c_str());
        return false;
    }

    if (frames->entries().empty()) {
        logWarning("PLIST: %s lists no frames", path.c_str());
        return false;
    }
    std::vector<ParsedFrame> parsed;
    for (const auto& entry : frames->entries()) {
        ParsedFrame frame;
        if (!parseFrame(entry.first, entry.second, frame)) {
            logWarning("PLIST: %s: frame \"%s\" is malformed; nothing added", path.c_str(),
                       entry.first.c_str());
            return false;
        }
        parsed.push_back(std::move(frame));
    }

    // A texture passed in by the caller takes precedence, and the sheet's own page name is then
    // not even read.
    if (!texture) {
        std::string page;
        const PlistValue* metadata = root.find("metadata");
        const PlistValue* name = metadata ? metadata->find("textureFileName") : nullptr;
        // The named page is looked for beside the property list; without a name, the list's own
        // path with a .png extension is used.
        page =
            name && !name->asString().empty() ? directoryOf(path) + name->asString() : withPngExtension(path);
        texture = TextureCache::instance().addImage(page);
        if (!texture) {
            logWarning("PLIST: %s: cannot load its page %s; nothing added", path.c_str(), page.c_str());
            return false;
        }
    }

    for (const ParsedFrame& f : parsed) {
        SpriteFrame* frame = SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.originalSize);
        // A name already in the cache is replaced. Aliases are further entries pointing to the
        // same frame object, so they can replace existing names too.
        frames_[f.name] = frame;
        for (const std::string& alias : f.aliases) frames_[alias] = frame;
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) { frames_[name] = frame; }

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto found = frames_.find(name);
    if (found == frames_.end()) {
        logWarning("SPRITE: no sprite frame named %s", name.c_str());
        return nullptr;
    }
    // The pointer is handed out without an extra reference, so a caller that keeps it beyond the
    // cache entry's life must retain it.
    return found->second.get();
}

// Erases this one key only: a frame's aliases are separate entries and still find it afterwards.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

void SpriteFrameCache::removeSpriteFrames() { frames_.clear(); }

}  // namespace engine
