// TileCodec: a fast, lossless form for the pixels an edit changed inside a rectangle of 32-bit
// pixels, as the canvas history keeps them. Only the changed pixels are stored: stretches that did
// not change are skipped with one word. A canvas is mostly flat (empty paper, the inside of a
// stroke, a fill), so runs of one value are stored once; mixed stretches (anti-aliased edges) as
// they are, behind one count word.
//
// Words: a header whose top two bits say what follows and whose low 30 bits count pixels: a skip
// (pixels left as they are), a run (the next word, that many times) or literals (that many words).
// Stretches may cross the rectangle's rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/PixelRect.h"

namespace engine {

// Appends to `out` the pixels of `rect` of `before` where they differ from `after` (both buffers
// of `stride` pixels a row).
void encodePixelChanges(const std::uint32_t* before, const std::uint32_t* after, int stride, PixelRect rect,
                        std::vector<std::uint32_t>& out);

// Writes the pixels `words` holds into `rect` of `pixels`, appending to `reverse` the words that
// undo that (the pixels it overwrote). `words` must be exactly one encoded rectangle of that size
// (checked: false, and the rectangle possibly half written, when it is not).
bool swapPixelChanges(const std::uint32_t* words, std::size_t count, std::uint32_t* pixels, int stride,
                      PixelRect rect, std::vector<std::uint32_t>& reverse);

}  // namespace engine
