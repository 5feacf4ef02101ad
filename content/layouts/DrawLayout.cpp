// The free-drawing scene: back, save, undo, redo and a fresh page on the left, the pen column on the right; the canvas lies
// under the layout, so the panel itself is see-through.
#include "content/layouts/LayoutParts.h"
#include "content/layouts/SceneLayouts.h"

namespace content::layouts {

LayoutEntry freeDrawingLayout() {
    LayoutEntry root = screenPanel("Panel_root");
    root.add(imageAt("Image_back", ui::kIconHome, kCornerX, kTopY));
    root.add(buttonAt("Button_save", ui::kButtonSave, kCornerX, kSecondY));
    root.add(undoButtons(kUndoY));
    // Apart from the others at the bottom, so that it is not pressed on the way to undo.
    root.add(buttonAt("Button_newpage", ui::kButtonNewPage, kCornerX, 95));
    root.add(penPanel());
    return sceneRoot(root);
}

}  // namespace content::layouts
