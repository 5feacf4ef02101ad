// DrawProgram: the shader programs the GL backend draws with (one for colour, one for stencil).
//
// Positions arrive in target pixels and become clip coordinates through uScale (2 / size). The
// fragment is the texel times the vertex colour (or the colour alone, uTextured = 0). The variant
// for stencil writes discards fragments whose alpha does not exceed uThreshold, so only the
// stencil values of passing fragments are replaced; the colour variant has no discard, which
// would cost every fragment.
#pragma once

#include <GLES2/gl2.h>

namespace engine::gles {

enum DrawAttribute : GLuint { kPositionAttribute = 0, kTexCoordAttribute = 1, kColorAttribute = 2 };

struct DrawProgram {
    GLuint id = 0;
    GLint scale = -1, textured = -1, threshold = -1, bilinearSize = -1;
};

// id 0 (with a "RENDER:" line) when it does not compile or link.
DrawProgram buildDrawProgram(bool writesStencil);

}  // namespace engine::gles
