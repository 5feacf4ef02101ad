// The home generator: the shared interface pictures, the home screen's skeletons, the pointing hand
// and the "finished!" particles.
#include "content/Generators.h"
#include "content/common/Canvas.h"
#include "content/common/Pack.h"
#include "content/home/HomeParts.h"

namespace content {

namespace home {
void writePicture(Pack& pack, const ui::Picture& picture, const std::function<void(cairo_t*)>& paint) {
    Canvas canvas(picture.width, picture.height);
    paint(canvas.cr());
    pack.writePng(picture.name, canvas.surface());
}
}  // namespace home

void generateHome(Pack& pack) {
    home::writeButtons(pack);
    home::writeCards(pack);
    home::writePanels(pack);
    home::writePensAndStamps(pack);
    home::writeModeCharacters(pack);
    home::writePeekingAnimals(pack);
    home::writeHand(pack);
    home::writeParticles(pack);
}

}  // namespace content
