// The free-drawing scene: back and save on the left, the pen column on the right; the canvas lies
// under the layout, so the panel itself is see-through.
#include "layouts/LayoutParts.h"
#include "layouts/SceneLayouts.h"

namespace content::layouts {

LayoutEntry freeDrawingLayout() {
    LayoutEntry root = screenPanel("Panel_root");
    root.add(imageAt("Image_back", ui::kIconHome, kCornerX, kTopY));
    root.add(buttonAt("Button_save", ui::kButtonSave, kCornerX, kSecondY));
    root.add(penPanel());
    return sceneRoot(root);
}

}  // namespace content::layouts
