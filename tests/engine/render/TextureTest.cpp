// Textures: the GPU row conventions (an image's top row in memory row 0, sub-rectangle updates
// writing rows y upwards), the texture cache keyed by full path, and files decoded in the
// background.
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "RenderFixtures.h"
#include "engine/base/BackgroundWork.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/PngCodec.h"
#include "tests/support/EngineProbes.h"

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

// A file's texture has its size at once and its texels whenever they are read, however far the
// worker has got: waited for, decoded by the reader, or from two readers at once (the bands of a
// frame); the premultiplying switch counts as it was at the call, and the file as it was then.
TEST_F(TextureTest, AFileDecodedInTheBackgroundReadsAsIfLoadedAtOnce) {
    const Color4B straight{200, 100, 50, 128};
    const Color4B premultiplied{100, 50, 25, 128};
    auto writePng = [&](const std::string& name, Color4B colour) {
        const std::vector<std::uint8_t> rgba = rendertest::pixels(64, 32, [&](int, int) { return colour; });
        Image image;
        image.initWithRawData(rgba.data(), 64, 32, false);
        ASSERT_TRUE(image.saveToFile(dir_.file(name)));
    };
    TextureCache& cache = TextureCache::instance();
    struct Case {
        const char* what;
        bool premultiply;
        int readers;            // threads reading the texels at once
        bool workerFirst;       // the worker has finished before the first read
    };
    const Case cases[] = {{"read at once", true, 1, false},
                          {"read after the worker", true, 1, true},
                          {"two readers", true, 2, false},
                          {"straight", false, 1, false}};
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "page" + std::to_string(file++) + ".png";
        writePng(name, straight);
        Image::setPNGPremultipliedAlphaEnabled(c.premultiply);
        Texture2D* texture = cache.addImage(name);
        Image::setPNGPremultipliedAlphaEnabled(true);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->width(), 64);
        EXPECT_EQ(texture->height(), 32);
        EXPECT_EQ(texture->hasPremultipliedAlpha(), c.premultiply);
        writePng(name, {1, 2, 3, 4});  // rewritten after the call: not what the texture shows
        if (c.workerFirst) engine::waitForBackgroundWork();
        const Color4B expected = c.premultiply ? premultiplied : straight;
        std::vector<Color4B> seen(static_cast<std::size_t>(c.readers));
        std::vector<std::thread> readers;
        for (int r = 0; r < c.readers; ++r) {
            readers.emplace_back([&, r] {
                const std::uint32_t t = texture->texels()[31 * 64 + 63];
                seen[static_cast<std::size_t>(r)] = {static_cast<std::uint8_t>(t), static_cast<std::uint8_t>(t >> 8),
                                                     static_cast<std::uint8_t>(t >> 16),
                                                     static_cast<std::uint8_t>(t >> 24)};
            });
        }
        for (std::thread& reader : readers) reader.join();
        for (const Color4B& colour : seen) EXPECT_EQ(colour, expected);
        EXPECT_EQ(texture->texelAt(0, 0), expected);
    }

    // A truncated file is refused at the call; one whose compressed pixels are broken (its chunks
    // whole) gives a transparent texture and the decoder's line.
    writePng("whole.png", straight);
    std::string bytes;
    ASSERT_TRUE(engine::FileUtils::instance().readFileAt(dir_.file("whole.png"), bytes));
    qztest::writeRaw(dir_.file("cut.png"), bytes.substr(0, bytes.size() - 20));
    std::string broken = bytes;
    const std::size_t data = broken.find("IDAT") + 4;
    for (std::size_t i = data; i < data + 16; ++i) broken[i] = static_cast<char>(broken[i] ^ 0x5a);
    qztest::writeRaw(dir_.file("broken.png"), broken);
    engine::setLogCapture(true);
    EXPECT_EQ(cache.addImage("cut.png"), nullptr);
    Texture2D* brokenTexture = cache.addImage("broken.png");
    ASSERT_NE(brokenTexture, nullptr);
    EXPECT_EQ(brokenTexture->texelAt(5, 5), (Color4B{0, 0, 0, 0}));
    bool decoderSaid = false;
    for (const std::string& line : engine::capturedLogLines()) decoderSaid |= line.rfind("PNG: " + dir_.file("broken.png"), 0) == 0;
    engine::setLogCapture(false);
    EXPECT_TRUE(decoderSaid);
}

}  // namespace
