// Sprite sheets: property-list frames (plain, rotated, trimmed; both key families; aliases)
// drawn by sprites exactly where their texels are, and broken sheets adding nothing.
#include <filesystem>

#include "RenderFixtures.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/Image.h"
#include "engine/render/PropertyList.h"

namespace {

using engine::Color4B;
using engine::RenderTarget;
using engine::Sprite;
using engine::SpriteFrameCache;
using rendertest::RenderTest;

// Writes small property lists and one page image to a temporary directory, loads them through the
// shared frame cache and compares what sprites draw with the page's known colours. The page is
// written before each test, and a sheet has to be loaded before a sprite can be made from one of
// its frame names. The two string builders insert their arguments as they are, without escaping
// XML, which lets a test place broken entries in a sheet. The parser test at the end works on text
// alone.
std::string plist(const std::string& framesBody, const std::string& texture = "sheet.png") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
           "version=\"1.0\"><dict>\n<key>frames</key><dict>" +
           framesBody + "</dict>\n<key>metadata</key><dict><key>format</key><integer>2</integer>" +
           "<key>textureFileName</key><string>" + texture + "</string></dict></dict></plist>\n";
}

// The rectangle holds the page position and the upright size, even for a rotated frame: {2,3}
// turned covers 3 × 2 texels. The offset is from the centre of the untrimmed picture, with y
// pointing up.
std::string frame2(const std::string& name, const std::string& rect, const std::string& offset, bool rotated,
                   const std::string& source) {
    return "<key>" + name + "</key><dict><key>frame</key><string>" + rect +
           "</string><key>offset</key><string>" + offset + "</string><key>rotated</key>" +
           (rotated ? "<true/>" : "<false/>") + "<key>sourceSize</key><string>" + source + "</string></dict>";
}

class SpriteSheetTest : public RenderTest {
protected:
    void SetUp() override {
        // Must come first: it points the assets root at dir_, which is where the page and sheets
        // go.
        RenderTest::SetUp();
        // The page: 8 × 8 texels, each different, opaque; written straight, loaded premultiplied
        // (a no-op for opaque texels).
        std::filesystem::create_directories(dir_.file("anim"));
        const std::vector<std::uint8_t> rgba = rendertest::pixels(8, 8, rendertest::signature);
        engine::Image* page = new engine::Image();
        // The last argument marks the bytes as not premultiplied.
        page->initWithRawData(rgba.data(), 8, 8, false);
        page->saveToFile(dir_.file("anim/sheet.png"));
        // Gives back the reference that came with new; no smart pointer holds this image.
        page->release();
    }
    // Names such as "anim/x.plist" rely on the directory SetUp made.
    void writeSheet(const std::string& name, const std::string& text) {
        qztest::writeRaw(dir_.file(name), text);
    }

    // Anchoring at the lower-left corner makes target pixel (x, y) the picture's own (x, y),
    // counted from the bottom.
    static RenderTarget& drawn(Sprite* sprite, RenderTarget& target) {
        sprite->setAnchorPoint({0, 0});
        rendertest::drawNode(sprite, target);
        return target;
    }
};

TEST_F(SpriteSheetTest, FramesDrawTheirTexelsUprightWhetherRotatedOrTrimmed) {
    writeSheet("anim/sheet.plist", plist(frame2("plain.png", "{{1,1},{3,2}}", "{0,0}", false, "{3,2}") +
                                         frame2("turned.png", "{{4,0},{2,3}}", "{0,0}", true, "{2,3}") +
                                         frame2("trimmed.png", "{{0,4},{2,2}}", "{1,-1}", false, "{6,6}")));
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("anim/sheet.plist"));
    EXPECT_EQ(SpriteFrameCache::instance().frameCount(), 3u);

    Sprite* plain = Sprite::createWithSpriteFrameName("plain.png");
    EXPECT_EQ(plain->contentSize(), (engine::Size{3, 2}));
    RenderTarget a(3, 2, false);
    drawn(plain, a);
    // Target rows count from the bottom and page rows from the top: y 0 shows page row 2 and y 1
    // shows row 1.
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(a.pixelAt(x, y), rendertest::signature(1 + x, 1 + (1 - y))) << x << y;
    }

    // Stored turned 90° clockwise in 3 × 2 texels at (4, 0); shown upright as 2 × 3: picture
    // texel (u, v from the top) is stored at column 4 + (2 − v), row u.
    Sprite* turned = Sprite::createWithSpriteFrameName("turned.png");
    EXPECT_EQ(turned->contentSize(), (engine::Size{2, 3}));
    RenderTarget b(2, 3, false);
    drawn(turned, b);
    // With v = 2 - y the column 4 + (2 - v) becomes 4 + y, and the row is x. The bottom-right
    // pixel (1, 0) thus shows the texel at column 4, row 1.
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 2; ++x) EXPECT_EQ(b.pixelAt(x, y), rendertest::signature(4 + y, x)) << x << y;
    }

    // Trimmed: a 6 × 6 picture of which the 2 × 2 stored texels sit 1 right and 1 down of centre.
    Sprite* trimmed = Sprite::createWithSpriteFrameName("trimmed.png");
    EXPECT_EQ(trimmed->contentSize(), (engine::Size{6, 6}));
    RenderTarget c(6, 6, false);
    drawn(trimmed, c);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            // Centred, the 2 × 2 part would cover 2 and 3 both ways; the offset {1,-1} moves it to
            // columns 3 and 4 and rows 1 and 2.
            const bool inside = x >= 3 && x < 5 && y >= 1 && y < 3;
            const Color4B expected =
                inside ? rendertest::signature(x - 3, 4 + (1 - (y - 1))) : Color4B{0, 0, 0, 0};
            EXPECT_EQ(c.pixelAt(x, y), expected) << x << y;
        }
    }
    // Flipping mirrors the offset with the picture.
    trimmed->setFlippedX(true);
    RenderTarget d(6, 6, false);
    drawn(trimmed, d);
    // The offset turns from 1 to -1, which moves the part to columns 1 and 2. Its own columns swap
    // too, so pixel 1 shows page column 1 rather than 0.
    EXPECT_EQ(d.pixelAt(1, 1), rendertest::signature(1, 5));
    // Covered before the flip, so it would still be drawn if the offset had stayed.
    EXPECT_EQ(d.pixelAt(3, 1), (Color4B{0, 0, 0, 0}));
}

