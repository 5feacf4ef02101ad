// The home screen and its exit dialog.
#include "content/layouts/LayoutParts.h"
#include "content/layouts/SceneLayouts.h"

namespace content::layouts {
namespace {

// The three mode characters stand in a row across the middle; the placeholders have the
// characters' size so the layout shows the area each one takes.
constexpr double kCharacterY = 320;
constexpr double kCharacterX[3] = {290, 667, 1044};
const char* const kCharacterSlots[3] = {"Image_follow", "Image_draw", "Image_fill"};

// The peeking animals stand on a screen edge (the home scene turns them to look in): two from the
// left edge, one from the right, clear of the buttons.
struct Peek {
    double x, y;
};
constexpr Peek kPeeks[3] = {{0, 120}, {0, 560}, {kWidth, 200}};

}  // namespace

LayoutEntry homeLayout() {
    LayoutEntry root = screenPanel("Panel_root").texture(ui::kBackgroundHome.name);
    root.add(imageAt("Image_title", ui::kTitle, kWidth / 2, 645));
    for (int k = 0; k < 3; ++k) {
        root.add(LayoutEntry::widget(kCharacterSlots[k])
                     .position(kCharacterX[k], kCharacterY)
                     .size(2 * ui::kModeCharacterHalfWidth, 2 * ui::kModeCharacterHalfHeight));
    }
    for (int k = 0; k < 3; ++k) {
        root.add(LayoutEntry::widget("Image_makeup" + std::to_string(k + 1)).position(kPeeks[k].x, kPeeks[k].y));
    }
    root.add(buttonAt("Button_gallery", ui::kButtonGallery, kWidth / 2, 85));
    root.add(imageAt("Image_sound", ui::kIconSound, kWidth - kCornerX, kTopY));
    return sceneRoot(root);
}

LayoutEntry exitDialogLayout() {
    const double cx = kWidth / 2;
    LayoutEntry root = dialogPanel();
    root.add(imageAt("Image_board", ui::kDialogBackground, cx, kHeight / 2));
    root.add(imageAt("Image_exit", ui::kIconExit, cx, 485));
    root.add(caption("Text_ask", "Leave the game?", cx, 368));
    // Staying is on the left, leaving on the right, far enough apart for a small finger.
    root.add(imageAt("Image_cancel", ui::kButtonCancel, cx - 150, kDialogButtonY));
    root.add(imageAt("Image_ok", ui::kButtonConfirm, cx + 150, kDialogButtonY));
    return sceneRoot(root);
}

}  // namespace content::layouts
