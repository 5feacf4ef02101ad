// Images and PNG: lossless round trips, the premultiplied-alpha switch, and bad files (not a PNG,
// truncated, corrupted, oversized) ending in an empty image and one "PNG:" line, never a crash.
#include <sys/resource.h>
#include <zlib.h>

#include <cstring>
#include <string>

#include "RenderFixtures.h"
#include "engine/render/Image.h"
#include "engine/render/PngCodec.h"
#include "tests/support/PlainPng.h"

namespace {

using engine::Color4B;
using engine::Image;
using rendertest::RenderTest;

using rendertest::ImagePtr;

// The result of initWithImageData is dropped on purpose: a failed decode still gives a non-null
// image, and callers tell the two apart with isEmpty(). No UnmarkedPng argument is passed, so a
// file without the marker is taken as straight colour and then follows the premultiply switch as
// it stands at the time of the call.
ImagePtr decode(const std::vector<unsigned char>& bytes) {
    ImagePtr image(new Image());
    image->initWithImageData(bytes.data(), bytes.size());
    return image;
}

// A small image with every alpha form: opaque, half, clear, and colours that premultiply unevenly.
std::vector<std::uint8_t> sampleRgba() {
    // The width must stay 5, because x indexes the five alphas directly. The colours depend on x
    // and y, so swapped rows or columns show up in a comparison: pixel (1, 2) is 200 - 10, 100 +
    // 80, 50 + 2 with alpha 128, that is {190, 180, 52, 128}.
    return rendertest::pixels(5, 3, [](int x, int y) -> Color4B {
        const std::uint8_t alphas[5] = {255, 128, 0, 1, 77};
        return {static_cast<std::uint8_t>(200 - x * 10), static_cast<std::uint8_t>(100 + y * 40),
                static_cast<std::uint8_t>(50 + x * y), alphas[x]};
    });
}

class ImagePngTest : public RenderTest {
protected:
    void TearDown() override {
        // The switch is static, so it outlives the test that changed it. Putting it back here
        // covers tests that stop early at a failed ASSERT, and the next test can count on the
        // default.
        Image::setPNGPremultipliedAlphaEnabled(true);
        RenderTest::TearDown();
    }
    static std::vector<unsigned char> samplePng() {
        std::vector<unsigned char> png;
        // EXPECT is used because ASSERT can only return from a void function. The call says
        // nothing of premultiplied pixels, so the file carries no marker.
        EXPECT_TRUE(engine::encodePng(sampleRgba().data(), 5, 3, png));
        return png;
    }
};

TEST_F(ImagePngTest, StraightDecodingGivesBackTheEncodedBytesRowsTopFirst) {
    Image::setPNGPremultipliedAlphaEnabled(false);
    ImagePtr image = decode(samplePng());
    ASSERT_FALSE(image->isEmpty());
    EXPECT_EQ(image->width(), 5);
    EXPECT_EQ(image->height(), 3);
    EXPECT_FALSE(image->hasPremultipliedAlpha());
    const std::vector<std::uint8_t> expected = sampleRgba();
    // The length is compared first, so that memcmp stays within both buffers.
    ASSERT_EQ(image->dataLength(), expected.size());
    EXPECT_EQ(0, std::memcmp(image->data(), expected.data(), expected.size()));
    EXPECT_EQ(image->pixelAt(1, 2), (Color4B{190, 180, 52, 128}));  // row 2 = third from the top
}

TEST_F(ImagePngTest, PremultipliedDecodingRoundsEachChannelTimesAlpha) {
    ASSERT_TRUE(Image::isPNGPremultipliedAlphaEnabled());  // the default
    ImagePtr image = decode(samplePng());
    ASSERT_FALSE(image->isEmpty());
    EXPECT_TRUE(image->hasPremultipliedAlpha());
    const std::vector<std::uint8_t> straight = sampleRgba();
    for (std::size_t i = 0; i < straight.size(); i += 4) {
        const int a = straight[i + 3];
        for (int c = 0; c < 3; ++c) {
            // Rounding is to the nearest level, not down. For pixel (1, 0), red 190 with alpha 128
            // gives 95.37, so 95; for pixel (3, 0), red 170 with alpha 1 gives 0.67, so 1, where
            // cutting off would give 0. Alpha 0 turns all three channels to 0.
            const int expected = static_cast<int>(std::lround(straight[i + c] * a / 255.0));
            ASSERT_EQ(image->data()[i + c], expected) << "byte " << i + c;
        }
        ASSERT_EQ(image->data()[i + 3], a);
    }
    // The switch is read at decode time: turning it off affects the next decode only.
    Image::setPNGPremultipliedAlphaEnabled(false);
    // The image decoded earlier keeps the form it was decoded in; the flag belongs to the image
    // and does not follow the switch.
    EXPECT_TRUE(image->hasPremultipliedAlpha());
    EXPECT_FALSE(decode(samplePng())->hasPremultipliedAlpha());
}

TEST_F(ImagePngTest, SaveToFileWritesAPngThatLoadsBackByName) {
    Image::setPNGPremultipliedAlphaEnabled(false);
    ImagePtr original(new Image());
    const std::vector<std::uint8_t> rgba = sampleRgba();
    // The last argument declares the pixels straight. With the switch off as well, neither saving
    // nor loading has a multiplication to do, so the bytes must match exactly.
    ASSERT_TRUE(original->initWithRawData(rgba.data(), 5, 3, false));
    ASSERT_TRUE(original->saveToFile(dir_.file("saved.png")));

    ImagePtr loaded(new Image());
    ASSERT_TRUE(loaded->initWithImageFile("saved.png"));  // resolved under the assets root
    ASSERT_EQ(loaded->dataLength(), rgba.size());
    EXPECT_EQ(0, std::memcmp(loaded->data(), rgba.data(), rgba.size()));
    EXPECT_EQ(logged("PNG:"), 0);
}

TEST_F(ImagePngTest, UnpremultiplyingIsTheExactInverseOfPremultiplying) {
    // Alpha starts at 1 and c stops at a, because a premultiplied channel cannot exceed its alpha.
    // For c = 3 and a = 7, 3 * 255 / 7 is about 109, and 109 * 7 / 255 is 2.99, which must round
    // back to 3. The save and load test below relies on this to get identical bytes.
    for (unsigned a = 1; a < 256; ++a) {
        for (unsigned c = 0; c <= a; ++c) ASSERT_EQ(engine::mulDiv255(engine::unpremultiply(c, a), a), c) << c << "/" << a;
    }
    EXPECT_EQ(engine::unpremultiply(0, 0), 0);
    EXPECT_EQ(engine::unpremultiply(200, 100), 255);  // not a premultiplied colour: clamped
}

// A premultiplied image (what a canvas holds) saves as a standard PNG with the marker; the game's
// premultiplied load gives back the very bytes; an unmarked file of an earlier version, declared
// premultiplied, loads without being multiplied a second time.
TEST_F(ImagePngTest, PremultipliedPixelsSaveStraightAndEveryFormLoadsBackRight) {
    std::vector<std::uint8_t> straight = sampleRgba();
    std::vector<std::uint8_t> premultiplied = straight;
    for (std::size_t i = 0; i < premultiplied.size(); i += 4) {
        for (std::size_t c = i; c < i + 3; ++c) premultiplied[c] = engine::mulDiv255(straight[c], straight[i + 3]);
    }
    ImagePtr canvas(new Image());
    ASSERT_TRUE(canvas->initWithRawData(premultiplied.data(), 5, 3, true));
    // The text entry travels inside the PNG and is looked up again after loading.
    canvas->setText("generation", "7");
    ASSERT_TRUE(canvas->saveToFile(dir_.file("new.png")));

    // Reading with readPlainPng instead of Image shows the colours as stored in the file, before
    // Image applies its own alpha handling.
    const qztest::PlainPng plain = qztest::readPlainPng(dir_.file("new.png"));
    ASSERT_TRUE(plain.ok());
    for (std::size_t i = 0; i < premultiplied.size(); i += 4) {
        const unsigned a = premultiplied[i + 3];
        ASSERT_EQ(plain.rgba[i + 3], a);
        for (std::size_t c = i; c < i + 3; ++c) {
            ASSERT_EQ(plain.rgba[c], engine::unpremultiply(premultiplied[c], a)) << "byte " << c;
            // The colour was painted straight; premultiplying lost at most 255 / a levels of it.
            if (a > 0) {
                // One premultiplied level stands for 255 / a straight ones, so the allowed
                // difference grows as alpha falls. The division is between integers: alpha 128
                // allows 2, alpha 77 allows 4, and alpha 1 allows 256, which is no limit at all.
                // Alpha 0 is left out because its colour is gone.
                ASSERT_LE(std::abs(int(plain.rgba[c]) - int(straight[c])), int(255 / a + 1)) << c;
            }
        }
    }

    ImagePtr again(new Image());
    // The argument speaks only for files without the marker. This one has it, so its straight
    // colours must still be multiplied once; taking them as premultiplied already would leave them
    // too bright.
    ASSERT_TRUE(again->initWithImageFile(dir_.file("new.png"), engine::UnmarkedPng::premultiplied));
    EXPECT_TRUE(again->hasPremultipliedAlpha());
    EXPECT_EQ(0, std::memcmp(again->data(), premultiplied.data(), premultiplied.size()));
    EXPECT_EQ(again->texts().at("generation"), "7");

    // An earlier version's file: the premultiplied bytes, no marker.
    std::vector<unsigned char> legacy;
    // The premultiplied bytes go in as they are, with nothing to tell a reader so.
    ASSERT_TRUE(engine::encodePng(premultiplied.data(), 5, 3, legacy));
    ImagePtr old = decode(legacy);
    ImagePtr oldAsSave(new Image());
    // The caller's word replaces the missing marker, so the bytes are kept untouched. Plain
    // decode() above multiplies them again: red 95 with alpha 128 becomes 48, which is why the two
    // results must differ.
    ASSERT_TRUE(oldAsSave->initWithImageData(legacy.data(), legacy.size(), engine::UnmarkedPng::premultiplied));
    EXPECT_EQ(0, std::memcmp(oldAsSave->data(), premultiplied.data(), premultiplied.size()));
    EXPECT_NE(0, std::memcmp(old->data(), premultiplied.data(), premultiplied.size()))
        << "an unmarked file is a standard one unless the caller says otherwise";
    Image::setPNGPremultipliedAlphaEnabled(false);
    ImagePtr oldStraight(new Image());
    // With the switch off the loader has to divide the alpha back out: 95 with alpha 128 becomes
    // 189, not the 190 first painted. The comparison is therefore with the colours stored in
    // new.png and not with the sample.
    ASSERT_TRUE(oldStraight->initWithImageData(legacy.data(), legacy.size(), engine::UnmarkedPng::premultiplied));
    EXPECT_FALSE(oldStraight->hasPremultipliedAlpha());
    ASSERT_EQ(oldStraight->dataLength(), plain.rgba.size());
    EXPECT_EQ(0, std::memcmp(oldStraight->data(), plain.rgba.data(), plain.rgba.size()))
        << "read straight, an old save gives the colours a new one stores";
}

TEST_F(ImagePngTest, BadInputEndsInAnEmptyImageAndOneLogLine) {
    const std::vector<unsigned char> good = samplePng();
    // IHDR is the first chunk: length (4), type (4), data (13) from byte 8, then its CRC.
    auto withIhdr = [&](std::uint32_t width, std::uint32_t height) {
        std::vector<unsigned char> png = good;
        for (int i = 0; i < 4; ++i) {
            // PNG numbers are big-endian, so 8193 is written as 00 00 20 01. Width sits at bytes
            // 16 to 19 and height at 20 to 23.
            png[16 + i] = static_cast<unsigned char>(width >> (24 - 8 * i));
            png[20 + i] = static_cast<unsigned char>(height >> (24 - 8 * i));
        }
        // The CRC covers the type and the data, 4 + 13 = 17 bytes from byte 12, and is stored at
        // byte 29. Without a fresh one the file would be refused for its CRC and the size check
        // would never be reached.
        const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, png.data() + 12, 17));
        for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
        return png;
    };
    std::vector<unsigned char> flippedData = good;
    // The end chunk takes the last 12 bytes and the image data's CRC the 4 before it, so 20 from
    // the end is still in the chunk's data.
    flippedData[good.size() - 20] ^= 0x40;  // inside the image data: its CRC no longer matches

    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    // The cuts follow the chunk layout: 8 bytes of signature, then a header chunk of 4 + 4 + 13 +
    // 4 = 25 bytes that ends at byte 33. A cut at 20 keeps the width but loses the height.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0}},
        {"signature only", std::vector<unsigned char>(good.begin(), good.begin() + 8)},
        {"cut inside the header", std::vector<unsigned char>(good.begin(), good.begin() + 20)},
        {"cut after the header", std::vector<unsigned char>(good.begin(), good.begin() + 33)},
        {"cut inside the image data", std::vector<unsigned char>(good.begin(), good.end() - 20)},
        {"cut before the end chunk", std::vector<unsigned char>(good.begin(), good.end() - 12)},
        {"corrupted image data", flippedData},
        {"wider than 8192", withIhdr(8193, 3)},
        {"taller than 8192", withIhdr(5, 9000)},
        {"zero width", withIhdr(0, 3)},
    };
    for (const Case& c : cases) {
        // Clearing per case makes the count of one below belong to this case alone.
        engine::clearCapturedLog();
        ImagePtr image(new Image());
        EXPECT_FALSE(image->initWithImageData(c.bytes.data(), c.bytes.size())) << c.what;
        EXPECT_TRUE(image->isEmpty()) << c.what;
        EXPECT_EQ(image->width(), 0) << c.what;
        EXPECT_EQ(logged("PNG:"), 1) << c.what;
    }
    // The header rewriting itself is sound: the largest allowed size passes the size check and
    // then fails only for the missing rows.
    engine::clearCapturedLog();
    // The sample's three rows of five pixels are far too little for one row of 8192. The failure
    // must therefore come from the data, and a message with "limit" in it would mean that the size
    // check refuses 8192 itself.
    ImagePtr largest = decode(withIhdr(8192, 1));
    EXPECT_TRUE(largest->isEmpty());
    ASSERT_EQ(logged("PNG:"), 1);
    EXPECT_EQ(engine::capturedLogLines().back().find("limit"), std::string::npos);
}