TEST_F(SpriteSheetTest, FormatThreeKeysAndAliasesAreRead) {
    writeSheet(
        "anim/three.plist",
        plist("<key>hand_1.png</key><dict><key>aliases</key><array><string>hand_first</string></array>"
              "<key>spriteOffset</key><string>{0,0}</string><key>spriteSize</key><string>{2,1}</string>"
              "<key>spriteSourceSize</key><string>{2,1}</string><key>textureRect</key>"
              "<string>{{5,6},{2,1}}</string><key>textureRotated</key><false/></dict>"));
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("anim/three.plist"));
    // The alias has to work as a frame name of its own; the sprite below is made from it, not from
    // "hand_1.png".
    ASSERT_TRUE(SpriteFrameCache::instance().hasSpriteFrame("hand_first"));
    Sprite* hand = Sprite::createWithSpriteFrameName("hand_first");
    RenderTarget target(2, 1, false);
    drawn(hand, target);
    EXPECT_EQ(target.pixelAt(0, 0), rendertest::signature(5, 6));
    EXPECT_EQ(target.pixelAt(1, 0), rendertest::signature(6, 6));
}

TEST_F(SpriteSheetTest, BrokenSheetsAddNothingAndSayWhy) {
    // Placed ahead of the bad entry in several sheets, so one that was added halfway would leave a
    // frame count of 1.
    const std::string good = frame2("good.png", "{{0,0},{1,1}}", "{0,0}", false, "{1,1}");
    struct Case {
        const char* what;
        std::string text;
    };
    // Cut at 120 characters, the truncated sheet ends inside its first frame, with the
    // dictionaries still open.
    const std::vector<Case> cases = {
        {"not XML", "this is not a property list"},
        {"truncated", plist(good).substr(0, 120)},
        {"no frames", "<plist><dict><key>metadata</key><dict/></dict></plist>"},
        {"short rectangle", plist(good + frame2("bad.png", "{{0,0},{1}}", "{0,0}", false, "{1,1}"))},
        {"words for numbers", plist(good + frame2("bad.png", "{{a,b},{c,d}}", "{0,0}", false, "{1,1}"))},
        {"key without value", plist(good + "<key>lonely.png</key>")},
        {"missing page", plist(good, "nowhere.png")},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so a message from an earlier sheet cannot stand in for a missing
        // one.
        engine::clearCapturedLog();
        writeSheet("anim/broken.plist", c.text);
        EXPECT_FALSE(SpriteFrameCache::instance().addSpriteFramesWithFile("anim/broken.plist")) << c.what;
        EXPECT_EQ(SpriteFrameCache::instance().frameCount(), 0u) << c.what;
        EXPECT_GE(logged("PLIST:"), 1) << c.what;
    }
    EXPECT_FALSE(SpriteFrameCache::instance().addSpriteFramesWithFile("anim/absent.plist"));

    // An unknown frame gives an empty sprite, which draws nothing.
    Sprite* none = Sprite::createWithSpriteFrameName("good.png");
    // The name comes from the rejected sheets, so this also shows that none of them left the frame
    // behind.
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->contentSize(), (engine::Size{0, 0}));
    RenderTarget target(2, 2, false);
    drawn(none, target);
    EXPECT_EQ(target.pixelAt(0, 0), (Color4B{0, 0, 0, 0}));
}

TEST(PropertyList, ConvertsScalarsLeniently) {
    engine::PlistValue root;
    std::string error;
    ASSERT_TRUE(engine::parsePropertyList(
        "<plist><dict><key>n</key><integer>2</integer><key>s</key><string>2.5</string>"
        "<key>b</key><true/><key>list</key><array><real>1.5</real><false/></array></dict></plist>",
        root, error))
        << error;
    EXPECT_EQ(root.find("n")->asNumber(), 2.0);
    // The value is stored as a string and converted when read.
    EXPECT_EQ(root.find("s")->asNumber(), 2.5);
    EXPECT_TRUE(root.find("b")->asBool());
    ASSERT_EQ(root.find("list")->items().size(), 2u);
    // The argument is the fallback; passing true shows that the false comes from the list itself.
    EXPECT_FALSE(root.find("list")->items()[1].asBool(true));
    EXPECT_EQ(root.find("missing"), nullptr);

    // Well-formed but 100 arrays deep: the parser has to refuse it for its nesting.
    std::string deep = "<plist>";
    for (int i = 0; i < 100; ++i) deep += "<array>";
    for (int i = 0; i < 100; ++i) deep += "</array>";
    EXPECT_FALSE(engine::parsePropertyList(deep + "</plist>", root, error));
}

}  // namespace
