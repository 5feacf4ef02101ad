// Pixel copies between images and render textures, checked byte for byte: image pixels addressed
// from the bottom row with clamping, blocks landing on the right texture rows in place, the image
// read back unchanged after a round trip, keeping only opaque white, and clearing.
#include <cstring>
#include <vector>

#include "ToolkitFixture.h"
#include "game/core/VkHelper.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/render/Image.h"

namespace {

using engine::Color4B;
using engine::Image;
using engine::RenderTexture;

// Every pixel tells where it came from: R = column, G = image row (top first), B = 7, A = 200 + column.
engine::RefPtr<Image> labelledImage(int w, int h) {
    std::vector<std::uint8_t> rgba;
    for (int row = 0; row < h; ++row) {
        for (int x = 0; x < w; ++x) {
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(row), 7,
                                     static_cast<std::uint8_t>(200 + x)});
        }
    }
    auto* image = new Image();
    image->initWithRawData(rgba.data(), w, h, false);
    engine::RefPtr<Image> held(image);
    image->release();
    return held;
}

Color4B labelOf(int x, int imageRow) {
    return {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(imageRow), 7,
            static_cast<std::uint8_t>(200 + x)};
}

// A canvas filled with a marker colour, so untouched pixels can be told apart.
const Color4B kMarker{10, 20, 30, 40};

engine::RefPtr<RenderTexture> markedCanvas(int w, int h) {
    engine::RefPtr<RenderTexture> canvas(RenderTexture::create(w, h));
    canvas->clear(10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 40 / 255.0f);
    return canvas;
}

// Texture memory row `row` (0 = bottom of the canvas).
Color4B texel(RenderTexture* canvas, int x, int row) { return canvas->sprite()->texture()->texelAt(x, row); }

using VkHelperPixelsTest = toolkit::ToolkitTest;

TEST_F(VkHelperPixelsTest, PixelsAreAddressedFromTheBottomRowAndClamped) {
    engine::RefPtr<Image> image = labelledImage(4, 3);
    image->data()[(2 * 4 + 3) * 4 + 3] = 0;  // bottom-right pixel fully transparent
    struct Case {
        int x, y;
        int column, imageRow;
    };
    const Case cases[] = {
        {0, 0, 0, 2},  {3, 2, 3, 0},  {1, 1, 1, 1},  // inside
        {9, -3, 3, 2}, {-1, 5, 0, 0}, {2, 3, 2, 0},  // outside: the nearest edge pixel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(VkHelper::getMemPointer(image.get(), c.x, c.y),
                  image->data() + (c.imageRow * 4 + c.column) * 4);
    }
    EXPECT_EQ(VkHelper::isPixelOpacity(image.get(), 4 + 5, -3), 0);
    EXPECT_EQ(VkHelper::isPixelOpacity(image.get(), 2, 0), 202);
}

TEST_F(VkHelperPixelsTest, SubImageToRenderCopiesABlockToTheLowerLeftCorner) {
    engine::RefPtr<Image> image = labelledImage(6, 5);
    engine::RefPtr<RenderTexture> canvas = markedCanvas(4, 4);
    engine::Texture2D* texture = canvas->sprite()->texture();

    // Columns 1 … 3, rows 2 … 3 counted from the image's bottom (image rows 2 and 1).
    VkHelper::subImageToRender(image.get(), 1, 2, canvas.get(), 3, 2);

    EXPECT_EQ(canvas->sprite()->texture(), texture);
    EXPECT_EQ(canvas->childrenCount(), 0u);
    for (int row = 0; row < 4; ++row) {
        for (int x = 0; x < 4; ++x) {
            SCOPED_TRACE(testing::Message() << x << ", " << row);
            const bool copied = x < 3 && row < 2;
            EXPECT_EQ(texel(canvas.get(), x, row), copied ? labelOf(1 + x, 5 - 1 - (2 + row)) : kMarker);
        }
    }
}

