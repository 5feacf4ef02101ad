// The window's renderer choice: which GL_RENDERER strings name a rasteriser on the CPU.
#include <gtest/gtest.h>

#include "host/desktop/HostRenderer.h"

namespace {

TEST(HostRenderer, SoftwareRasterisersAreToldFromGpus) {
    const struct {
        const char* glRenderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},  // Mesa's swrast
        {"swrast", true},
        // GPU drivers built on LLVM name it too: that alone is no software rasteriser.
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"Mali-G78", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(qzhost::isSoftwareRasteriser(c.glRenderer), c.software) << c.glRenderer;
}

}  // namespace
