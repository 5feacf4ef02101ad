// UIUndoButtons: the undo and redo buttons of a drawing scene ("Button_undo", "Button_redo" under
// the scene's root widget), bound to the scene's canvas history. Each is dimmed while there is
// nothing to undo or redo; both may be pressed again at once, so a child can take back several
// strokes in a row.
#pragma once

#include <functional>

namespace engine {
class CanvasHistory;
class Widget;
}  // namespace engine

class UIUndoButtons {
public:
    // `beforeChange` runs before each undo or redo (a scene ends a stroke in progress there).
    UIUndoButtons(engine::Widget* root, engine::CanvasHistory& history, std::function<void()> beforeChange = {});
    // Brightens or dims the two buttons after the history changed.
    void refresh();

    engine::Widget* undoButton = nullptr;
    engine::Widget* redoButton = nullptr;

private:
    engine::CanvasHistory& history_;
};
