// SpriteFrameCache: named sprite frames, mostly loaded from sprite-sheet property lists.
//
// A sheet is an XML property list with a "frames" dictionary (frame name → frame description) and
// a "metadata" dictionary whose "textureFileName" names the page image, relative to the sheet's
// folder (when absent: the sheet's name with ".png"). A frame description uses either
//   "frame" {{x,y},{w,h}}, "offset" {x,y}, "rotated" bool, "sourceSize" {w,h}        (formats 1, 2)
// or
//   "textureRect", "spriteOffset", "textureRotated", "spriteSourceSize", "aliases"  (format 3).
// A sheet that cannot be read or has a malformed frame adds nothing and logs a "PLIST: ..." line.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/nodes/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();

    // Loads a sheet (name resolved through the file search); its page goes through the texture
    // cache. Loading the same sheet again replaces its frames. False when nothing was added.
    bool addSpriteFramesWithFile(const std::string& plist);
    // The same with the page given.
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // nullptr (with a log line) when absent.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    std::size_t frameCount() const { return frames_.size(); }

private:
    friend class Engine;  // the one owner (engine/context/Engine.h)
    SpriteFrameCache() = default;
    bool load(const std::string& plist, Texture2D* texture);

    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
};

}  // namespace engine
