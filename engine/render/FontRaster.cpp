// Glyph rasterising into a coverage buffer and its upload as a premultiplied white texture.
#include "engine/render/FontRaster.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/FontFace.h"
#include "engine/render/Texture2D.h"

namespace engine {

Texture2D* renderTextTexture(FontFace& face, const TextLayout& layout) {
    if (layout.glyphs.empty() || !face.setSize(layout.fontSize)) return nullptr;
    // Clamped before the conversion: a size past the texture limit is cut to it below anyway.
    auto pixels = [](float size) {
        return static_cast<int>(std::ceil(std::min(size, static_cast<float>(kMaxTextureSize) + 1.0f)));
    };
    int width = pixels(layout.size.width);
    int height = pixels(layout.size.height);
    if (width <= 0 || height <= 0) return nullptr;
    if (width > kMaxTextureSize || height > kMaxTextureSize) {
        logWarning("FONT: text of %d x %d pixels is cut to %d pixels", width, height, kMaxTextureSize);
        width = std::min(width, kMaxTextureSize);
        height = std::min(height, kMaxTextureSize);
    }
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(width) * height, 0);
    for (const PlacedGlyph& glyph : layout.glyphs) {
        // Other labels may have set the shared faces to their size since this text was laid out.
        glyph.face->setSize(layout.fontSize);
        glyph.face->drawGlyph(glyph.glyph, glyph.x, glyph.y, coverage.data(), width, height);
    }
    Texture2D* texture = Texture2D::create(width, height, true);
    if (!texture) return nullptr;
    std::uint32_t* texels = texture->texels();
    for (std::size_t i = 0; i < coverage.size(); ++i) texels[i] = coverage[i] * 0x01010101u;
    return texture;
}

}  // namespace engine
