// Pieces every scene layout shares: the root with its full-screen "Panel_root", pictures placed by
// their centre, and the pen column of the two drawing scenes. Positions are design points on the
// 1334 x 750 canvas, y up.
#pragma once

#include <string>

#include "content/common/LayoutWriter.h"
#include "content/home/UiImages.h"

namespace content::layouts {

constexpr double kWidth = 1334;
constexpr double kHeight = 750;

// Where the round corner buttons sit: the back arrow top-left, a second button below it.
constexpr double kCornerX = 80;
constexpr double kTopY = 670;
constexpr double kSecondY = 545;

// Where undo sits in the left column of the drawing scenes, redo below it.
constexpr double kUndoY = 420;
constexpr double kRedoGap = 112;

// "Panel_history": the buttons "Button_undo" and "Button_redo" in the left column, undo at `undoY`.
LayoutEntry undoButtons(double undoY);

// The layout root "Scene" holding `panelRoot`.
LayoutEntry sceneRoot(const LayoutEntry& panelRoot);

// A full-screen panel at the scene origin (the scenes hit-test some of its children in scene
// coordinates, so it is never moved or scaled).
LayoutEntry screenPanel(const std::string& name);

// An image view / button showing `picture` (or the picture file `file`), centred on (x, y).
LayoutEntry imageAt(const std::string& name, const std::string& file, double x, double y);
LayoutEntry imageAt(const std::string& name, const ui::Picture& picture, double x, double y);
LayoutEntry buttonAt(const std::string& name, const ui::Picture& picture, double x, double y);

// A picture in two layers: `body` shown as it is and, as its child "Image_color", `paint` (drawn
// white) tinted with `colour`, which the game reads back as the widget's colour. Both are stretched
// to width x height and centred on (x, y).
LayoutEntry tintedAt(const std::string& name, const ui::Picture& body, const ui::Picture& paint, unsigned colour,
                     double x, double y, double width, double height);

// A soft cream tray from x = `left` to the right edge, so a column of pens or pots reads as one
// group over a drawing.
LayoutEntry trayPanel(double left);

// "Panel_pen": the column of ten pens "Image_pen1" ... "Image_pen10" and the eraser "Image_erase"
// at the right edge, as the free-drawing and guided-drawing scenes share it.
LayoutEntry penPanel();

// The yes / no buttons of a dialog, inside the bottom of its board.
constexpr double kDialogButtonY = 272;

// A dimmed full-screen "Panel_root" that takes every touch, so nothing behind a dialog reacts.
LayoutEntry dialogPanel();

// Text in the default font, sized for reading aloud to a child.
LayoutEntry caption(const std::string& name, const std::string& text, double x, double y);

}  // namespace content::layouts
