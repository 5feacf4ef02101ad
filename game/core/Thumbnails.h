// Thumbnails of saved works: a small PNG beside each saved picture ("draw_3.png" has
// "draw_3.thumb.png"), a third of its size or less, so lists and the gallery never decode a whole
// picture to show it small. A thumbnail is made again after its picture is saved, and made once,
// when first asked for, for a picture saved without one (by an earlier version) or saved after it.
// A picture the game did not write (the pack's colouring outlines) has its thumbnail made afresh,
// in memory, each time it is asked for. All decoding, scaling and writing runs on the background
// worker.
#pragma once

#include <functional>
#include <string>

#include "engine/render/Image.h"

namespace engine {
class Texture2D;
}

namespace Thumbnails {

// Thumbnails fit in this box.
constexpr int kMaxWidth = 480;
constexpr int kMaxHeight = 300;

std::string pathFor(const std::string& picture);

// After `picture` was written: its thumbnail is made again in the background.
void refresh(const std::string& picture);

// The thumbnail of `picture` (a path, or a name found through the file search) as a premultiplied
// texture, handed to `done` on the engine thread at the start of a later frame (null when the
// picture cannot be read). The pixels are those of the picture loaded premultiplied, its colours
// read as `unmarked` says when it has no straight-alpha marker (saved pictures: as
// QzSaves::pictureTexture reads them), scaled down.
void load(const std::string& picture, engine::UnmarkedPng unmarked, std::function<void(engine::Texture2D*)> done);

}  // namespace Thumbnails
