// The colouring pictures: every picture's outline, region sheet and configuration, the colouring
// catalogue "data/frame.json" (scrambled; "order" and "tip" per picture) and the "fr" + n unlock
// flags of the pictures that are free from the start.
#include <string>
#include <vector>

#include "content/Generators.h"
#include "content/colouring/ColouringPicture.h"
#include "content/common/JsonText.h"
#include "content/common/Pack.h"

namespace content {

void generateColouring(Pack& pack) {
    // Catalogue order: picture n is element n - 1. The list shows them by "order" instead, so the
    // free pictures come first.
    const std::vector<ColouringPicture> pictures = {housePicture(),    carPicture(),    butterflyPicture(),
                                                    flowerPicture(),   rocketPicture(), catPicture(),
                                                    iceCreamPicture(), fishPicture(),   treePicture(),
                                                    // added later: appended, so the numbers above keep their saves
                                                    owlPicture(),
                                                    turtlePicture(),
                                                    snailPicture(),
                                                    elephantPicture(),
                                                    penguinPicture(),
                                                    ladybirdPicture(),
                                                    lionPicture(),
                                                    trainPicture(),
                                                    sailboatPicture(),
                                                    balloonPicture(),
                                                    tractorPicture(),
                                                    planePicture(),
                                                    cupcakePicture(),
                                                    pizzaPicture(),
                                                    fruitBowlPicture(),
                                                    cakePicture(),
                                                    cactusPicture(),
                                                    castlePicture(),
                                                    dragonPicture(),
                                                    unicornPicture(),
                                                    mushroomHousePicture()};
    JsonArray anims;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const ColouringPicture& picture = pictures[i];
        writeColouringPicture(pack, number, picture);
        anims.add(JsonObject().set("order", picture.order).set("tip", picture.tip));
        if (picture.free) pack.setUnlockFlag("fr" + std::to_string(number), 1);
    }
    pack.writeScrambledJson("data/frame.json", JsonObject().set("anims", anims).text());
}

}  // namespace content
