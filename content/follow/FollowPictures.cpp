// The guided-drawing generator: every picture's files, the catalogue, the shipped unlock flags of
// the free pictures and the promotion picture the catalogue lists.
#include "content/ContentVersions.h"
#include "content/Generators.h"
#include "content/common/Pack.h"
#include "engine/update/UpdateManifest.h"
#include "content/follow/Catalogue.h"
#include "content/follow/PictureWriter.h"
#include "content/follow/Promotion.h"

namespace content {
namespace follow {

// Gathers the picture descriptions and writes everything made from them. The numbers given here
// are lasting identities: they name the unlock flags and fix each picture's place in the
// catalogue. Picture 11 joins only from kBusUpdateVersion on, and below that the number stays
// unused, so 12 to 31 never shift and the catalogue fills the gap with a reserved entry. Each
// picture is written before the catalogue, which throws if two share a number, so a new picture
// needs an unused one.
std::vector<PictureDesc> allPictures(const std::string& contentVersion) {
    std::vector<PictureDesc> pictures = {makeCat(1),   makeDog(2),       makeFish(3), makeDuck(4),
                                         makeSnail(5), makeButterfly(6), makeBear(7), makeBird(8),
                                         makeCar(9),   makeBunny(10)};
    if (engine::compareVersions(contentVersion, kBusUpdateVersion) >= 0) pictures.push_back(makeBus(11));
    for (const PictureDesc& p : {makeHamster(12), makeParrot(13), makeCrab(14), makeWhale(15), makeSunflower(16),
                                 makeStrawberry(17), makeFox(18), makeOwl(19), makeTractor(20), makeSailboat(21),
                                 makeTurtle(22), makeUnicorn(23), makeOctopus(24), makeSubmarine(25), makeCupcake(26),
                                 makeMushroomHouse(27), makeDragon(28), makeRocket(29), makeHelicopter(30),
                                 makeIceCreamVan(31)})
        pictures.push_back(p);
    return pictures;
}

}  // namespace follow

void generateFollowPictures(Pack& pack) {
    const std::vector<follow::PictureDesc> pictures = follow::allPictures(pack.contentVersion());
    for (const follow::PictureDesc& p : pictures) {
        follow::writePicture(pack, p);
        if (p.free) pack.setUnlockFlag("sp" + std::to_string(p.id), 1);
    }
    follow::writeCatalogue(pack, pictures);
    follow::writePromotionImage(pack);
}

}  // namespace content