TEST_F(ImagePngTest, MissingFileLogsAndLeavesTheImageEmpty) {
    ImagePtr image(new Image());
    EXPECT_FALSE(image->initWithImageFile("nowhere.png"));
    EXPECT_TRUE(image->isEmpty());
    EXPECT_EQ(logged("PNG:"), 1);
}

// PNG files put together chunk by chunk, for the damage an encoder would never write.
void appendChunk(std::vector<unsigned char>& png, const std::string& type,
                 const std::vector<unsigned char>& data, bool goodCrc = true) {
    auto be32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) png.push_back(static_cast<unsigned char>(v >> (24 - 8 * i)));
    };
    // The length counts the data only, while the CRC covers type and data. That is why start is
    // taken after the length has been written.
    be32(static_cast<std::uint32_t>(data.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type.begin(), type.end());
    png.insert(png.end(), data.begin(), data.end());
    std::uint32_t crc =
        static_cast<std::uint32_t>(crc32(0, png.data() + start, static_cast<uInt>(png.size() - start)));
    // Flipping one bit makes certain that the stored CRC differs from the right one.
    be32(goodCrc ? crc : crc ^ 1u);
}

std::vector<unsigned char> header(std::uint32_t width, std::uint32_t height, unsigned char depth,
                                  unsigned char colourType) {
    std::vector<unsigned char> data;
    for (std::uint32_t v : {width, height})
        for (int i = 0; i < 4; ++i) data.push_back(static_cast<unsigned char>(v >> (24 - 8 * i)));
    // After depth and colour type come compression, filter and interlace, all 0, which completes
    // the 13 bytes.
    data.insert(data.end(), {depth, colourType, 0, 0, 0});
    return data;
}

