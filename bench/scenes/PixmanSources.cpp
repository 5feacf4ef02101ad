/*
 * Hands out pixman images for texture rectangles and plain colours, making each one on its first
 * request and finding it again by key afterwards. The key holds the texture's address and every
 * setting that shapes the result, but not the texels, so a prepared copy keeps the contents it was
 * made from, while a wrapped image reads the texture's memory directly. Images and their buffers
 * live until the destructor, so callers only borrow the pointers, and a wrapped texture's memory
 * must stay in place as long as its image is read.
 */
#include "PixmanSources.h"

#include <cstring>

#include "engine/render/Texture2D.h"

namespace scenebench {

namespace {

// round(a · b / 255), as our renderer multiplies.
std::uint32_t mulDiv255(std::uint32_t a, std::uint32_t b) {
    // The shifts replace the division and are exact for two bytes: 200 and 128 give 25728, then
    // 25828 >> 8 = 100. A factor of 255 returns the other byte unchanged.
    const std::uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

std::uint32_t channel(std::uint32_t p, int i) { return (p >> (8 * i)) & 0xffu; }

// The tint comes first, and the extra factor is the tinted alpha, not the texel's own. With a
// white tint, red 200 and alpha 128 become red 100 under both alpha modes, while alpha stays 128
// for TimesAlphaColour and drops to 64 for TimesAlphaAll.
std::uint32_t prepared(std::uint32_t texel, engine::Color4B c, SourcePrep prep) {
    const std::uint32_t r = mulDiv255(channel(texel, 0), c.r), g = mulDiv255(channel(texel, 1), c.g),
                        b = mulDiv255(channel(texel, 2), c.b), a = mulDiv255(channel(texel, 3), c.a);
    switch (prep) {
        case SourcePrep::TimesAlphaColour:
            return mulDiv255(r, a) | mulDiv255(g, a) << 8 | mulDiv255(b, a) << 16 | a << 24;
        case SourcePrep::TimesAlphaAll:
            return mulDiv255(r, a) | mulDiv255(g, a) << 8 | mulDiv255(b, a) << 16 | mulDiv255(a, a) << 24;
        default:
            return r | g << 8 | b << 16 | a << 24;
    }
}

}  // namespace

std::uint32_t wordOf(engine::Color4B c) {
    return std::uint32_t(c.r) | std::uint32_t(c.g) << 8 | std::uint32_t(c.b) << 16 | std::uint32_t(c.a) << 24;
}

// This body runs before the members are destroyed, so the images let go of their pixels before
// buffers_ frees them.
PixmanSources::~PixmanSources() {
    for (auto& entry : images_) pixman_image_unref(entry.second);
}

pixman_image_t* PixmanSources::texels(const engine::Texture2D* texture, TexelRect rect,
                                      engine::Color4B colour, SourcePrep prep, int threshold) {
    const Key key{texture,
                  rect.x,
                  rect.y,
                  rect.width,
                  rect.height,
                  rect.upsideDown,
                  wordOf(colour),
                  static_cast<int>(prep),
                  prep == SourcePrep::StencilMask ? threshold : 0};
    if (auto found = images_.find(key); found != images_.end()) return found->second;

    const std::uint32_t* memory = texture->texels();
    // For y = 10 and height = 4 shown upside down, firstRow is 13 and view row 3 reads memory row
    // 10.
    const int tw = texture->width();
    // View row r is memory row firstRow + r · rowStep.
    const int firstRow = rect.upsideDown ? rect.y + rect.height - 1 : rect.y;
    const int rowStep = rect.upsideDown ? -1 : 1;
    auto texelAt = [&](int x, int r) {
        return memory[static_cast<std::size_t>(firstRow + r * rowStep) * tw + rect.x + x];
    };

    pixman_image_t* image = nullptr;
    // White multiplies each channel by 255, which changes nothing, so no copy is needed.
    const bool untouched = prep == SourcePrep::AsIs && colour == engine::Color4B{255, 255, 255, 255};
    if (untouched) {
        // pixman only reads a source; the cast is its API's, not a write.
        auto* first = const_cast<std::uint32_t*>(memory + static_cast<std::size_t>(firstRow) * tw + rect.x);
        // The stride spans a whole texture row, not the rectangle's width, and is in bytes, 4 per
        // texel.
        image = pixman_image_create_bits(format_, rect.width, rect.height, first, rowStep * tw * 4);
    } else if (prep == SourcePrep::StencilMask) {
        // pixman wants rows of whole 32-bit words: a width of 5 takes 2 words, of which 3 bytes
        // are padding.
        const int stride = (rect.width + 3) / 4;  // in words
        auto bits = std::make_unique<std::uint32_t[]>(static_cast<std::size_t>(stride) * rect.height);
        auto* bytes = reinterpret_cast<std::uint8_t*>(bits.get());
        for (int r = 0; r < rect.height; ++r) {
            for (int x = 0; x < rect.width; ++x) {
                const int alpha = static_cast<int>(mulDiv255(channel(texelAt(x, r), 3), colour.a));
                // An alpha equal to the threshold is not marked: a tinted alpha of 64 gives 255 at
                // threshold 63 and 0 at 64.
                bytes[static_cast<std::size_t>(r) * stride * 4 + x] = alpha > threshold ? 255 : 0;
            }
        }
        image = pixman_image_create_bits(PIXMAN_a8, rect.width, rect.height, bits.get(), stride * 4);
        // pixman does not own bits passed to it, so the buffer must be kept; moving the unique_ptr
        // leaves its address as it was.
        buffers_.push_back(std::move(bits));
        ++copies_;
    } else {
        auto bits = std::make_unique<std::uint32_t[]>(static_cast<std::size_t>(rect.width) * rect.height);
        for (int r = 0; r < rect.height; ++r) {
            for (int x = 0; x < rect.width; ++x) {
                bits[static_cast<std::size_t>(r) * rect.width + x] = prepared(texelAt(x, r), colour, prep);
            }
        }
        image = pixman_image_create_bits(format_, rect.width, rect.height, bits.get(), rect.width * 4);
        buffers_.push_back(std::move(bits));
        ++copies_;
    }
    // Bilinear filtering would blend a mask's 0 and 255 into values in between.
    const bool nearest =
        prep == SourcePrep::StencilMask || texture->filter() == engine::Texture2D::Filter::Nearest;
    pixman_image_set_filter(image, nearest ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
    images_.emplace(key, image);
    return image;
}

pixman_image_t* PixmanSources::solid(engine::Color4B colour, SourcePrep prep, int threshold) {
    const Key key{nullptr,
                  0,
                  0,
                  0,
                  0,
                  false,
                  wordOf(colour),
                  static_cast<int>(prep),
                  prep == SourcePrep::StencilMask ? threshold : 0};
    if (auto found = images_.find(key); found != images_.end()) return found->second;
    pixman_image_t* image = nullptr;
    if (prep == SourcePrep::StencilMask) {
        // Same strict comparison as for texels. The null result is not cached, so it is decided
        // anew on each call.
        if (colour.a <= threshold) return nullptr;
        const pixman_color_t white{0xffff, 0xffff, 0xffff, 0xffff};
        image = pixman_image_create_solid_fill(&white);
    } else {
        // A texel of all ones takes on the colour itself, so solids and texels share the same
        // alpha arithmetic.
        const std::uint32_t word = prepared(0xffffffffu, colour, prep);
        // In pixman's eyes the first colour channel of an a8r8g8b8 word is our blue byte.
        const bool swapped = format_ == PIXMAN_a8r8g8b8;
        // 257 stretches a byte over the full 16 bits: 255 becomes 65535 and 128 becomes 32896.
        auto wide = [&](int i) { return static_cast<std::uint16_t>(channel(word, i) * 257); };
        const pixman_color_t c{swapped ? wide(2) : wide(0), wide(1), swapped ? wide(0) : wide(2), wide(3)};
        image = pixman_image_create_solid_fill(&c);
    }
    images_.emplace(key, image);
    return image;
}

}  // namespace scenebench
