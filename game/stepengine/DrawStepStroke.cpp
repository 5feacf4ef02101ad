// DrawStep: the child's finger turned into strokes on the current step's pieces. A move is
// converted into the square pixel space of every piece whose square it lies in; pen points are
// smoothed by one cubic Bézier curve per three new points and the nib is stamped along it into the
// piece's stroke layer, only over the artwork's opaque pixels (the clipping node trims the rest to
// the piece's shape). The eraser stamps once per move.
#include <algorithm>
#include <cmath>

#include "game/core/QzMath.h"
#include "game/core/QzUIHelper.h"
#include "game/core/VkHelper.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "game/stepengine/DrawStep.h"

namespace {

const char* const kNibImage = "ui/spr_nib.png";

}  // namespace

// Once play has started a finger is where the character walks to (see DrawStepPlay.cpp).
void DrawStep::onTouchBegin(engine::Vec2 point) {
    fillPieces();
    VkHelper::cancelDelayCall(rootContainer, checkTag);
    cancelGuide();
    if (playStarted) {
        playTarget = point;
        return;
    }
    touching = true;
    // A stroke starts where the finger comes down, not at its first move: the first curve begins
    // there (a tap without a move draws nothing).
    if (!stepReady || erasing) return;
    for (const std::string& name : stepPieces) {
        engine::RenderTexture* square = guideRTs[name].get();
        if (QzUIHelper::renderContainsPoint(square, point, viewScale)) {
            strokePoints[name].assign(1, QzUIHelper::scaleToRealPos(square, point, viewScale));
        }
    }
}

void DrawStep::onTouchMove(engine::Vec2 point) {
    if (playStarted) {
        playTarget = point;
        touching = false;
    } else if (stepReady) {
        touching = true;
        moved = true;
        onScaleTouchMove(point);
    } else {
        // Moves between steps draw nothing.
        touching = false;
    }
}

void DrawStep::onTouchEnd(engine::Vec2 /*point*/) {
    touching = false;
    if (playStarted) {
        playTarget = engine::Vec2(0, 0);
        return;
    }
    // The points that did not make a whole curve are stamped too (a dab of a few moves, the last
    // stretch of a stroke), then a new touch starts new curves.
    for (auto& [name, points] : strokePoints) {
        if (stepReady && !erasing && moved) finishStroke(name);
        points.clear();
    }
    curvedPieces.clear();
    moved = false;
    // What the touch drew on the step's pieces is one level (nothing drawn, no level).
    if (stepReady) strokeHistory.commit();
    if (stepReady && isStepShown()) scheduleStepCheck();
}

void DrawStep::onScaleTouchMove(engine::Vec2 point) {
    for (const std::string& name : stepPieces) {
        curGuideRT = guideRTs[name].get();
        curStrokeRT = strokeRTs[name];
        // Every piece whose square holds the point gets it; its clipping keeps only its own shape.
        // Once a stroke is on a piece it follows the finger out of the square and back, so the
        // curve runs over the square's edge instead of cutting across inside it.
        const auto stroke = strokePoints.find(name);
        const bool onPiece = stroke != strokePoints.end() && !stroke->second.empty();
        if (onPiece || QzUIHelper::renderContainsPoint(curGuideRT, point, viewScale)) {
            onRelaTouchMove(QzUIHelper::scaleToRealPos(curGuideRT, point, viewScale), name);
        }
    }
}

void DrawStep::onRelaTouchMove(engine::Vec2 local, const std::string& name) {
    if (erasing) {
        eraserBrush->setPosition(local);
        curStrokeRT->begin();
        curStrokeRT->visitNode(eraserBrush.get());
        curStrokeRT->end();
        return;
    }
    strokePoints[name].push_back(local);
    onSmoothDraw(name);
}

int DrawStep::dabCount(float chord) {
    const int count = static_cast<int>(std::floor(chord)) / 10;
    return count <= 4 ? 4 : std::min(count, 100);
}

void DrawStep::onSmoothDraw(const std::string& name) {
    const std::vector<engine::Vec2> dabs = QzMath::TakeSmoothedCurve(strokePoints[name], dabCount);
    if (dabs.empty()) return;
    curvedPieces.insert(name);
    stampCurve(name, dabs);
}

void DrawStep::finishStroke(const std::string& name) {
    const std::vector<engine::Vec2>& points = strokePoints[name];
    // After a curve the first point is where that curve ended, already stamped.
    const bool joined = curvedPieces.count(name) > 0;
    if (points.empty() || (joined && points.size() == 1)) return;
    if (points.size() == 1) {
        stampCurve(name, points);
        return;
    }
    // Two points make a straight line, three a quadratic curve through the middle one as its
    // control; either raised to the cubic the stroke's curves are made of.
    const engine::Vec2 first = points.front(), last = points.back();
    engine::Vec2 controls[4] = {first, first + (last - first) / 3, first + (last - first) * (2.0f / 3), last};
    if (points.size() == 3) {
        controls[1] = first + (points[1] - first) * (2.0f / 3);
        controls[2] = last + (points[1] - last) * (2.0f / 3);
    }
    float length = 0;
    for (std::size_t i = 1; i < points.size(); ++i) length += points[i - 1].distance(points[i]);
    const int count = dabCount(length);
    std::vector<engine::Vec2> dabs(static_cast<std::size_t>(count));
    QzMath::ComputeBezier(controls, count, dabs.data());
    // The first stamp would fall on the joint of the last curve.
    if (joined) dabs.erase(dabs.begin());
    stampCurve(name, dabs);
}

void DrawStep::stampCurve(const std::string& name, const std::vector<engine::Vec2>& dabs) {
    engine::Image* reference = guideImages[name].get();
    engine::RenderTexture* strokes = strokeRTs[name];
    if (!reference || !strokes) return;
    // One stamp reused for the whole curve: same image, scale and colour at every point.
    engine::Sprite* nib = engine::Sprite::create(kNibImage);
    if (!nib) return;
    nib->setScale(nibScale);
    nib->setColor(penColor);
    // A stamp whose middle lies just off the artwork still covers its edge: it is laid when the
    // artwork is under its middle or anywhere on a ring at 0.6 of its radius (the clipping node
    // trims what spills over), so strokes reach the edge instead of stopping a stamp short of it.
    const float reach = 0.6f * 0.5f * nibScale * nib->contentSize().width;
    const auto overArtwork = [reference, reach](engine::Vec2 at) {
        if (VkHelper::isPixelOpacity(reference, static_cast<int>(at.x), static_cast<int>(at.y))) return true;
        for (int k = 0; k < 8; ++k) {
            const float angle = static_cast<float>(k * M_PI / 4);
            const engine::Vec2 p = at + engine::Vec2(std::cos(angle), std::sin(angle)) * reach;
            if (p.x >= 0 && p.y >= 0 &&
                VkHelper::isPixelOpacity(reference, static_cast<int>(p.x), static_cast<int>(p.y))) {
                return true;
            }
        }
        return false;
    };
    strokes->begin();
    for (const engine::Vec2& dab : dabs) {
        if (!overArtwork(dab)) continue;
        nib->setPosition(dab);
        strokes->visitNode(nib);
    }
    strokes->end();
}
