// HostRenderer: picking, installing and removing the render backend.
#include "HostRenderer.h"

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/gles/ComparingBackend.h"
#include "engine/gles/GlesBackend.h"
#include "engine/gles/HeadlessGlContext.h"
#include "engine/render/RenderBackend.h"

namespace qzhost {

// Chooses between the CPU and GL backends on construction and, for GL, installs the backend or a
// comparer wrapped around it as the engine's active one. The GL path needs a context, the window's
// or a headless one, before the GlesBackend is built. Failing there is an error only when GL was
// asked for; otherwise nothing is installed and error_ stays empty. The destructor takes it all
// down in reverse.
bool isSoftwareRasteriser(const std::string& glRenderer) {
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
        if (glRenderer.find(name) != std::string::npos) return true;
    }
    return false;
}

bool machineHasGpu() {
#if defined(__linux__)
    // A GPU driver makes a render node (renderD128...) or a card node (card0...) here.
    std::error_code error;
    // With an error_code, a missing directory gives an empty range instead of an exception, and so
    // the answer false.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    return false;
#else
    return true;
#endif
}

HostRenderer::HostRenderer(const HostOptions& options, bool windowContextCurrent,
                           const std::string& softwareGlDeclined) {
    // The renderer check compares against GL, so it needs a context even when the cpu renderer was
    // chosen.
    const bool wantsGl = options.renderer == RendererChoice::Gl || options.checkRenderer;
    if (options.renderer == RendererChoice::Cpu && !options.checkRenderer) {
        engine::log("HOST: renderer cpu");
        return;
    }
    // The window's software GL was let go; a headless context would be the same rasteriser.
    if (!wantsGl && !softwareGlDeclined.empty()) {
        engine::log("HOST: renderer cpu (the window's OpenGL ES is software: %s)", softwareGlDeclined.c_str());
        return;
    }
    std::string why;
    if (!windowContextCurrent) context_ = engine::gles::HeadlessGlContext::create(why);
    if (windowContextCurrent || context_) {
        gles_ = std::make_unique<engine::gles::GlesBackend>();
        // A context alone is not enough: a backend that is not ready is dropped, and the next
        // block then handles it like a missing context.
        if (!gles_->ready()) {
            why = "its shaders do not build";
            gles_.reset();
            context_.reset();
        }
    }
    if (!gles_) {
        if (wantsGl) {
            error_ = "no OpenGL ES context for --renderer gl: " + why;
        } else {
            engine::log("HOST: renderer cpu (no OpenGL ES context: %s)", why.c_str());
        }
        return;
    }
    engine::log("HOST: renderer gl (%s)", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    if (options.checkRenderer) {
        comparing_ = std::make_unique<engine::gles::ComparingBackend>(*gles_);
        engine::setActiveRenderBackend(comparing_.get());
    } else {
        engine::setActiveRenderBackend(gles_.get());
    }
}

HostRenderer::~HostRenderer() {
    // Uninstalled before anything is freed, so the engine is not left pointing at a destroyed
    // backend. Then the comparer goes before the backend it was built on, and that backend before
    // its context.
    engine::setActiveRenderBackend(nullptr);
    comparing_.reset();
    gles_.reset();
    context_.reset();
}

std::string HostRenderer::checkFailure() const {
    if (!comparing_) return "";
    const engine::gles::BackendDifferences& found = comparing_->differences();
    engine::log("HOST: renderer check: %s", found.summary().c_str());
    if (found.mismatches == 0) return "";
    return "the gl and cpu renderers differed at " + std::to_string(found.mismatches) +
           " pixels (first: " + found.firstMismatch + ")";
}

}  // namespace qzhost
