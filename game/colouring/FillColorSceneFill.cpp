// FillColorScene: building the picture from its configuration and sprite sheet, the region masks,
// and the tap that fills a region.
//
// A mask is the region sprite drawn alone into a render texture of its own size and read back into
// an image, so the tap test uses exactly the pixels the sprite shows, turned frames and
// anti-aliased edges included. The masks are read once, 0.1 s after set-up; taps wait for them.
#include <algorithm>
#include <cstdlib>

#include "game/colouring/FillColorScene.h"
#include "game/colouring/FillPicture.h"
#include "game/colouring/UIFillSelect.h"
#include "game/core/JavaApi.h"
#include "game/core/QzMath.h"
#include "game/core/VkHelper.h"
#include "engine/scene/Director.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"

namespace {

constexpr float kMaskDelay = 0.1f;

}  // namespace

engine::Vec2 FillColorScene::regionPosition(const std::string& name) const {
    return FillPicture::regionPosition(cfg, outline, name);
}

void FillColorScene::initFill() {
    loadSave();
    loadStrokeLog();
    FillPicture built = FillPicture::build(picture, cfg, colors);
    outline = built.outline;
    regionSprites = built.regions;

    for (const auto& [name, sprite] : regionSprites) {
        // Drawn where the texture's centre is, then put back at once: the canvas takes the
        // sprite's own transform, and the picture must not show it out of place meanwhile.
        const int width = static_cast<int>(sprite->contentSize().width);
        const int height = static_cast<int>(sprite->contentSize().height);
        if (engine::RenderTexture* texture = engine::RenderTexture::create(width, height)) {
            regionTextures[name] = texture;
            sprite->setPosition(width / 2.0f, height / 2.0f);
            texture->begin();
            texture->visitNode(sprite);
            texture->end();
        }
        sprite->setPosition(regionPosition(name));
    }
    VkHelper::delayCall(this, kMaskDelay, [this] { initFill2(); });
}

void FillColorScene::initFill2() {
    for (auto& entry : regionTextures) {
        regionImages[entry.first] = entry.second->newImage(true);
    }
    regionTextures.clear();
    ready = true;
}

void FillColorScene::checkFill(engine::Vec2 point) {
    // The same for every region: worked out once per tap rather than once per region.
    const engine::AffineTransform pictureToWorld = picture->nodeToWorldTransform();
    // From the top of the stack down, leaving out the outline (the last piece).
    for (int k = static_cast<int>(cfg.pieceNames.size()) - 2; k >= 0; --k) {
        const std::string& name = cfg.pieceNames[k];
        const auto sprite = regionSprites.find(name);
        const auto mask = regionImages.find(name);
        if (sprite == regionSprites.end() || mask == regionImages.end()) continue;

        const engine::Size content = sprite->second->contentSize();
        const engine::Size size{content.width * zoom, content.height * zoom};
        const engine::Vec2 centre = pictureToWorld.apply(sprite->second->position());
        const engine::Vec2 origin{centre.x - size.width * 0.5f, centre.y - size.height * 0.5f};
        if (!engine::Rect(origin, size).containsPoint(point)) continue;

        const engine::Vec2 local{(point.x - origin.x) / zoom, (point.y - origin.y) / zoom};
        if (getColorWrap(mask->second, local).a == 0) continue;

        const int region = getKeyIndex(name);
        if (region < 1 || region > static_cast<int>(colors.size())) continue;
        const engine::Color3B before = colors[region - 1], after = fillColor;
        setRegionColour(region, after);
        // Filling a region with the colour it has changes nothing to take back.
        if (before != after) {
            const double now = engine::Director::instance().elapsedSeconds();
            history.commit([this, region, before, after](bool redo) {
                setRegionColour(region, redo ? after : before);
                redo ? strokeLog.redo() : strokeLog.undo();
            });
            StrokeLogEdit fill;
            fill.kind = StrokeLogEdit::Kind::Fill;
            fill.pauseMs = static_cast<std::uint32_t>(std::clamp(now - lastEditEnd_, 0.0, 60.0) * 1000.0 + 0.5);
            fill.region = region;
            fill.colour = after;
            strokeLog.record(std::move(fill));
            lastEditEnd_ = now;
        }
        checkFillAll();
        if (fillPanel->autoRandom) fillPanel->randomColor();
        return;
    }
}

void FillColorScene::setRegionColour(int region, engine::Color3B colour) {
    const auto sprite = regionSprites.find(pictureName + "_" + std::to_string(region));
    if (sprite != regionSprites.end()) sprite->second->setColor(colour);
    colors[region - 1] = colour;
}

engine::Color4B FillColorScene::getColorWrap(engine::Image* image, engine::Vec2 point) {
    return getColor(image, {point.x, image->height() - point.y - 1});
}

engine::Color4B FillColorScene::getColor(engine::Image* image, engine::Vec2 point) {
    // The tap test includes the box's far edges, so a point may land one past the last column or
    // one above the first row: that is outside the shape.
    const int column = static_cast<int>(point.x);
    const int row = static_cast<int>(point.y);
    if (column < 0 || row < 0 || column >= image->width() || row >= image->height()) return {0, 0, 0, 0};
    const std::uint8_t* pixel = image->data() + (column + static_cast<std::size_t>(image->width()) * row) * 4;
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

int FillColorScene::getKeyIndex(const std::string& name) {
    const std::vector<std::string> parts = QzMath::split(name.c_str(), "_");
    return parts.empty() ? 0 : std::atoi(parts.back().c_str());
}

void FillColorScene::checkFillAll() {
    if (completed) return;
    const bool anyWhite = std::any_of(colors.begin(), colors.end(),
                                      [](engine::Color3B c) { return c == engine::Color3B::white(); });
    if (anyWhite) return;
    completed = true;
    VkHelper::addTextTip("fillall", nullptr);
    JavaApi::JavaInterface("level", levelName(), "2");
    JavaApi::JavaInterface("ad", "1", "0");
}
