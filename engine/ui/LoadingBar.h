// LoadingBar: a widget that shows a horizontal part of its picture, percent / 100 of its width,
// growing from the left edge (left to right) or from the right edge (right to left).
//
// The part is cut from the picture's texture rectangle, so the picture itself is never squeezed;
// when the bar's size differs from the picture's, the picture is stretched over the whole bar
// first. Cap insets are not used: a bar draws its picture plainly. A trimmed sprite frame is drawn
// as its stored rectangle over the whole bar.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace engine {

class Sprite;

class LoadingBar : public Widget {
public:
    enum class Direction { LeftToRight, RightToLeft };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& image, TextureSource source = TextureSource::File,
                              float percent = 0.0f);

    void loadTexture(const std::string& image, TextureSource source = TextureSource::File);
    const std::string& imageName() const { return image_.name(); }

    // Clamped to 0 … 100.
    void setPercent(float percent);
    float percent() const { return percent_; }
    void setDirection(Direction direction) { direction_ = direction; }
    Direction direction() const { return direction_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    LoadingBar();

protected:
    ~LoadingBar() override;
    void fitToContent() override;

private:
    WidgetImage image_;
    RefPtr<Sprite> part_;
    float percent_ = 0.0f;
    Direction direction_ = Direction::LeftToRight;
};

}  // namespace engine
