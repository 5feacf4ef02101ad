// HeadlessGlContext: EGL set-up on the surfaceless platform.
#include "engine/gles/HeadlessGlContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

namespace engine::gles {

std::unique_ptr<HeadlessGlContext> HeadlessGlContext::create(std::string& error) {
    const auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        error = "EGL has no eglGetPlatformDisplayEXT";
        return nullptr;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        error = "EGL cannot open the surfaceless display";
        return nullptr;
    }
    std::unique_ptr<HeadlessGlContext> made(new HeadlessGlContext());
    made->display_ = display;
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE,     8,               EGL_GREEN_SIZE,      8,
                                       EGL_BLUE_SIZE,    8,               EGL_ALPHA_SIZE,      8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    if (!eglBindAPI(EGL_OPENGL_ES_API) || !eglChooseConfig(display, configAttributes, &config, 1, &configs) ||
        configs < 1) {
        error = "EGL offers no RGBA8 OpenGL ES 2 pbuffer configuration";
        return nullptr;
    }
    const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    made->surface_ = eglCreatePbufferSurface(display, config, pbufferAttributes);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    made->context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (made->surface_ == EGL_NO_SURFACE || made->context_ == EGL_NO_CONTEXT ||
        !eglMakeCurrent(display, made->surface_, made->surface_, made->context_)) {
        error = "EGL cannot make an OpenGL ES 2 context current";
        return nullptr;
    }
    return made;
}

HeadlessGlContext::~HeadlessGlContext() {
    if (!display_) return;
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
    // The display is the process's and stays initialised: terminating it would unload the driver,
    // and the next context (tests make several) would load it again.
}

std::string HeadlessGlContext::rendererName() const {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

}  // namespace engine::gles

// Mesa's llvmpipe (LLVM, the gallium driver it loads) keeps allocations to the end of the process;
// sanitizer builds would report them as our leaks. This list replaces the engine's weak one, so
// it carries fontconfig's entry too (engine/render/FontLookup.cpp).
#if defined(__SANITIZE_ADDRESS__)
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libLLVM\nleak:libgallium\nleak:swrast_dri.so\nleak:libEGL_mesa.so\n"
           "leak:libglapi.so\n";
}
#endif
