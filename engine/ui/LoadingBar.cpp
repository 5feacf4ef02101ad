// LoadingBar: cutting the shown part out of the picture's texture rectangle.
#include "engine/ui/LoadingBar.h"

#include <algorithm>

#include "engine/nodes/Sprite.h"

namespace engine {

// Shows a share of a picture by drawing one inner sprite whose texture rectangle is cut anew in
// each draw. loadTexture makes that sprite from the frame, setPercent only stores the share, and
// draw works out cut, scale and position from the current state, so setters may come in any order.
LoadingBar::LoadingBar() = default;
LoadingBar::~LoadingBar() = default;

LoadingBar* LoadingBar::create() { return createAutoreleased<LoadingBar>(); }

LoadingBar* LoadingBar::create(const std::string& image, TextureSource source, float percent) {
    LoadingBar* bar = create();
    bar->loadTexture(image, source);
    bar->setPercent(percent);
    return bar;
}

void LoadingBar::loadTexture(const std::string& image, TextureSource source) {
    image_.load(image, source);
    part_.reset();
    if (SpriteFrame* frame = image_.frame()) {
        part_ = Sprite::createWithTexture(frame->texture(), frame->rect(), frame->isRotated());
        // With the anchor at the corner, the position set in draw is the left edge of the shown
        // part.
        part_->setAnchorPoint({0.0f, 0.0f});
    }
    if (isSizeFromContent()) fitToContent();
}

void LoadingBar::fitToContent() {
    if (!image_.empty()) setContentSize(image_.size());
}

void LoadingBar::setPercent(float percent) { percent_ = std::clamp(percent, 0.0f, 100.0f); }

void LoadingBar::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    SpriteFrame* frame = image_.frame();
    const Size size = contentSize();
    if (!frame || !part_ || percent_ <= 0.0f || size.width <= 0.0f || size.height <= 0.0f) return;
    const Rect& whole = frame->rect();
    if (whole.size.width <= 0.0f || whole.size.height <= 0.0f) return;

    // A frame stored turned clockwise runs the picture's x down the stored rows, so the cut moves
    // along y in the sheet.
    const float shown = whole.size.width * percent_ / 100.0f;
    // At 25 percent of a 200 wide picture 50 are shown, and right to left skips the first 150.
    const float skipped = direction_ == Direction::LeftToRight ? 0.0f : whole.size.width - shown;
    Rect part = whole;
    part.size.width = shown;
    if (frame->isRotated()) {
        part.origin.y += skipped;
    } else {
        part.origin.x += skipped;
    }
    part_->setTextureRect(part, frame->isRotated());

    // Scaled by the whole picture, not the part: on a 400 wide bar the factor is 2, so that part
    // starts at 300 and ends at 400.
    const float scaleX = size.width / whole.size.width;
    part_->setScale(scaleX, size.height / whole.size.height);
    part_->setPosition(skipped * scaleX, 0.0f);
    part_->setColor(lookColor());
    part_->setOpacity(displayedOpacity());
    part_->visit(renderer, nodeToWorld);
}

}  // namespace engine
