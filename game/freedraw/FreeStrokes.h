// FreeStrokes: how a free-drawing stroke lands on the canvas, shared by the page where the child
// draws and the replay that shows the drawing being made again, so both stamp the same pixels.
//
// The pen collects move samples; every four make one cubic segment (the fourth stays as the start
// of the next), stamped with the nib every 5 points of chord, at least 5 and at most 100 dabs. The
// eraser stamps once per sample.
#pragma once

#include <vector>

#include "engine/base/Math.h"

namespace engine {
class RenderTexture;
class Sprite;
}  // namespace engine

namespace FreeStrokes {

// The eraser stamp, autoreleased: removes colour and alpha under it in proportion to its alpha.
engine::Sprite* createEraserBrush();
void stampEraser(engine::RenderTexture* canvas, engine::Sprite* brush, engine::Vec2 at);

// Stamps the segment through the first four points once there are four, and drops three of them.
void smoothDraw(std::vector<engine::Vec2>& points, engine::RenderTexture* canvas, float nibScale,
                engine::Color3B colour);

}  // namespace FreeStrokes