std::vector<unsigned char> deflated(const std::vector<unsigned char>& raw) {
    // compressBound gives the worst-case size; compress then overwrites size with the length used,
    // and the buffer is cut to that.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> out(size);
    compress(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
    out.resize(size);
    return out;
}

// A 2 x 1 palette image with the given pixel indices, palette size and transparency list.
std::vector<unsigned char> palettePng(std::vector<unsigned char> indices, int colours, int transparent) {
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The width is the number of indices, so this must run before the filter byte is put in front
    // of them, or the image would be one pixel too wide.
    appendChunk(png, "IHDR", header(static_cast<std::uint32_t>(indices.size()), 1, 8, 3));
    // Each palette entry is the same grey, so two indices can be told apart only by their alpha.
    appendChunk(png, "PLTE", std::vector<unsigned char>(static_cast<std::size_t>(colours) * 3, 0x80));
    if (transparent > 0)
        appendChunk(png, "tRNS", std::vector<unsigned char>(static_cast<std::size_t>(transparent), 0x40));
    indices.insert(indices.begin(), 0);  // filter: none
    appendChunk(png, "IDAT", deflated(indices));
    appendChunk(png, "IEND", {});
    return png;
}

TEST_F(ImagePngTest, DamageAnEncoderWouldNeverWriteIsRefusedOrLogged) {
    // A text chunk whose CRC does not match, before or after the image data.
    const std::vector<unsigned char> good = samplePng();
    const std::vector<unsigned char> text = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'h', 'i'};
    // Byte 33 is the end of the header chunk, and the end chunk is the last 12 bytes; the text
    // chunk is spliced in at one of these two borders.
    std::vector<unsigned char> badTextFirst(good.begin(), good.begin() + 33);
    appendChunk(badTextFirst, "tEXt", text, false);
    badTextFirst.insert(badTextFirst.end(), good.begin() + 33, good.end());
    std::vector<unsigned char> badTextLast(good.begin(), good.end() - 12);
    appendChunk(badTextLast, "tEXt", text, false);
    badTextLast.insert(badTextLast.end(), good.end() - 12, good.end());
    std::vector<unsigned char> goodText(good.begin(), good.begin() + 33);
    appendChunk(goodText, "tEXt", text);
    goodText.insert(goodText.end(), good.begin() + 33, good.end());

    // loads and logs are separate because a file can load and still log, as the overlong
    // transparency list does. A null logs means that the log must stay empty.
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        bool loads;
        const char* logs;
    } cases[] = {
        {"text chunk with a good CRC", goodText, true, nullptr},
        {"text chunk with a bad CRC before the image data", badTextFirst, false, "CRC"},
        {"text chunk with a bad CRC after the image data", badTextLast, false, "CRC"},
        {"palette indices inside the palette", palettePng({0, 1}, 2, 0), true, nullptr},
        {"a palette index past the palette", palettePng({0, 5}, 2, 0), false, "past the palette"},
        {"a transparency list longer than the palette", palettePng({0, 1}, 2, 4), true, "tRNS"},
    };
    for (const Case& c : cases) {
        engine::clearCapturedLog();
        ImagePtr image = decode(c.bytes);
        EXPECT_EQ(!image->isEmpty(), c.loads) << c.what;
        std::vector<std::string> lines = engine::capturedLogLines();
        if (!c.logs) {
            EXPECT_TRUE(lines.empty()) << c.what << ": " << (lines.empty() ? "" : lines[0]);
        } else {
            ASSERT_EQ(lines.size(), 1u) << c.what;
            EXPECT_NE(lines[0].find(c.logs), std::string::npos) << c.what << ": " << lines[0];
        }
    }
    // Palette images still come out as their colours, with the transparency list's alphas.
    Image::setPNGPremultipliedAlphaEnabled(false);
    // One transparency entry for two colours: index 0 takes 0x40 and index 1, past the list, is
    // opaque. The switch is off because premultiplying would turn 0x80 into 32.
    ImagePtr image = decode(palettePng({0, 1}, 2, 1));
    ASSERT_FALSE(image->isEmpty());
    EXPECT_EQ(image->pixelAt(0, 0), (Color4B{0x80, 0x80, 0x80, 0x40}));
    EXPECT_EQ(image->pixelAt(1, 0), (Color4B{0x80, 0x80, 0x80, 0xff}));
}

