// From a draw's run-time case to a fused kernel instantiated for it. Each path names its kernels
// as Kernel<Blend, Modulate, Masked, Walk>::run. Internal to engine/render.
#pragma once

#include "engine/render/SpanKernels.h"

namespace engine::detail {

// Turns the run-time values blend, walk, modulated and masked into a pointer to one instantiated
// Kernel::run. Control goes from pick to byWalk to byFlags, each fixing its part of the choice as
// template arguments, so the kernel receives them as constants. Naming a run here instantiates it:
// 3 blends, 4 walks and 4 flag pairs make 48 functions for each Kernel template.
template <template <FusedBlend, bool, bool, FusedWalk> class Kernel>
struct FusedPick {
    template <FusedBlend B, FusedWalk W>
    static FusedSpan byFlags(bool modulated, bool masked) {
        // Modulate comes before Masked in the template arguments: masked without modulation is <B,
        // false, true, W>.
        if (masked) return modulated ? Kernel<B, true, true, W>::run : Kernel<B, false, true, W>::run;
        return modulated ? Kernel<B, true, false, W>::run : Kernel<B, false, false, W>::run;
    }

    template <FusedBlend B>
    static FusedSpan byWalk(bool modulated, bool masked, FusedWalk walk) {
        switch (walk) {
            case FusedWalk::Free:
                return byFlags<B, FusedWalk::Free>(modulated, masked);
            case FusedWalk::FixedRow:
                return byFlags<B, FusedWalk::FixedRow>(modulated, masked);
            case FusedWalk::Columns:
                return byFlags<B, FusedWalk::Columns>(modulated, masked);
            case FusedWalk::MagnifiedColumns:
                return byFlags<B, FusedWalk::MagnifiedColumns>(modulated, masked);
        }
        // Reached only by a value outside the enumerators handled above.
        return nullptr;
    }

    static FusedSpan pick(FusedBlend blend, bool modulated, bool masked, FusedWalk walk) {
        switch (blend) {
            case FusedBlend::Over:
                return byWalk<FusedBlend::Over>(modulated, masked, walk);
            case FusedBlend::Alpha:
                return byWalk<FusedBlend::Alpha>(modulated, masked, walk);
            case FusedBlend::Erase:
                return byWalk<FusedBlend::Erase>(modulated, masked, walk);
        }
        return nullptr;
    }
};

}  // namespace engine::detail
