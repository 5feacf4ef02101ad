// TexelLoad: the texels of a texture being decoded away from the engine thread. The texture knows
// its size (and so can be placed, sized and laid out) at once; its texels are decoded by the
// background worker, and whoever needs them first takes them (see DecodeAhead): a texture is
// never drawn, read or compared before its texels are there, and what is drawn is exactly what
// loading it at once would have drawn.
#pragma once

#include "engine/base/DecodeAhead.h"
#include "engine/base/ZeroedAllocator.h"

namespace engine {

class TexelLoad : public DecodeAhead<TexelBuffer> {
public:
    using DecodeAhead<TexelBuffer>::DecodeAhead;
};

}  // namespace engine