TEST_F(VkHelperPixelsTest, ImageToSubRenderPlacesTheLowerLeftBlockAndReadsBackUpright) {
    engine::RefPtr<Image> image = labelledImage(3, 4);
    engine::RefPtr<RenderTexture> canvas = markedCanvas(6, 5);

    // The image's lower-left 2 × 3 block into columns 3 … 4, rows 1 … 3 from the canvas's bottom.
    VkHelper::imageToSubRender(image.get(), 2, 3, canvas.get(), 3, 1);

    for (int row = 0; row < 5; ++row) {
        for (int x = 0; x < 6; ++x) {
            SCOPED_TRACE(testing::Message() << x << ", " << row);
            const bool copied = x >= 3 && x < 5 && row >= 1 && row < 4;
            EXPECT_EQ(texel(canvas.get(), x, row), copied ? labelOf(x - 3, 4 - 1 - (row - 1)) : kMarker);
        }
    }

    // A whole image copied in and read back comes out byte for byte, rows top first.
    engine::RefPtr<Image> picture = labelledImage(5, 3);
    engine::RefPtr<RenderTexture> page(RenderTexture::create(5, 3));
    VkHelper::imageToSubRender(picture.get(), 5, 3, page.get(), 0, 0);
    Image* back = page->newImage(true);
    ASSERT_EQ(back->dataLength(), picture->dataLength());
    EXPECT_EQ(std::memcmp(back->data(), picture->data(), picture->dataLength()), 0);
    back->release();

    // And the reverse direction gets the same picture back into a piece-sized canvas.
    engine::RefPtr<RenderTexture> piece(RenderTexture::create(5, 3));
    Image* pageBack = page->newImage(true);
    VkHelper::subImageToRender(pageBack, 0, 0, piece.get(), 5, 3);
    pageBack->release();
    Image* pieceBack = piece->newImage(true);
    EXPECT_EQ(std::memcmp(pieceBack->data(), picture->data(), picture->dataLength()), 0);
    pieceBack->release();
}

TEST_F(VkHelperPixelsTest, LeftWhiteTexKeepsOnlyExactlyOpaqueWhite) {
    // A 4 × 3 picture, rows top first: a white background with a black line, a near-white pixel
    // and a white pixel that is not quite opaque.
    const Color4B W{255, 255, 255, 255}, K{0, 0, 0, 255}, N{254, 255, 255, 255}, T{255, 255, 255, 254};
    const Color4B picture[3][4] = {{W, K, K, W}, {W, N, W, T}, {K, W, W, W}};
    const Color4B none{0, 0, 0, 0};

    for (bool fromImage : {true, false}) {
        SCOPED_TRACE(fromImage ? "from an image" : "from the texture itself");
        engine::RefPtr<RenderTexture> canvas = markedCanvas(4, 3);
        auto* image = new Image();
        image->initWithRawData(&picture[0][0].r, 4, 3, true);
        if (!fromImage) VkHelper::imageToSubRender(image, 4, 3, canvas.get(), 0, 0);

        VkHelper::leftWhiteTex(canvas.get(), fromImage ? image : nullptr);

        for (int row = 0; row < 3; ++row) {
            for (int x = 0; x < 4; ++x) {
                SCOPED_TRACE(testing::Message() << x << ", " << row);
                const Color4B source = picture[2 - row][x];
                EXPECT_EQ(texel(canvas.get(), x, row), source == W ? W : none);
            }
        }
        image->release();
    }
}

TEST_F(VkHelperPixelsTest, ClearTextureMakesEveryPixelTransparent) {
    engine::RefPtr<RenderTexture> canvas = markedCanvas(7, 3);
    VkHelper::clearTexture(canvas.get());
    for (int row = 0; row < 3; ++row) {
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(texel(canvas.get(), x, row), Color4B(0, 0, 0, 0)) << x << ", " << row;
    }
}

}  // namespace
