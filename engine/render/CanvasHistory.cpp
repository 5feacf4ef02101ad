// CanvasHistory: tiles that changed, their before-pixels, and swapping them back.
#include "engine/render/CanvasHistory.h"

#include <algorithm>
#include <cstring>

#include <zstd.h>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/TileCodec.h"

namespace engine {
namespace {

// zstd's fast mode: packing the pixels an undo overwrote must fit in the undo's few milliseconds.
constexpr int kPackLevel = -1;

// Tiles are numbered row by row, and the rectangle's end is exclusive. On a target 100 pixels wide
// and 64 high there are 4 columns, so tile 7 starts at (96, 32) and is cut to end at (100, 64).
PixelRect tileRect(const RenderTarget& target, int columns, std::uint32_t tile) {
    const int x = static_cast<int>(tile % columns) * CanvasHistory::kTileSize;
    const int y = static_cast<int>(tile / columns) * CanvasHistory::kTileSize;
    return {x, y, std::min(x + CanvasHistory::kTileSize, target.width()),
            std::min(y + CanvasHistory::kTileSize, target.height())};
}

// `stride` is the target's width in pixels, not bytes. Each row is compared on its own, because a
// tile's rows don't lie next to each other in memory.
bool sameRect(const std::uint32_t* a, const std::uint32_t* b, int stride, PixelRect r) {
    for (int row = r.y0; row < r.y1; ++row) {
        const std::size_t at = static_cast<std::size_t>(row) * stride + r.x0;
        if (std::memcmp(a + at, b + at, static_cast<std::size_t>(r.x1 - r.x0) * 4) != 0) return false;
    }
    return true;
}

void copyRect(const std::uint32_t* from, std::uint32_t* to, int stride, PixelRect r) {
    for (int row = r.y0; row < r.y1; ++row) {
        const std::size_t at = static_cast<std::size_t>(row) * stride + r.x0;
        std::memcpy(to + at, from + at, static_cast<std::size_t>(r.x1 - r.x0) * 4);
    }
}

// Reading the pixels must not tell the texture that they changed.
const std::uint32_t* pixelsOf(const RenderTarget& target) { return target.pixels(); }

}  // namespace

// Counts capacity rather than size, since that is what the vectors really hold. Whatever `state`
// captured on the heap is not included.
std::size_t CanvasHistory::Level::bytes() const {
    return sizeof(Level) + patches.capacity() * sizeof(Patch) + packed.capacity();
}

// Packing a whole-screen stroke takes under a millisecond, and roughly halves it.
void CanvasHistory::pack(Level& level, const std::vector<std::uint32_t>& words) {
    const std::size_t bytes = words.size() * sizeof(std::uint32_t);
    level.wordCount = words.size();
    // The bound is zstd's worst case, so packing can't run out of room. The buffer is cut to the
    // real size afterwards, as `bytes()` would otherwise charge the spare capacity to the limits.
    level.packed.resize(ZSTD_compressBound(bytes));
    const std::size_t size = ZSTD_compress(level.packed.data(), level.packed.size(), words.data(), bytes, kPackLevel);
    QZ_ASSERT(!ZSTD_isError(size), "zstd cannot pack an undo level");
    level.packed.resize(size);
    level.packed.shrink_to_fit();
    level.patches.shrink_to_fit();
}

void CanvasHistory::track(std::vector<RenderTarget*> targets) {
    tracked_.clear();
    for (RenderTarget* target : targets) {
        if (!target) continue;
        // Rounded up so that a partial tile at the edge is followed too: a width of 100 gives (100
        // + 31) / 32 = 4 columns.
        const int columns = (target->width() + kTileSize - 1) / kTileSize;
        const int rows = (target->height() + kTileSize - 1) / kTileSize;
        tracked_.push_back({target, {}, columns, rows});
    }
    // Fills the copies, which are still empty here, and drops the old levels, whose patches index
    // the previous `tracked_`.
    forget();
}

void CanvasHistory::forget() {
    for (Tracked& t : tracked_) {
        const std::uint32_t* pixels = pixelsOf(*t.target);
        t.copy.assign(pixels, pixels + static_cast<std::size_t>(t.target->width()) * t.target->height());
    }
    undo_.clear();
    redo_.clear();
    changed();
}

bool CanvasHistory::commit(StateChange state) { return commitLevel(std::move(state), false); }

bool CanvasHistory::commitDrawing(StateChange state) { return commitLevel(std::move(state), true); }

bool CanvasHistory::commitLevel(StateChange state, bool needPixels) {
    Level level;
    std::vector<std::uint32_t> words;
    for (std::uint32_t k = 0; k < tracked_.size(); ++k) {
        Tracked& t = tracked_[k];
        const std::uint32_t* pixels = pixelsOf(*t.target);
        const int stride = t.target->width();
        const std::uint32_t tiles = static_cast<std::uint32_t>(t.columns) * t.rows;
        for (std::uint32_t tile = 0; tile < tiles; ++tile) {
            const PixelRect rect = tileRect(*t.target, t.columns, tile);
            if (sameRect(pixels, t.copy.data(), stride, rect)) continue;
            const std::size_t offset = words.size();
            // The copy still holds the pixels from before the edit, so it must be encoded before
            // `copyRect` brings it up to date. Offsets count words across all targets: if the
            // first tile takes 10 words, the next patch starts at 10.
            encodePixelChanges(t.copy.data(), pixels, stride, rect, words);
            level.patches.push_back({k, tile, offset, words.size() - offset});
            copyRect(pixels, t.copy.data(), stride, rect);
        }
    }
    // A level without patches is kept only for `commit` with a state. `commitDrawing` drops the
    // state when no pixel changed.
    if (level.patches.empty() && (needPixels || !state)) return false;
    pack(level, words);
    level.state = std::move(state);
    undo_.push_back(std::move(level));
    redo_.clear();
    enforceLimits();
    changed();
    return true;
}

// The level's pixels are swapped into the copy first and only then written to the target, so a
// tile that fails to decode never reaches the target.
CanvasHistory::Level CanvasHistory::apply(const Level& level) {
    std::vector<std::uint32_t> words(level.wordCount), reverseWords;
    const std::size_t bytes = words.size() * sizeof(std::uint32_t);
    const bool unpacked =
        ZSTD_decompress(words.data(), bytes, level.packed.data(), level.packed.size()) == bytes;
    if (!unpacked) logError("HISTORY: a damaged level was left out");
    Level reverse;
    reverse.patches.reserve(level.patches.size());
    for (const Patch& patch : unpacked ? level.patches : std::vector<Patch>{}) {
        Tracked& t = tracked_[patch.target];
        const int stride = t.target->width();
        const PixelRect rect = tileRect(*t.target, t.columns, patch.tile);
        const std::size_t offset = reverseWords.size();
        // The copy equals the target here: everything has been committed.
        if (!swapPixelChanges(words.data() + patch.offset, patch.count, t.copy.data(), stride, rect, reverseWords)) {
            logError("HISTORY: a damaged level left a tile as it was");
            // The swap may have stopped halfway. The target is still untouched, so it restores the
            // copy, and cutting `reverseWords` back to `offset` removes what the failed tile
            // added.
            copyRect(pixelsOf(*t.target), t.copy.data(), stride, rect);
            reverseWords.resize(offset);
            continue;
        }
        reverse.patches.push_back({patch.target, patch.tile, offset, reverseWords.size() - offset});
        // Telling the texture which pixels change, so the screen redraws where they show.
        copyRect(t.copy.data(), t.target->pixelsForWriting(rect), stride, rect);
    }
    pack(reverse, reverseWords);
    // The same callback serves both directions; only the flag that `step` passes to it differs.
    reverse.state = level.state;
    return reverse;
}

bool CanvasHistory::undo() { return step(undo_, redo_, false); }

bool CanvasHistory::redo() { return step(redo_, undo_, true); }

// Unfinished changes are committed first: for an undo they are what goes, for a redo they are a
// new edit, which forgets the redo levels.
bool CanvasHistory::step(std::deque<Level>& from, std::deque<Level>& to, bool redo) {
    // This may change the deques behind `from` and `to`, so it has to come before the check for
    // empty. With unfinished changes a redo finds `redo_` just cleared and returns false, while an
    // undo takes back the level just made.
    commit();
    if (from.empty()) return false;
    Level reverse = apply(from.back());
    // Runs once the pixels are in place but before the level moves across, so during the call
    // `canUndo` and `canRedo` still answer as they did before the step.
    if (reverse.state) reverse.state(redo);
    from.pop_back();
    to.push_back(std::move(reverse));
    enforceLimits();
    changed();
    return true;
}

std::size_t CanvasHistory::memoryBytes() const {
    std::size_t bytes = 0;
    for (const Tracked& t : tracked_) bytes += t.copy.capacity() * sizeof(std::uint32_t);
    for (const Level& level : undo_) bytes += level.bytes();
    for (const Level& level : redo_) bytes += level.bytes();
    return bytes;
}

// Runs after a level is added, and the total is counted anew after each removal. With `maxLevels`
// at 64, a 65th commit drops the first. A level too big for `maxBytes` by itself goes as well,
// although `commit` still returns true.
void CanvasHistory::enforceLimits() {
    while (undo_.size() + redo_.size() > limits_.maxLevels || memoryBytes() > limits_.maxBytes) {
        // The oldest edits go first; the redo levels only when nothing else is left.
        if (!undo_.empty()) {
            undo_.pop_front();
        } else if (!redo_.empty()) {
            // The front of `redo_` is the edit furthest ahead, so the ones that would be redone
            // next stay longest.
            redo_.pop_front();
        } else {
            // The targets' copies count towards `maxBytes` but can't be dropped. If they alone
            // exceed it, the loop would never end without this.
            break;
        }
    }
}

void CanvasHistory::changed() {
    if (onChange_) onChange_();
}

}  // namespace engine
