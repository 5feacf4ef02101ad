// The gallery: the carousels in the middle, the three view tabs (the mode characters at half size)
// along the bottom, and the full-screen detail view of one saved picture.
#include "content/layouts/LayoutParts.h"
#include "content/layouts/SceneLayouts.h"

namespace content::layouts {
namespace {

constexpr double kTabY = 90;
constexpr double kTabX[3] = {467, 667, 867};
const char* const kTabSlots[3] = {"Image_follow", "Image_draw", "Image_fill"};

}  // namespace

LayoutEntry galleryLayout() {
    LayoutEntry root = screenPanel("Panel_root").texture(ui::kBackgroundList.name);
    root.add(screenPanel("Panel_code"));
    root.add(imageAt("Image_back", ui::kIconHome, kCornerX, kTopY));
    // The gallery shows the characters at half scale; the placeholders take that size.
    for (int k = 0; k < 3; ++k) {
        root.add(LayoutEntry::widget(kTabSlots[k])
                     .position(kTabX[k], kTabY)
                     .size(ui::kModeCharacterHalfWidth, ui::kModeCharacterHalfHeight));
    }

    // A white page over everything, taking every touch while it is open so the carousel behind
    // stays still; the picture is placed at the centre by the scene, the buttons sit on top of it.
    LayoutEntry detail = screenPanel("Panel_detail").bgColor(0xFFFFFF).touchEnabled(true).visible(false);
    detail.add(LayoutEntry("Sprite", "Sprite_view").position(kWidth / 2, kHeight / 2));
    detail.add(imageAt("Image_view_back", ui::kIconBackArrow, kCornerX, kTopY).touchEnabled(true));
    detail.add(imageAt("Image_delete", ui::kIconDelete, kWidth - kCornerX, kTopY).touchEnabled(true));
    detail.add(imageAt("Image_export", ui::kIconExport, kWidth - kCornerX, kSecondY).touchEnabled(true));
    // Watch the picture being made again; go on drawing it (free drawings only). Shown when they apply.
    detail.add(buttonAt("Button_play", ui::kButtonPlay, kWidth - kCornerX, 95).visible(false));
    detail.add(buttonAt("Button_continue", ui::kButtonContinue, kCornerX, 95).visible(false));
    root.add(detail);
    return sceneRoot(root);
}

}  // namespace content::layouts
