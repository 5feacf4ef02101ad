// HeadlessGlContext: an OpenGL ES 2.0 context without any display, made current on the calling
// thread. EGL on Mesa's surfaceless platform with a 1 × 1 pbuffer; on a machine without a GPU
// that is llvmpipe. Everything is drawn into framebuffer objects, so the pbuffer is never shown.
#pragma once

#include <memory>
#include <string>

namespace engine::gles {

class HeadlessGlContext {
public:
    // Null, with `error` saying why, when no context can be made.
    static std::unique_ptr<HeadlessGlContext> create(std::string& error);
    ~HeadlessGlContext();
    HeadlessGlContext(const HeadlessGlContext&) = delete;
    HeadlessGlContext& operator=(const HeadlessGlContext&) = delete;

    // GL_RENDERER, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
    std::string rendererName() const;

private:
    HeadlessGlContext() = default;
    void* display_ = nullptr;
    void* surface_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace engine::gles
