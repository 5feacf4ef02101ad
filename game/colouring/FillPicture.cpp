// FillPicture: the outline and the region sprites of one colouring picture.
#include "game/colouring/FillPicture.h"

#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrameCache.h"

namespace {

// Above every region, whatever its position in the configuration.
constexpr int kOutlineZ = 300;

}  // namespace

// Regions are siblings of the outline, not its children, so the configured offset is added to the
// outline's own position. Moving the outline after build leaves the regions where they were.
engine::Vec2 FillPicture::regionPosition(const FillCfg& cfg, const engine::Sprite* outline, const std::string& name) {
    return outline->position() + cfg.getPicPos(name);
}

FillPicture FillPicture::build(engine::Node* container, const FillCfg& cfg, const std::vector<engine::Color3B>& colours) {
    FillPicture picture;
    const std::string name = "frame" + std::to_string(cfg.frameNo);
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile("gaming/" + name + "_list.plist");
    picture.outline = engine::Sprite::create("gaming/" + name + ".png");
    // The container is still untouched here, and the null outline is what FillReplay::valid
    // reports as a failed build.
    if (!picture.outline) return picture;
    container->addChild(picture.outline, kOutlineZ);
    picture.outline->setAnchorPoint({0.5f, 0.5f});

    // The list counts one entry more than there are regions: 13 names give regions 1 to 12. The
    // cast comes before the subtraction, so an empty list gives -1 and the loop does not run.
    const int regionCount = static_cast<int>(cfg.pieceNames.size()) - 1;
    for (int i = 1; i <= regionCount; ++i) {
        const std::string region = name + "_" + std::to_string(i);
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(region + ".png");
        // A region without a sprite frame gets no map entry, and the later regions keep their
        // numbers and colours.
        if (!sprite) continue;
        picture.regions[region] = sprite;
        sprite->setAnchorPoint({0.5f, 0.5f});
        const auto found = cfg.pieceIndex.find(region);
        sprite->setColor(i <= static_cast<int>(colours.size()) ? colours[i - 1] : engine::Color3B::white());
        sprite->setPosition(regionPosition(cfg, picture.outline, region));
        container->addChild(sprite, found != cfg.pieceIndex.end() ? found->second : i);
    }
    return picture;
}
