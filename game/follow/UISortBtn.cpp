// UISortBtn: the sort buttons' pictures and their elastic highlight.
#include "game/follow/UISortBtn.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/ui/ImageView.h"
#include "game/widgets/SpriteButton.h"

namespace {

// The highlight is an absolute scale, so the row rests at scale 1.
constexpr float kRestScale = 1.0f;
constexpr float kHighlightScale = 1.1f;
constexpr float kHighlightSeconds = 1.1f;
constexpr float kHighlightPeriod = 0.2f;

std::string sortIcon(int k, bool highlighted) {
    return "ui/icon_sort" + std::to_string(k) + (highlighted ? "_2.png" : "_1.png");
}

}  // namespace

void UISortBtn::init(engine::Widget* root) {
    rootPanel = root;
    for (int k = 1; k <= kCount; ++k) {
        engine::Widget* image = engine::findWidgetByName(root, "Image_sort" + std::to_string(k));
        SpriteButton* button = new SpriteButton(image, [this, k] { onClickBtn(k, false); });
        // The row marks the choice by its highlight, not by a press.
        button->pressScale = 1.0f;
        buttons[k - 1] = button;
    }
}

void UISortBtn::onClickBtn(int number, bool silent) {
    for (int k = 1; k <= kCount; ++k) {
        SpriteButton* button = buttons[k - 1];
        auto* image = static_cast<engine::ImageView*>(button->widget);
        // A press takes the image's scale as the button's base, which is the highlight size (or a
        // point of its elastic swing) when the highlighted button is tapped again; without this
        // that button would stay enlarged once another is chosen.
        button->baseScale = kRestScale;
        if (k == number) {
            image->loadTexture(sortIcon(k, true));
            image->runAction(engine::EaseElasticOut::create(
                engine::ScaleTo::create(kHighlightSeconds, kHighlightScale), kHighlightPeriod));
        } else {
            image->loadTexture(sortIcon(k, false));
            button->reset();
        }
    }
    if (onSort && !silent) onSort(number);
}
