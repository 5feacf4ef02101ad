// The layouts generator: writes every scene and dialog layout at the top of the pack, where the
// scenes load them by their ".csb" names.
#include "content/Generators.h"
#include "content/common/LayoutWriter.h"
#include "content/layouts/SceneLayouts.h"

namespace content {

void generateLayouts(Pack& pack) {
    using namespace layouts;
    writeLayout(pack, "select_scene.csb", homeLayout());
    writeLayout(pack, "close_dlg.csb", exitDialogLayout());
    writeLayout(pack, "follow_select_scene.csb", followListLayout());
    writeLayout(pack, "follow_scene.csb", followLayout());
    writeLayout(pack, "fill_select_scene.csb", colouringListLayout());
    writeLayout(pack, "fillcolor_scene.csb", colouringLayout());
    writeLayout(pack, "draw_scene.csb", freeDrawingLayout());
    writeLayout(pack, "gallery_scene.csb", galleryLayout());
    writeLayout(pack, "update_window.csb", updateWindowLayout());
}

}  // namespace content
