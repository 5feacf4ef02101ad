// ZeroedAllocator: storage for large pixel buffers that comes zeroed from the system (calloc),
// and elements made without a value are left as they are, so a new texture or stencil plane costs
// no pass over its memory when it is made: its pages are zero until first drawn into (the system
// maps fresh pages lazily). Only a buffer made at its full size starts zeroed: growing one back
// within its capacity leaves whatever was there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

namespace engine {

template <typename T>
struct ZeroedAllocator {
    using value_type = T;

    ZeroedAllocator() = default;
    template <typename U>
    ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}  // NOLINT: allocators convert implicitly

    T* allocate(std::size_t count) {
        void* memory = std::calloc(count, sizeof(T));
        if (!memory) throw std::bad_alloc();
        return static_cast<T*>(memory);
    }
    void deallocate(T* memory, std::size_t) noexcept { std::free(memory); }

    template <typename U>
    void construct(U* at) noexcept {
        ::new (static_cast<void*>(at)) U;  // default-initialised: the zero calloc gave stays
    }
    template <typename U, typename... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }

    template <typename U>
    bool operator==(const ZeroedAllocator<U>&) const noexcept { return true; }
    template <typename U>
    bool operator!=(const ZeroedAllocator<U>&) const noexcept { return false; }
};

// A texture's texels (32-bit RGBA words) and a stencil plane's bytes.
using TexelBuffer = std::vector<std::uint32_t, ZeroedAllocator<std::uint32_t>>;
using StencilBuffer = std::vector<std::uint8_t, ZeroedAllocator<std::uint8_t>>;

}  // namespace engine
