// UIHoldConfirm: the question, the tick with its filling ring, and the hold.
#include "game/widgets/UIHoldConfirm.h"

#include <algorithm>
#include <cmath>

#include "game/core/QzGlobal.h"
#include "game/core/VkHelper.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"

namespace {

constexpr const char* kConfirm = "ui/btn_confirm.png";
constexpr float kButtonScale = 0.9f;
// Radius of the middle of the band: with a width of 12 it runs from 66 to 78.
constexpr float kRingRadius = 72.0f;
constexpr float kRingWidth = 12.0f;
constexpr int kRingSegments = 48;
constexpr engine::Color4B kRingTrack{215, 205, 190, 255};
constexpr engine::Color4B kRingFill{255, 170, 0, 255};

}  // namespace

// A ring drawn as quads, the filled part clockwise from the top; the rest of it a pale track.
class UIHoldRing : public engine::Node {
public:
    static UIHoldRing* create() { return engine::createAutoreleased<UIHoldRing>(); }
    // Written by UIHoldConfirm during a hold and when it is let go; draw clamps it to 0 ... 1.
    float fill = 0.0f;

    void draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWorld) override {
        // Rounded to whole segments: 0.5 fills 24 of the 48, and the last one fills just before 1,
        // from about 0.99.
        const int filled = static_cast<int>(std::lround(std::clamp(fill, 0.0f, 1.0f) * kRingSegments));
        for (int k = 0; k < kRingSegments; ++k) drawSegment(renderer, nodeToWorld, k, k < filled ? kRingFill : kRingTrack);
    }

private:
    static engine::Vec2 onCircle(float radius, float turn) {
        // Turn 0 gives a quarter circle, the top; turn 0.25 gives angle 0, the right-hand side.
        const float angle = engine::kPi / 2 - turn * 2 * engine::kPi;  // clockwise from the top
        return {radius * std::cos(angle), radius * std::sin(angle)};
    }
    void drawSegment(engine::Renderer& renderer, const engine::AffineTransform& toWorld, int k,
                     engine::Color4B color) const {
        const float from = static_cast<float>(k) / kRingSegments, to = static_cast<float>(k + 1) / kRingSegments;
        const float inner = kRingRadius - kRingWidth / 2, outer = kRingRadius + kRingWidth / 2;
        // The corners go round the quad's outline, not across it. Neighbouring segments compute
        // their shared edge from the same fraction, so the band has no gaps.
        const engine::DrawVertex corners[4] = {{toWorld.apply(onCircle(inner, from)), {}},
                                               {toWorld.apply(onCircle(outer, from)), {}},
                                               {toWorld.apply(onCircle(outer, to)), {}},
                                               {toWorld.apply(onCircle(inner, to)), {}}};
        renderer.drawQuad(nullptr, corners, color, engine::BlendFunc::straight());
    }
};

UIHoldConfirm* UIHoldConfirm::show(engine::Node* parent, const std::string& questionKey,
                                   std::function<void()> onConfirm, std::function<void()> onCancel) {
    UIHoldConfirm* dialog = engine::createAutoreleased<UIHoldConfirm>();
    if (!dialog) return nullptr;
    auto* label = engine::Label::createWithSystemFont(QzGlobal::getInstance()->getString(questionKey), "", 34, {},
                                                      engine::TextHAlign::Center);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setColor({70, 50, 40});
    const engine::Size size = dialog->panel->contentSize();
    label->setPosition(size.width / 2, size.height * 0.72f);
    dialog->panel->addChild(label);
    // The label is already on the panel, so the dialog enters the scene complete. When present
    // refuses, nothing has been added to the parent, neither callback will run, and returning here
    // keeps the question from being spoken.
    if (!dialog->present(parent, std::move(onConfirm), std::move(onCancel))) return nullptr;
    VkHelper::speakText(questionKey);
    return dialog;
}

bool UIHoldConfirm::init() {
    if (!UIDialog::init()) return false;
    const engine::Size size = panel->contentSize();
    // Shared by the tick and the ring so that they stay concentric; it mirrors the cross, which
    // sits at 0.22 of the panel's width and the same height.
    const engine::Vec2 at{size.width * 0.78f, size.height * 0.3f};
    confirmButton = engine::Sprite::create(kConfirm);
    confirmButton->setScale(kButtonScale);
    confirmButton->setPosition(at);
    panel->addChild(confirmButton);
    ring_ = UIHoldRing::create();
    ring_->setPosition(at);
    panel->addChild(ring_);
    scheduleUpdate();
    return true;
}

// UIDialog passes on only touches that began off the cross, so just the tick is tested here. This
// is the one place where a hold starts.
void UIHoldConfirm::onPress(engine::Vec2 world) {
    if (!hits(confirmButton, world)) return;
    holding_ = true;
    confirmButton->setScale(kButtonScale * 0.9f);
}

void UIHoldConfirm::onMove(engine::Vec2 world) {
    // Sliding back onto the tick does not resume the hold; the finger has to be lifted and pressed
    // again.
    if (holding_ && !hits(confirmButton, world)) letGo();
}

// The position is ignored, so a touch cancelled by the system, which UIDialog reports as a release
// at (-1, -1), empties the ring too.
void UIHoldConfirm::onRelease(engine::Vec2) { letGo(); }

// Not held long enough: the ring empties and nothing happens.
void UIHoldConfirm::letGo() {
    holding_ = false;
    held_ = 0.0f;
    ring_->fill = 0.0f;
    confirmButton->setScale(kButtonScale);
}

void UIHoldConfirm::update(float dt) {
    if (!holding_) return;
    // The cap keeps progress() from passing 1: with 0.95 s held, a frame of 0.1 s gives exactly
    // kHoldSeconds, a full ring, and the confirmation below.
    held_ = std::min(kHoldSeconds, held_ + dt);
    ring_->fill = progress();
    if (held_ < kHoldSeconds) return;
    holding_ = false;
    VkHelper::playEffect("music/button.mp3", false);
    // Stays the last statement: finish removes the dialog and holds its own reference only until
    // it returns, so members may be gone afterwards.
    finish(true);
}
