// DrawProgram: the one shader program every draw of the GL backend uses.
//
// Positions arrive in target pixels and become clip coordinates through uScale (2 / size). The
// fragment is the texel times the vertex colour (or the colour alone, uTextured = 0). For stencil
// writes uThreshold discards fragments whose 8-bit alpha would not exceed the clip's threshold,
// so only the stencil values of passing fragments are replaced.
#pragma once

#include <GLES2/gl2.h>

namespace engine::gles {

enum DrawAttribute : GLuint { kPositionAttribute = 0, kTexCoordAttribute = 1, kColorAttribute = 2 };

// 0 (with a "RENDER:" line) when it does not compile or link.
GLuint buildDrawProgram();

}  // namespace engine::gles
