// DrawCosts: where a frame's pixel time goes, draw by draw. Each command's cost is the time the
// CpuBackend takes for the list up to and including it, less the time up to the one before
// (medians of a few runs), so a draw is timed with the target and stencil it really meets.
// The heaviest are described in one line of text: what they are and what they cost.
#pragma once

#include <string>
#include <vector>

#include "engine/render/DrawCommand.h"

namespace scenebench {

std::string heaviestDraws(const std::vector<engine::DrawCommand>& commands, int width, int height, int count);

}  // namespace scenebench
