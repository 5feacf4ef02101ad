// The colouring picture list and the colouring scene with its twelve paint pots.
#include "content/layouts/LayoutParts.h"
#include "content/layouts/Palette.h"
#include "content/layouts/SceneLayouts.h"

namespace content::layouts {
namespace {

// The colouring scene keeps the right 120 points of the screen free of the picture; the paint pots
// stand there in two columns of six, a finger's width apart.
constexpr double kSwatchX[2] = {1172, 1276};
constexpr double kSwatchTopY = 640;
constexpr double kSwatchPitch = 104;
constexpr double kTrayLeft = 1114;

}  // namespace

LayoutEntry colouringListLayout() {
    LayoutEntry root = screenPanel("Panel_root").texture(ui::kBackgroundList.name);
    root.add(screenPanel("Panel_code"));
    root.add(imageAt("Image_back", ui::kIconHome, kCornerX, kTopY));
    root.add(buttonAt("Button_gallery", ui::kButtonGallery, kWidth - 95, 665));
    return sceneRoot(root);
}

LayoutEntry colouringLayout() {
    // No background: the scene lays a white page under the layout.
    LayoutEntry root = screenPanel("Panel_root");
    // The picture goes in here; first, so every button stays in front of a zoomed picture.
    root.add(screenPanel("Panel_code"));
    root.add(imageAt("Image_back", ui::kIconList, kCornerX, kTopY));
    root.add(imageAt("Image_save", ui::kButtonSave, kCornerX, kSecondY));
    // Between save and the zoom buttons, clear of both.
    root.add(undoButtons(428));
    root.add(imageAt("Image_bigger", ui::kButtonBigger, kCornerX, 205));
    root.add(imageAt("Image_smaller", ui::kButtonSmaller, kCornerX, 85));

    // The pots are hit-tested in scene coordinates, so their panel stays at the scene origin.
    LayoutEntry pots = screenPanel("Panel_fill");
    pots.add(trayPanel(kTrayLeft));
    for (int k = 0; k < 12; ++k) {
        pots.add(tintedAt("Image_pen" + std::to_string(k + 1), ui::kSwatch, ui::kSwatchColour, kSwatchColours[k],
                          kSwatchX[k % 2], kSwatchTopY - kSwatchPitch * (k / 2), ui::kSwatch.width,
                          ui::kSwatch.height));
    }
    root.add(pots);
    return sceneRoot(root);
}

}  // namespace content::layouts
