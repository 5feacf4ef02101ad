// The guided-drawing picture list and the guided-drawing scene.
#include "content/layouts/LayoutParts.h"
#include "content/layouts/SceneLayouts.h"

namespace content::layouts {
namespace {

// The list's carousel fills the middle (the scene places it inside "Panel_code"); the five sort
// buttons run along the bottom below it.
constexpr double kSortY = 68;
constexpr double kSortPitch = 150;

// The pointing hand taps its origin, (667, 255), from below, so the "finished!" star sits just above
// that point.
constexpr double kConfirmY = 330;

}  // namespace

LayoutEntry followListLayout() {
    LayoutEntry root = screenPanel("Panel_root").texture(ui::kBackgroundList.name);
    // First, so the buttons are drawn over the carousel's outer cards.
    root.add(screenPanel("Panel_code"));
    root.add(imageAt("Image_back", ui::kIconHome, kCornerX, kTopY));
    root.add(buttonAt("Button_gallery", ui::kButtonGallery, kWidth - 95, 665));
    for (int k = 1; k <= ui::kGroupCount; ++k) {
        root.add(imageAt("Image_sort" + std::to_string(k), ui::sortIcon(k, false), kWidth / 2 + kSortPitch * (k - 3),
                         kSortY));
    }
    return sceneRoot(root);
}

LayoutEntry followLayout() {
    // No background: the scene lays a white page under the layout and draws the picture between.
    LayoutEntry root = screenPanel("Panel_root");
    root.add(imageAt("Image_back", ui::kIconList, kCornerX, kTopY));
    root.add(buttonAt("Button_reset", ui::kButtonReset, kCornerX, kSecondY));
    root.add(undoButtons(kUndoY));
    // Shown only when the drawing was opened from the gallery; bottom-left, away from the back arrow.
    root.add(imageAt("Image_delete", ui::kIconDelete, kCornerX, 80).visible(false));
    // Also gallery only: a copy of the character on its stage for the pictures folder.
    root.add(imageAt("Image_export", ui::kIconExport, kCornerX, 200).visible(false));

    LayoutEntry steps = screenPanel("Panel_step_ctl");
    steps.add(buttonAt("Button_last", ui::kButtonLast, kWidth / 2 - 170, 75));
    steps.add(buttonAt("Button_next", ui::kButtonNext, kWidth / 2 + 170, 75));
    root.add(steps);

    // Play mode: the three actions take the place of the pen column, which is gone by then.
    LayoutEntry acts = screenPanel("Panel_acts").visible(false);
    for (int k = 1; k <= 3; ++k) {
        acts.add(buttonAt("Button_" + std::to_string(k), ui::kButtonAct[k - 1], kWidth - 110, 520 - 130 * (k - 1)));
    }
    root.add(acts);

    root.add(imageAt("Image_confirm_over", ui::kButtonDone, kWidth / 2, kConfirmY).visible(false));
    root.add(penPanel());
    return sceneRoot(root);
}

}  // namespace content::layouts
