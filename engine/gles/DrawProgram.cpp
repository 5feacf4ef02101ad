// DrawProgram: shader sources and their build.
#include "engine/gles/DrawProgram.h"

#include "engine/base/Log.h"

namespace engine::gles {
namespace {

const char* const kVertexShader = R"(
attribute vec2 aPosition;
attribute vec2 aTexCoord;
attribute vec4 aColor;
uniform vec2 uScale;
varying vec2 vTexCoord;
varying vec4 vColor;
void main() {
    gl_Position = vec4(aPosition * uScale - 1.0, 0.0, 1.0);
    vTexCoord = aTexCoord;
    vColor = aColor;
}
)";

// Texture coordinates need high precision: a mediump float cannot address texels of a large
// texture to a fraction of a texel.
//
// The arithmetic is the CPU backend's, on whole levels 0 … 255 (texels and colours as they come
// from GL are only close to n / 255; rounding them back gives the bytes, and sums of their
// products with weights of 1/128 are exact in a float):
// - bilinear sampling from four texel fetches (the texture itself is sampled nearest): the
//   position rounded to the 1/128-texel weight grid, one rounding of the mix, halves up;
//   hardware filters differ by a level in their weights and rounding, and stacked draws
//   (particles, a skeleton's layers) would add those levels up;
// - the colour multiplying the texel with one rounding;
// - the stencil threshold compared with the whole alpha.
const char* const kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D uTexture;
uniform float uTextured;
uniform float uThreshold;
uniform vec2 uBilinearSize;
varying vec2 vTexCoord;
varying vec4 vColor;
vec4 levels(vec4 unit) { return floor(unit * 255.0 + 0.5); }
vec4 bilinear(vec2 at) {
    vec2 p = floor((at * uBilinearSize - 0.5) * 128.0 + 0.5);
    vec2 base = floor(p / 128.0);
    vec2 w = p - base * 128.0;
    vec2 t0 = (base + 0.5) / uBilinearSize;
    vec2 t1 = (base + 1.5) / uBilinearSize;
    vec4 bottom = levels(texture2D(uTexture, t0)) * (128.0 - w.x) + levels(texture2D(uTexture, vec2(t1.x, t0.y))) * w.x;
    vec4 top = levels(texture2D(uTexture, vec2(t0.x, t1.y))) * (128.0 - w.x) + levels(texture2D(uTexture, t1)) * w.x;
    return floor((bottom * (128.0 - w.y) + top * w.y) / 16384.0 + 0.5);
}
void main() {
    vec4 colour = levels(vColor);
    if (uTextured > 0.5) {
        vec4 texel = uBilinearSize.x > 0.0 ? bilinear(vTexCoord) : levels(texture2D(uTexture, vTexCoord));
        colour = floor(texel * colour / 255.0 + 0.5);
    }
#ifdef WRITES_STENCIL
    if (colour.a <= uThreshold) discard;
#endif
    gl_FragColor = colour / 255.0;
}
)";

GLuint compile(GLenum kind, const char* prefix, const char* source) {
    GLuint shader = glCreateShader(kind);
    const char* parts[] = {prefix, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char message[512] = {};
        glGetShaderInfoLog(shader, sizeof message, nullptr, message);
        logError("RENDER: a GL shader does not compile: %s", message);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

DrawProgram buildDrawProgram(bool writesStencil) {
    const GLuint vertex = compile(GL_VERTEX_SHADER, "", kVertexShader);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, writesStencil ? "#define WRITES_STENCIL\n" : "", kFragmentShader);
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        if (fragment) glDeleteShader(fragment);
        return {};
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glBindAttribLocation(program, kPositionAttribute, "aPosition");
    glBindAttribLocation(program, kTexCoordAttribute, "aTexCoord");
    glBindAttribLocation(program, kColorAttribute, "aColor");
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char message[512] = {};
        glGetProgramInfoLog(program, sizeof message, nullptr, message);
        logError("RENDER: the GL program does not link: %s", message);
        glDeleteProgram(program);
        return {};
    }
    DrawProgram made;
    made.id = program;
    made.scale = glGetUniformLocation(program, "uScale");
    made.textured = glGetUniformLocation(program, "uTextured");
    made.threshold = glGetUniformLocation(program, "uThreshold");
    made.bilinearSize = glGetUniformLocation(program, "uBilinearSize");
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    return made;
}

}  // namespace engine::gles
