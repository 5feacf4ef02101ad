// UIUndoButtons: two pressable buttons and their dimming.
#include "game/widgets/UIUndoButtons.h"

#include "engine/render/CanvasHistory.h"
#include "engine/ui/Widget.h"
#include "game/widgets/SpriteButton.h"

// Finds the two buttons, routes their presses through beforeChange into the shared history, and
// lets the history's change callback redo the dimming. The press and change callbacks hold `this`,
// so the object must stay at its address while either can still run.
UIUndoButtons::UIUndoButtons(engine::Widget* root, engine::CanvasHistory& history, std::function<void()> beforeChange)
    : history_(history) {
    undoButton = engine::findWidgetByName(root, "Button_undo");
    redoButton = engine::findWidgetByName(root, "Button_redo");
    auto bind = [&](engine::Widget* widget, bool undo) {
        if (!widget) return;
        SpriteButton* button = new SpriteButton(widget, [this, undo, beforeChange] {
            if (beforeChange) beforeChange();
            undo ? history_.undo() : history_.redo();
        });
        button->repeatable = true;
    };
    bind(undoButton, true);
    bind(redoButton, false);
    history_.setOnChange([this] { refresh(); });
    // Dims to match the history as it stands now, before any change is reported.
    refresh();
}

void UIUndoButtons::refresh() {
    if (undoButton) undoButton->setBright(history_.canUndo());
    if (redoButton) redoButton->setBright(history_.canRedo());
}
