// The shared layout pieces; the pen column's geometry lives here because two scenes show it.
#include "content/layouts/LayoutParts.h"

#include "content/layouts/Palette.h"

namespace content::layouts {
namespace {

// Ten pens and the eraser share one column (the pen panel puts every pen back at the column's x),
// so the column's pitch is what the screen height allows: 67 points for eleven items. The pictures
// are stretched a little, to 188 x 66, to make each pen as large a target as fits.
constexpr double kPenX = 1234;
constexpr double kPenTopY = 712;
constexpr double kPenPitch = 67;
constexpr double kPenWidth = 188;
constexpr double kPenHeight = 66;
constexpr double kTrayLeft = 1118;

}  // namespace

LayoutEntry sceneRoot(const LayoutEntry& panelRoot) {
    return LayoutEntry::node("Scene").size(kWidth, kHeight).add(panelRoot);
}

LayoutEntry screenPanel(const std::string& name) {
    return LayoutEntry::panel(name).size(kWidth, kHeight);
}

LayoutEntry imageAt(const std::string& name, const std::string& file, double x, double y) {
    return LayoutEntry::image(name, file).position(x, y);
}

LayoutEntry imageAt(const std::string& name, const ui::Picture& picture, double x, double y) {
    return imageAt(name, std::string(picture.name), x, y);
}

LayoutEntry buttonAt(const std::string& name, const ui::Picture& picture, double x, double y) {
    return LayoutEntry::button(name, picture.name).position(x, y);
}

LayoutEntry tintedAt(const std::string& name, const ui::Picture& body, const ui::Picture& paint, unsigned colour,
                     double x, double y, double width, double height) {
    LayoutEntry paintLayer =
        LayoutEntry::image("Image_color", paint.name).size(width, height).position(width / 2, height / 2).color(colour);
    return LayoutEntry::image(name, body.name).size(width, height).position(x, y).add(paintLayer);
}

LayoutEntry trayPanel(double left) {
    return LayoutEntry::panel("Panel_tray").position(left, 0).size(kWidth - left, kHeight).bgColor(0xFFF4DC, 230);
}

LayoutEntry undoButtons(double undoY) {
    LayoutEntry panel = screenPanel("Panel_history");
    panel.add(buttonAt("Button_undo", ui::kButtonUndo, kCornerX, undoY));
    panel.add(buttonAt("Button_redo", ui::kButtonRedo, kCornerX, undoY - kRedoGap));
    return panel;
}

LayoutEntry penPanel() {
    LayoutEntry panel = screenPanel("Panel_pen");
    panel.add(trayPanel(kTrayLeft));
    for (int k = 1; k <= 10; ++k) {
        panel.add(tintedAt("Image_pen" + std::to_string(k), ui::kPen, ui::kPenColour, kPenColours[k - 1], kPenX,
                           kPenTopY - kPenPitch * (k - 1), kPenWidth, kPenHeight));
    }
    // The eraser closes the column and is clicked, not hit-tested like the pens.
    panel.add(imageAt("Image_erase", ui::kIconErase, kPenX, kPenTopY - kPenPitch * 10)
                  .size(kPenWidth, kPenHeight)
                  .touchEnabled(true));
    return panel;
}

LayoutEntry dialogPanel() {
    return screenPanel("Panel_root").bgColor(0x000000, 140).touchEnabled(true);
}

LayoutEntry caption(const std::string& name, const std::string& text, double x, double y) {
    return LayoutEntry::text(name, text, 34).textColor(0x4A3A2A).position(x, y);
}

}  // namespace content::layouts
