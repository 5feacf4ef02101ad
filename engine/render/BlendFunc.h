// Blend functions: the two GL-style factors a draw combines its colour with the target's by.
// result = source · sourceFactor + destination · destinationFactor, per channel, alpha included,
// on 8-bit values rounded to nearest and clamped to 255.
#pragma once

#include <cstdint>

namespace engine {

enum class BlendFactor : std::uint8_t {
    Zero,
    One,
    SrcColor,
    OneMinusSrcColor,
    SrcAlpha,
    OneMinusSrcAlpha,
    DstColor,
    OneMinusDstColor,
    DstAlpha,
    OneMinusDstAlpha,
};

struct BlendFunc {
    BlendFactor src = BlendFactor::One;
    BlendFactor dst = BlendFactor::OneMinusSrcAlpha;

    constexpr bool operator==(BlendFunc o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(BlendFunc o) const { return !(*this == o); }

    // Drawing content whose colours are already multiplied by alpha (the default for textures).
    static constexpr BlendFunc premultiplied() { return {BlendFactor::One, BlendFactor::OneMinusSrcAlpha}; }
    // Drawing straight-alpha content.
    static constexpr BlendFunc straight() { return {BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha}; }
    // Removes destination coverage in proportion to the source's alpha (an eraser).
    static constexpr BlendFunc erase() { return {BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha}; }
    static constexpr BlendFunc additive() { return {BlendFactor::SrcAlpha, BlendFactor::One}; }
    static constexpr BlendFunc replace() { return {BlendFactor::One, BlendFactor::Zero}; }
};

}  // namespace engine
