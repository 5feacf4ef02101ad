// Every scene and dialog layout of the game, one builder each; Layouts.cpp writes them into the
// pack under the names the scenes load.
#pragma once

#include "content/common/LayoutWriter.h"

namespace content::layouts {

LayoutEntry homeLayout();                // "select_scene.csb"
LayoutEntry exitDialogLayout();          // "close_dlg.csb"
LayoutEntry followListLayout();          // "follow_select_scene.csb"
LayoutEntry followLayout();              // "follow_scene.csb"
LayoutEntry colouringListLayout();       // "fill_select_scene.csb"
LayoutEntry colouringLayout();           // "fillcolor_scene.csb"
LayoutEntry freeDrawingLayout();         // "draw_scene.csb"
LayoutEntry galleryLayout();             // "gallery_scene.csb"
LayoutEntry updateWindowLayout();        // "update_window.csb"

}  // namespace content::layouts
