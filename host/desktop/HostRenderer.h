// The render backend a run draws with: the GL backend on a headless EGL context (or on the
// window's GL context, when the display made one current), or the CPU backend. Installed as the
// engine's active backend for the object's lifetime. A window whose only GL is a software
// rasteriser draws with the CPU backend unless gl is asked for by name.
#pragma once

#include <memory>
#include <string>

#include "Options.h"

namespace engine::gles {
class ComparingBackend;
class GlesBackend;
class HeadlessGlContext;
}  // namespace engine::gles

namespace qzhost {

// Whether a GL_RENDERER string names one of Mesa's rasterisers on the CPU (llvmpipe, softpipe,
// swrast, which calls itself "Software Rasterizer").
bool isSoftwareRasteriser(const std::string& glRenderer);
// Whether the machine has a GPU device at all (on Linux, a node in /dev/dri); without one every
// OpenGL ES context would be a software rasteriser.
bool machineHasGpu();

class HostRenderer {
public:
    // `windowContextCurrent`: the display has made its GL context current on this thread.
    // `softwareGlDeclined`: why the window let its GL go as a software rasteriser (the context's
    // GL_RENDERER, or that the machine has no GPU device), if it did.
    HostRenderer(const HostOptions& options, bool windowContextCurrent, const std::string& softwareGlDeclined);
    ~HostRenderer();
    HostRenderer(const HostRenderer&) = delete;
    HostRenderer& operator=(const HostRenderer&) = delete;

    // False (with error()) when gl was asked for and cannot be had.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    bool usesGl() const { return gles_ != nullptr; }
    engine::gles::GlesBackend* gles() const { return gles_.get(); }
    // With --check-renderer: "" when every list matched, else what differed (and the counts are
    // logged either way).
    std::string checkFailure() const;

private:
    std::unique_ptr<engine::gles::HeadlessGlContext> context_;
    std::unique_ptr<engine::gles::GlesBackend> gles_;
    std::unique_ptr<engine::gles::ComparingBackend> comparing_;
    std::string error_;
};

}  // namespace qzhost
