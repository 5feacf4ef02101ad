// The content update window: the ask dialog (a cloud with a download arrow, yes and no) and, once
// confirmed, the wait view (an hourglass over the progress bar). It is authored in the ask state;
// the update manager switches between the two by showing and hiding the named images.
#include "content/layouts/LayoutParts.h"
#include "content/layouts/SceneLayouts.h"

namespace content::layouts {

LayoutEntry updateWindowLayout() {
    const double cx = kWidth / 2;
    LayoutEntry root = dialogPanel();
    root.add(imageAt("Image_board", ui::kDialogBackground, cx, kHeight / 2));

    // Each message is a picture with its words under it, so hiding the picture hides both.
    const double tipY = 480;
    root.add(imageAt("Image_tipask", ui::kIconTipAsk, cx, tipY)
                 .add(caption("Text_ask", "New pictures! Get them now?", ui::kIconTipAsk.width / 2.0, -38)));
    root.add(imageAt("Image_tipwait", ui::kIconTipWait, cx, tipY)
                 .visible(false)
                 .add(caption("Text_wait", "Please wait...", ui::kIconTipWait.width / 2.0, -38)));

    // The bar lies on its track, so the two show and hide together.
    root.add(imageAt("Image_loadbg", ui::kLoadingBarBackground, cx, kDialogButtonY)
                 .visible(false)
                 .add(LayoutEntry::loadingBar("LoadingBar_1", ui::kLoadingBar.name)
                          .position(ui::kLoadingBarBackground.width / 2.0, ui::kLoadingBarBackground.height / 2.0)
                          .percent(0)));
    root.add(imageAt("Image_cancel", ui::kButtonCancel, cx - 150, kDialogButtonY));
    root.add(imageAt("Image_confirm", ui::kButtonConfirm, cx + 150, kDialogButtonY));
    return sceneRoot(root);
}

}  // namespace content::layouts
