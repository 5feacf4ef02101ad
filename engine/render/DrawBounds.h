// The pixels a draw can change: those whose centres can lie inside its polygon, within `limit`.
// Empty for a stencil restore (it changes no colour) and for a draw with a corner that is not a
// finite number (the backend draws nothing of it).
#pragma once

#include "engine/render/DrawCommand.h"
#include "engine/render/PixelRect.h"

namespace engine {

PixelRect drawBounds(const DrawCommand& command, PixelRect limit);

}  // namespace engine
