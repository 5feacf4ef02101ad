// Textures: the GPU row conventions (an image's top row in memory row 0, sub-rectangle updates
// writing rows y upwards) and the texture cache keyed by full path.
#include <cstring>

#include "RenderFixtures.h"
#include "engine/render/Image.h"

namespace {

using engine::Color4B;
using engine::Image;
using engine::Texture2D;
using engine::TextureCache;
using rendertest::RenderTest;

using TextureTest = RenderTest;

// Compares texels in texture memory with the pixels handed in, then checks how the shared
// TextureCache identifies its entries. The first two tests use rendertest::signature, which gives
// a colour for each position, so a flipped or shifted row shows up as a mismatch. The cache test
// writes a PNG into the fixture's directory and asks for it by bare name and by full path. It
// empties the cache at the end.
TEST_F(TextureTest, AnImageUploadsItsTopRowIntoMemoryRowZero) {
    const std::vector<std::uint8_t> rgba = rendertest::pixels(3, 4, rendertest::signature);
    Image* image = new Image();
    image->initWithRawData(rgba.data(), 3, 4, false);
    engine::RefPtr<Texture2D> texture = Texture2D::createWithImage(image);
    image->release();
    ASSERT_TRUE(texture);
    EXPECT_FALSE(texture->hasPremultipliedAlpha());
    EXPECT_EQ(texture->defaultBlendFunc(), engine::BlendFunc::straight());
    for (int row = 0; row < 4; ++row) {
        for (int x = 0; x < 3; ++x) EXPECT_EQ(texture->texelAt(x, row), rendertest::signature(x, row));
    }
}

TEST_F(TextureTest, UpdateWritesDataRowsFromYUpwardsInsideTheBlockOnly) {
    // One uniform colour, so that a texel written outside the block is noticed.
    engine::RefPtr<Texture2D> texture = rendertest::texture(6, 5, [](int, int) {
        return Color4B{9, 9, 9, 9};
    });
    const std::vector<std::uint8_t> block = rendertest::pixels(3, 2, rendertest::signature);
    // Position (2, 1), size 3 × 2: columns 2 to 4 and rows 1 to 2 are replaced.
    texture->updateWithData(block.data(), 2, 1, 3, 2);
    for (int row = 0; row < 5; ++row) {
        for (int x = 0; x < 6; ++x) {
            const bool inside = x >= 2 && x < 5 && row >= 1 && row < 3;
            // Data row 0 lands in row 1 and data row 1 in row 2, without a flip: texel (4, 2)
            // holds signature(2, 1).
            const Color4B expected = inside ? rendertest::signature(x - 2, row - 1) : Color4B{9, 9, 9, 9};
            EXPECT_EQ(texture->texelAt(x, row), expected) << x << "," << row;
        }
    }
}

TEST_F(TextureTest, CacheKeysByFullPathAndReloadsAfterRemoval) {
    // Each call overwrites the same file, so only the cache can make the old colour reappear.
    auto writePng = [&](Color4B colour) {
        const std::vector<std::uint8_t> rgba = rendertest::pixels(2, 2, [&](int, int) { return colour; });
        Image* image = new Image();
        image->initWithRawData(rgba.data(), 2, 2, false);
        ASSERT_TRUE(image->saveToFile(dir_.file("page.png")));
        image->release();
    };
    writePng({10, 20, 30, 255});
    TextureCache& cache = TextureCache::instance();
    Texture2D* byName = cache.addImage("page.png");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(cache.addImage(dir_.file("page.png")), byName);  // same file, same texture
    EXPECT_EQ(cache.getTextureForKey(dir_.file("page.png")), byName);
    EXPECT_EQ(cache.getTextureForKey("page.png"), byName);
    EXPECT_EQ(byName->texelAt(0, 0), (Color4B{10, 20, 30, 255}));

    // Rewriting the file changes nothing until the entry is removed.
    writePng({200, 100, 50, 255});
    EXPECT_EQ(cache.addImage("page.png")->texelAt(0, 0), (Color4B{10, 20, 30, 255}));
    // Removed by full path and then looked up by bare name, since both must lead to the same key.
    // The test holds no reference of its own, so byName must not be used from here on.
    cache.removeTextureForKey(dir_.file("page.png"));
    EXPECT_EQ(cache.getTextureForKey("page.png"), nullptr);
    EXPECT_EQ(cache.addImage("page.png")->texelAt(0, 0), (Color4B{200, 100, 50, 255}));

    // An image added under a key of one's own; a missing file is not cached.
    const std::vector<std::uint8_t> rgba = rendertest::pixels(1, 1, [](int, int) {
        return Color4B{1, 2, 3, 4};
    });
    Image* image = new Image();
    image->initWithRawData(rgba.data(), 1, 1, true);
    Texture2D* keyed = cache.addImage(image, "snapshot");
    image->release();
    EXPECT_EQ(cache.getTextureForKey("snapshot"), keyed);
    EXPECT_EQ(cache.addImage("missing.png"), nullptr);
    // Exactly page.png and snapshot; the failed load of missing.png has left no entry.
    EXPECT_EQ(cache.textureCount(), 2u);
    cache.removeAllTextures();
    EXPECT_EQ(cache.textureCount(), 0u);
}

}  // namespace
