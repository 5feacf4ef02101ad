// Which instruction set the CPU backend's pixel kernels use. Every path draws the same pixels; the
// fastest one this build and CPU have is chosen unless the environment variable QZ_SIMD (read once,
// at the first draw) or setSimdPath asks for another. Tests and benchmarks force each path in turn.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace engine {

enum class SimdPath {
    Portable,  // plain C++, vectorised by the compiler where it can: any processor, a browser
    Sse2,      // x86-64 baseline
    Avx2,      // x86-64 with AVX2, checked at run time
    Neon,      // arm64
};

// "scalar", "sse2", "avx2", "neon": the values QZ_SIMD takes.
const char* simdPathName(SimdPath path);
std::optional<SimdPath> simdPathNamed(std::string_view name);

// The paths this build can run on this CPU, the fastest first; the portable path is always last.
std::vector<SimdPath> availableSimdPaths();

// The path a value of QZ_SIMD selects: that path when available, else the fastest (null or empty
// quietly; an unknown or unavailable name with a warning naming the path taken instead).
SimdPath chooseSimdPath(const char* requested);

// The path the kernels use now. On first use: QZ_SIMD's path when it is available, else the
// fastest (an unknown or unavailable value logs a warning naming the path taken instead).
SimdPath activeSimdPath();
// Switches the kernels to `path`; returns false, changing nothing, when it is not available.
// Not while another thread draws.
bool setSimdPath(SimdPath path);

}  // namespace engine
