// Scribbles for canvas tests and benchmarks: a soft round brush dabbed along a path straight into a
// render target through the CPU backend, as the game's pens and eraser do.
#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture2D.h"

namespace qztest {

// A premultiplied white disc of `size` pixels whose alpha falls off towards the rim.
engine::RefPtr<engine::Texture2D> softBrush(int size);

// Dabs of `brush` (tinted, with `blend`) every `spacing` pixels along the polyline.
void scribble(engine::RenderTarget& target, const engine::Texture2D* brush, const std::vector<engine::Vec2>& path,
              engine::Color4B tint, engine::BlendFunc blend = engine::BlendFunc::premultiplied(),
              float spacing = 4.0f);

// A zigzag over the whole of a width × height canvas: `sweeps` strokes from one side to the other,
// shifted sideways by `phase` pixels so that successive scribbles cross each other.
std::vector<engine::Vec2> zigzag(int width, int height, int sweeps, float phase);

}  // namespace qztest
