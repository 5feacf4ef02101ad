// CanvasHistory: undo and redo for canvases that are drawn into pixel by pixel.
//
// It keeps a copy of every tracked target as it was after the last edit. When an edit ends
// (commit), the tiles that now differ from that copy become one level holding only the pixels
// that changed, as they were before, run-length coded and then packed with zstd; so a level costs
// what the edit changed, not a canvas. Undo
// writes those tiles back (keeping what it overwrote for redo), redo the other way round. It works
// on the targets' pixels alone, whatever draws into them.
//
// One level may span several targets (a stroke over two overlapping pieces) and may carry a change
// of state outside the pixels (a region's colour), which is undone and redone with it. A new edit
// forgets the redo levels. Levels beyond the limits go, oldest first.
//
// The targets are not owned: they must outlive the history, or be replaced with track() first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace engine {

class RenderTarget;

class CanvasHistory {
public:
    static constexpr int kTileSize = 32;

    struct Limits {
        std::size_t maxLevels = 64;
        std::size_t maxBytes = std::size_t{24} << 20;  // levels and the copies of the targets
    };
    // Called with true when its level is redone, false when it is undone.
    using StateChange = std::function<void(bool redo)>;

    CanvasHistory() = default;
    explicit CanvasHistory(Limits limits) : limits_(limits) {}

    // Follows these targets from their pixels as they are now; every level is forgotten.
    void track(std::vector<RenderTarget*> targets);
    // Forgets every level; the targets' pixels as they are now become the start.
    void forget();

    // Ends an edit: what changed in the targets since the last commit, undo or redo (plus `state`,
    // if any) becomes one level. Nothing changed and no state: no level, false.
    bool commit(StateChange state = nullptr);
    // The same, but only when pixels changed: `state` then goes with them (a log of the strokes
    // that follows the pixels), and is dropped when nothing was drawn.
    bool commitDrawing(StateChange state);
    // Unfinished changes are committed first, so they are what goes. False with nothing to undo.
    bool undo();
    bool redo();

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    std::size_t undoCount() const { return undo_.size(); }
    std::size_t redoCount() const { return redo_.size(); }
    // Everything the history holds: the levels and the copies of the targets.
    std::size_t memoryBytes() const;

    // Called after every change of canUndo / canRedo (buttons dim with it).
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

private:
    struct Tracked {
        RenderTarget* target;
        std::vector<std::uint32_t> copy;  // the pixels after the last edit
        int columns, rows;                // tiles
    };
    struct Patch {
        std::uint32_t target, tile;
        std::size_t offset, count;  // in the level's words
    };
    struct Level {
        std::vector<Patch> patches;
        std::vector<char> packed;  // the patches' words, zstd-packed
        std::size_t wordCount = 0;
        StateChange state;
        std::size_t bytes() const;
    };

    bool commitLevel(StateChange state, bool needPixels);
    static void pack(Level& level, const std::vector<std::uint32_t>& words);
    // Swaps the level's pixels with the targets', returning the level that reverses it.
    Level apply(const Level& level);
    // Takes the last level of `from` back onto the targets and keeps its reverse in `to`.
    bool step(std::deque<Level>& from, std::deque<Level>& to, bool redo);
    void enforceLimits();
    void changed();

    Limits limits_;
    std::vector<Tracked> tracked_;
    std::deque<Level> undo_, redo_;  // back: the next to undo / redo
    std::function<void()> onChange_;
};

}  // namespace engine
