// RenderBackend: which backend the render textures and the screen use.
#include "engine/render/RenderBackend.h"

#include "engine/render/CpuBackend.h"

namespace engine {
namespace {

RenderBackend* installedBackend = nullptr;

}  // namespace

RenderBackend& activeRenderBackend() { return installedBackend ? *installedBackend : CpuBackend::shared(); }

void setActiveRenderBackend(RenderBackend* backend) { installedBackend = backend; }

}  // namespace engine
