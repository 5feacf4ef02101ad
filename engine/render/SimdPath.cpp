// Choosing the pixel kernels' path: once, from QZ_SIMD or the CPU, then on request.
#include "engine/render/SimdPath.h"

#include <atomic>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/render/SpanKernels.h"

namespace engine {
namespace {

// Decides which pixel kernels run. A path is usable when its kernels were built in and, for AVX2,
// the processor reports support. The choice sits in one atomic, made on first use from QZ_SIMD and
// replaceable through setSimdPath(); activeSpanKernels() reads it on each call and maps it to a
// kernel table.
bool cpuRuns(SimdPath path) {
    switch (path) {
        case SimdPath::Portable:
            return true;
        case SimdPath::Sse2:
#if defined(QZ_HAS_SSE2_KERNELS)
            return true;
#else
            return false;
#endif
        case SimdPath::Avx2:
#if defined(QZ_HAS_AVX2_KERNELS)
            return __builtin_cpu_supports("avx2");
#else
            return false;
#endif
        case SimdPath::Neon:
#if defined(__aarch64__)
            return true;
#else
            return false;
#endif
    }
    return false;
}

SimdPath fastest() { return availableSimdPaths().front(); }

}  // namespace

// Runs while the static in current() is being initialised, so it must not call activeSimdPath() or
// setSimdPath(), which would enter that initialisation again. Unset and empty both mean the
// fastest path.
SimdPath chooseSimdPath(const char* forced) {
    if (!forced || !*forced) return fastest();
    const std::optional<SimdPath> named = simdPathNamed(forced);
    if (!named) {
        logWarning("SIMD: QZ_SIMD=%s names no kernel path (scalar, sse2, avx2, neon); using %s", forced,
                   simdPathName(fastest()));
        return fastest();
    }
    // A known name can still be unusable: "neon" on an x86 machine ends here with a warning and
    // the fastest path.
    if (!cpuRuns(*named)) {
        logWarning("SIMD: QZ_SIMD=%s is not available on this machine; using %s", forced,
                   simdPathName(fastest()));
        return fastest();
    }
    log("SIMD: pixel kernels forced to %s by QZ_SIMD", simdPathName(*named));
    return *named;
}

namespace {

std::atomic<SimdPath>& current() {
    // Initialised once, even if several threads arrive together; later changes to the environment
    // variable have no effect.
    static std::atomic<SimdPath> path{chooseSimdPath(std::getenv("QZ_SIMD"))};
    return path;
}

}  // namespace

const char* simdPathName(SimdPath path) {
    switch (path) {
        case SimdPath::Portable:
            return "scalar";
        case SimdPath::Sse2:
            return "sse2";
        case SimdPath::Avx2:
            return "avx2";
        case SimdPath::Neon:
            return "neon";
    }
    return "?";
}

std::optional<SimdPath> simdPathNamed(std::string_view name) {
    for (SimdPath path : {SimdPath::Portable, SimdPath::Sse2, SimdPath::Avx2, SimdPath::Neon}) {
        // The match is exact, so "scalar" is found but "AVX2" is not.
        if (name == simdPathName(path)) return path;
    }
    return std::nullopt;
}

std::vector<SimdPath> availableSimdPaths() {
    std::vector<SimdPath> paths;
    // The order is the preference, as fastest() takes the front. Portable comes last and always
    // qualifies, so the list is never empty.
    for (SimdPath path : {SimdPath::Avx2, SimdPath::Sse2, SimdPath::Neon, SimdPath::Portable}) {
        if (cpuRuns(path)) paths.push_back(path);
    }
    return paths;
}

// Relaxed order is enough because no other data is published through this value.
SimdPath activeSimdPath() { return current().load(std::memory_order_relaxed); }

bool setSimdPath(SimdPath path) {
    if (!cpuRuns(path)) return false;
    current().store(path, std::memory_order_relaxed);
    return true;
}

namespace detail {

// Paths not built in fall to the portable kernels, but AVX2 is not checked against the processor
// here; callers must pass a path this machine can run.
const SpanKernels& spanKernelsFor(SimdPath path) {
    switch (path) {
#if defined(QZ_HAS_AVX2_KERNELS)
        case SimdPath::Avx2:
            return avx2SpanKernels();
#endif
#if defined(QZ_HAS_SSE2_KERNELS)
        case SimdPath::Sse2:
            return sse2SpanKernels();
#endif
#if defined(__aarch64__)
        case SimdPath::Neon:
            return neonSpanKernels();
#endif
        default:
            return portableSpanKernels();
    }
}

const SpanKernels& activeSpanKernels() { return spanKernelsFor(activeSimdPath()); }

}  // namespace detail
}  // namespace engine
