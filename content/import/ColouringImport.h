// ColouringImport: turns a black-on-white line drawing (PNG or SVG) into a colouring picture the
// game shows like a shipped one. The picture gets the next picture number n of the colouring
// catalogue and, in the writable directory's update area (searched before the pack), exactly the
// pack's files: "gaming/frame<n>.png" (the outline), "gaming/frame<n>_list.plist" + page (the
// region shapes), "gaming/frame<n>.json" (the configuration); then its unlock flag "fr<n>" in the
// writable unlock list and, last, its entry in the update copy of the colouring catalogue, so the
// colouring list never names a picture whose files are not all there. Bad input writes nothing.
//
// FileUtils must know the assets root and the writable path (the game's own search is not needed).
#pragma once

#include <string>

namespace content {

struct ImportResult {
    bool ok = false;
    std::string message;  // what was made, or what is wrong
    int number = 0;       // the new picture's number
    int regions = 0;
};

// The most regions a picture may have (a colour file stores one per region).
constexpr int kMaxImportedRegions = 255;

// `name` (may be empty: the file's name is used) is kept in the catalogue entry and gives the
// picture's tag for host events.
ImportResult importColouring(const std::string& file, const std::string& name);

}  // namespace content