TEST_F(ImagePngTest, AHugeHeaderOverATinyFileFailsBeforeItsPixelsAreAllocated) {
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // At four bytes a pixel this header promises 256 MiB, while deflate packs at best about
    // 1032:1. A file under 100 bytes cannot hold that, so the sizes alone are enough to refuse it.
    appendChunk(png, "IHDR", header(8192, 8192, 8, 6));
    appendChunk(png, "IDAT", deflated(std::vector<unsigned char>(64, 0)));
    appendChunk(png, "IEND", {});
    ASSERT_LT(png.size(), 100u);
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    engine::clearCapturedLog();
    ImagePtr image = decode(png);
    getrusage(RUSAGE_SELF, &after);
    EXPECT_TRUE(image->isEmpty());
    ASSERT_EQ(logged("PNG:"), 1);
    EXPECT_NE(engine::capturedLogLines()[0].find("too little image data"), std::string::npos);
    // ru_maxrss is a peak that never falls, so memory taken and released again still counts. The
    // limit is 64 MiB against the 256 MiB of pixels. The large image below has to come after this
    // measurement.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kilobytes of peak memory added";

    // A flat image of the same size that really is there (deflate packs it about 1000:1) loads.
    std::vector<unsigned char> row(1 + 8192 * 4, 0), raw;
    raw.reserve(row.size() * 2048);
    for (int y = 0; y < 2048; ++y) raw.insert(raw.end(), row.begin(), row.end());
    std::vector<unsigned char> flat = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    appendChunk(flat, "IHDR", header(8192, 2048, 8, 6));
    appendChunk(flat, "IDAT", deflated(raw));
    appendChunk(flat, "IEND", {});
    EXPECT_FALSE(decode(flat)->isEmpty());
}

}  // namespace
