// FreeStrokes: the pen's smoothed segments and the eraser's stamps.
#include "game/freedraw/FreeStrokes.h"

#include <algorithm>

#include "game/core/QzMath.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"

namespace FreeStrokes {
namespace {

constexpr const char* kNib = "ui/spr_nib.png";
constexpr const char* kEraserStamp = "spine_skin/a1.png";
constexpr float kEraserScale = 1.3f;
constexpr float kDabSpacing = 5.0f;
constexpr int kMinDabs = 5;
constexpr int kMaxDabs = 100;

// The division is cut to a whole number before clamping: a chord of 42 points gives 8 dabs, one of
// 12 gives 2, raised to 5, and anything from 500 up stays at 100.
int dabCount(float chord) { return std::clamp(static_cast<int>(chord / kDabSpacing), kMinDabs, kMaxDabs); }

}  // namespace

engine::Sprite* createEraserBrush() {
    engine::Sprite* brush = engine::Sprite::create(kEraserStamp);
    if (!brush) return nullptr;
    brush->setScale(kEraserScale);
    brush->setBlendFunc(engine::BlendFunc::erase());
    return brush;
}

// The brush must not be null, which createEraserBrush returns when its sprite cannot be made. Only
// its position changes here, so one brush serves a whole stroke.
void stampEraser(engine::RenderTexture* canvas, engine::Sprite* brush, engine::Vec2 at) {
    brush->setPosition(at);
    canvas->begin();
    canvas->visitNode(brush);
    canvas->end();
}

void smoothDraw(std::vector<engine::Vec2>& points, engine::RenderTexture* canvas, float nibScale,
                engine::Color3B colour) {
    // This takes the samples out of points before the nib is created, so they are used up even if
    // that fails.
    const std::vector<engine::Vec2> curve = QzMath::TakeSmoothedCurve(points, dabCount);
    if (curve.empty()) return;

    engine::Sprite* nib = engine::Sprite::create(kNib);
    if (!nib) return;
    nib->setScale(nibScale);
    nib->setColor(colour);
    // One begin and end pair encloses all the segment's dabs.
    canvas->begin();
    for (const engine::Vec2& at : curve) {
        nib->setPosition(at);
        canvas->visitNode(nib);
    }
    canvas->end();
}

}  // namespace FreeStrokes
