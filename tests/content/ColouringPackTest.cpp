// The colouring pictures in the generated pack, loaded the way the colouring scene loads them: the
// catalogue and the unlock flags unscramble; every picture's outline, region sheet and configuration
// load through the engine; each region, drawn by a sprite where the configuration puts it, lies on
// the outline with its edge under the outline's ink and some of it left to tap; pictures stack
// overlapping regions and regions with transparent corners; and the picture, built as the scene
// builds it with every region tinted, shows each colour where its region shows; and a second run of
// the colouring generator writes the same bytes as the build's. The rendered
// pictures are written to $QZ_TEST_TMP/colouring/ for a look.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/CpuBackend.h"
#include "engine/render/Image.h"
#include "engine/render/PropertyList.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "content/Generators.h"
#include "content/common/Pack.h"
#include "game/core/JsonConfig.h"
#include "tests/support/EngineSandbox.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Vec2;

// Owns an image the engine handed over (they are given back with release()).
struct ImageRelease {
    void operator()(engine::Image* image) const { image->release(); }
};
using ImagePtr = std::unique_ptr<engine::Image, ImageRelease>;

std::string pictureName(int n) { return "frame" + std::to_string(n); }

struct Piece {
    std::string name;
    Vec2 position;  // in skeleton space, y up
};

// The default skin's attachments in document order, read as the game reads them.
std::vector<Piece> piecesOf(int n) {
    JsonConfig cfg;
    cfg.loadFile("gaming/" + pictureName(n) + ".json", false);
    std::vector<Piece> pieces;
    const rapidjson::Value& skins = cfg.get("skins");
    if (!skins.IsObject() || !skins.HasMember("default") || !skins["default"].IsObject()) return pieces;
    for (const auto& member : skins["default"].GetObject()) {
        const std::string name = member.name.GetString();
        const rapidjson::Value& a = member.value[name.c_str()];
        pieces.push_back(
            {name, Vec2(static_cast<float>(a["x"].GetDouble()), static_cast<float>(a["y"].GetDouble()))});
    }
    return pieces;
}

void draw(engine::Node* node, engine::RenderTarget& target) {
    engine::Renderer renderer;
    node->visit(renderer, engine::AffineTransform::identity());
    engine::CpuBackend::shared().execute(renderer.commands(), target);
}

// A region as the scene reads its mask back: its sprite drawn alone into a target of its content
// size, then placed on the outline (pixels, y down) where the configuration puts it.
struct Region {
    std::string frame;
    Vec2 offset;  // from the outline's centre, y up (what the scene adds to the outline's position)
    double left = 0, top = 0;
    int width = 0, height = 0;
    std::vector<std::uint8_t> alpha;       // rows top first
    std::uint8_t at(int x, int y) const {  // outline coordinates; 0 outside the box
        const int mx = x - static_cast<int>(left), my = y - static_cast<int>(top);
        if (mx < 0 || my < 0 || mx >= width || my >= height) return 0;
        return alpha[static_cast<std::size_t>(my) * width + mx];
    }
};

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> ink;  // the outline's alpha, rows top first
    std::vector<Region> regions;    // bottom of the stack first
    std::uint8_t inkAt(int x, int y) const { return ink[static_cast<std::size_t>(y) * width + x]; }
    bool coveredAbove(std::size_t i, int x, int y) const {
        for (std::size_t j = i + 1; j < regions.size(); ++j) {
            if (regions[j].at(x, y)) return true;
        }
        return false;
    }
    // Fully opaque, not under a higher region, not under ink: where a tap visibly fills region i.
    bool showsOwnColour(std::size_t i, int x, int y) const {
        return regions[i].at(x, y) == 255 && inkAt(x, y) == 0 && !coveredAbove(i, x, y);
    }
};

class ColouringPackTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        engine::setLogCapture(true);
        engine::FileUtils& files = engine::FileUtils::instance();
        files.setAssetsRoot(std::string(QZ_PACK_DIR) + "/");
        files.setWritablePath(dir_.path());
    }
    void TearDown() override {
        engine::setLogCapture(false);
        engine::setLogToStderr(true);
    }

    static int pictureCount() {
        JsonConfig catalogue;
        catalogue.loadFile("data/frame.json", true);
        const rapidjson::Value& anims = catalogue.get("anims");
        return anims.IsArray() ? static_cast<int>(anims.Size()) : 0;
    }

    // Loads picture n's outline, sheet and configuration; fails the test when one does not load.
    static Picture load(int n) {
        Picture p;
        ImagePtr outline(new engine::Image());
        const std::string outlineName = "gaming/" + pictureName(n) + ".png";
        EXPECT_TRUE(outline->initWithImageFile(outlineName)) << outlineName;
        p.width = outline->width(), p.height = outline->height();
        for (int i = 0; i < p.width * p.height; ++i) p.ink.push_back(outline->data()[i * 4 + 3]);

        engine::SpriteFrameCache& frames = engine::SpriteFrameCache::instance();
        frames.removeSpriteFrames();
        const std::string sheet = "gaming/" + pictureName(n) + "_list.plist";
        EXPECT_TRUE(frames.addSpriteFramesWithFile(sheet)) << sheet;

        const std::vector<Piece> pieces = piecesOf(n);
        if (pieces.empty()) {
            ADD_FAILURE() << pictureName(n) << ": no pieces in its configuration";
            return p;
        }
        const Vec2 outlinePos = pieces.back().position;
        for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
            Region r;
            r.frame = pieces[i].name + ".png";
            r.offset = Vec2(pieces[i].position.x - outlinePos.x, pieces[i].position.y - outlinePos.y);
            if (!frames.hasSpriteFrame(r.frame)) {
                ADD_FAILURE() << sheet << " lacks " << r.frame;
                continue;
            }
            engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(r.frame);
            r.width = static_cast<int>(sprite->contentSize().width);
            r.height = static_cast<int>(sprite->contentSize().height);
            engine::RenderTarget target(r.width, r.height, false);
            sprite->setPosition(r.width / 2.0f, r.height / 2.0f);
            draw(sprite, target);
            for (int y = 0; y < r.height; ++y) {
                for (int x = 0; x < r.width; ++x) r.alpha.push_back(target.pixelAt(x, r.height - 1 - y).a);
            }
            r.left = p.width / 2.0 + r.offset.x - r.width / 2.0;
            r.top = p.height / 2.0 - r.offset.y - r.height / 2.0;
            p.regions.push_back(std::move(r));
        }
        return p;
    }

    qztest::TempDir dir_;
    qztest::EngineSandbox sandbox_;  // a fresh engine for each test, gone before its writable folder
};

TEST_F(ColouringPackTest, CatalogueGivesEveryPictureAnOrderAndATipAndFreesSome) {
    JsonConfig catalogue;
    catalogue.loadFile("data/frame.json", true);
    const rapidjson::Value& anims = catalogue.get("anims");
    ASSERT_TRUE(anims.IsArray()) << "data/frame.json does not unscramble to a catalogue";
    EXPECT_EQ(anims.Size(), 30u);

    std::set<std::string> tips;
    std::set<int> orders;
    int firstShown = 0, lowestOrder = 0;
    for (rapidjson::SizeType k = 0; k < anims.Size(); ++k) {
        const rapidjson::Value& entry = anims[k];
        ASSERT_TRUE(entry.HasMember("order") && entry["order"].IsInt()) << "entry " << k;
        ASSERT_TRUE(entry.HasMember("tip") && entry["tip"].IsString()) << "entry " << k;
        EXPECT_FALSE(std::string(entry["tip"].GetString()).empty());
        tips.insert(entry["tip"].GetString());
        orders.insert(entry["order"].GetInt());
        if (k == 0 || entry["order"].GetInt() < lowestOrder) {
            firstShown = static_cast<int>(k) + 1;
            lowestOrder = entry["order"].GetInt();
        }
    }
    EXPECT_EQ(tips.size(), anims.Size()) << "tips name host events, so they must differ";
    EXPECT_EQ(orders.size(), anims.Size()) << "equal orders leave the list order undefined";

    JsonConfig unlocks;
    unlocks.loadFile("data/follow_check.json", true);
    int free = 0;
    for (rapidjson::SizeType n = 1; n <= anims.Size(); ++n)
        free += unlocks.getKey(("fr" + std::to_string(n)).c_str(), 0) != 0;
    EXPECT_GT(free, 0);
    EXPECT_LT(free, static_cast<int>(anims.Size())) << "some pictures are meant to be unlocked by a video";
    EXPECT_NE(unlocks.getKey(("fr" + std::to_string(firstShown)).c_str(), 0), 0)
        << "the first picture listed is free";
}

TEST_F(ColouringPackTest, EveryPictureLoadsAndNamesItsRegionsInOrderWithTheOutlineLast) {
    const int count = pictureCount();
    ASSERT_GT(count, 0);
    for (int n = 1; n <= count; ++n) {
        SCOPED_TRACE(pictureName(n));
        const std::vector<Piece> pieces = piecesOf(n);
        ASSERT_FALSE(pieces.empty());
        const std::size_t regions = pieces.size() - 1;
        EXPECT_GE(regions, 8u);
        EXPECT_LE(regions, 40u);
        EXPECT_EQ(pieces.back().name, pictureName(n));
        for (std::size_t i = 0; i < regions; ++i)
            EXPECT_EQ(pieces[i].name, pictureName(n) + "_" + std::to_string(i + 1));

        const Picture p = load(n);
        EXPECT_GT(p.width, 0);
        EXPECT_EQ(p.regions.size(), regions);
        EXPECT_EQ(engine::SpriteFrameCache::instance().frameCount(), regions)
            << "the sheet holds only the regions";
    }
}

TEST_F(ColouringPackTest, RegionsLieOnTheOutlineWithTheirEdgesUnderItsInk) {
    const int count = pictureCount();
    for (int n = 1; n <= count; ++n) {
        const Picture p = load(n);
        for (std::size_t i = 0; i < p.regions.size(); ++i) {
            const Region& r = p.regions[i];
            SCOPED_TRACE(r.frame);
            // On whole pixels, inside the outline, and cut to the shape (an opaque pixel on every side).
            EXPECT_EQ(r.left, std::floor(r.left));
            EXPECT_EQ(r.top, std::floor(r.top));
            EXPECT_GE(r.left, 0);
            EXPECT_GE(r.top, 0);
            EXPECT_LE(r.left + r.width, p.width);
            EXPECT_LE(r.top + r.height, p.height);
            bool top = false, bottom = false, left = false, right = false;
            for (int x = 0; x < r.width; ++x)
                top |= r.alpha[x] > 0, bottom |= r.alpha[(r.height - 1) * r.width + x] > 0;
            for (int y = 0; y < r.height; ++y)
                left |= r.alpha[y * r.width] > 0, right |= r.alpha[y * r.width + r.width - 1] > 0;
            EXPECT_TRUE(top && bottom && left && right) << "the frame is larger than its shape";

            // The shape's edge, where no higher region hides it, runs under the outline's lines: a
            // region off by half a line width would show white gaps beside the ink.
            int edge = 0, inked = 0, visible = 0;
            const int x0 = static_cast<int>(r.left), y0 = static_cast<int>(r.top);
            for (int y = y0; y < y0 + r.height; ++y) {
                for (int x = x0; x < x0 + r.width; ++x) {
                    if (!r.at(x, y)) continue;
                    visible += p.showsOwnColour(i, x, y);
                    if (p.coveredAbove(i, x, y)) continue;
                    const bool onEdge = (x > 0 && !r.at(x - 1, y)) || (x + 1 < p.width && !r.at(x + 1, y)) ||
                                        (y > 0 && !r.at(x, y - 1)) || (y + 1 < p.height && !r.at(x, y + 1));
                    if (!onEdge) continue;
                    ++edge;
                    inked += p.inkAt(x, y) >= 128;
                }
            }
            EXPECT_GE(edge, 20);
            EXPECT_GE(inked, edge * 95 / 100) << inked << " of " << edge << " edge pixels under ink";
            // At the largest zoom (4) a finger covers about 10 x 10 of the picture's pixels.
            EXPECT_GE(visible, 80) << "too little of the region shows to be tapped";
        }
    }
}

TEST_F(ColouringPackTest, PicturesStackOverlappingRegionsAndRegionsWithTransparentCorners) {
    const int count = pictureCount();
    bool tapFallsThrough = false;
    int withSmallRegion = 0;
    for (int n = 1; n <= count; ++n) {
        SCOPED_TRACE(pictureName(n));
        const Picture p = load(n);
        bool overlap = false, corner = false, small = false;
        for (std::size_t j = 0; j < p.regions.size(); ++j) {
            const Region& r = p.regions[j];
            // Narrower than a finger (about 40 px) both ways: a child zooms in to fill it.
            small |= r.width < 40 && r.height < 40;
            const int x0 = static_cast<int>(r.left), y0 = static_cast<int>(r.top);
            corner |= r.at(x0, y0) == 0 || r.at(x0 + r.width - 1, y0 + r.height - 1) == 0;
            for (int y = y0; y < y0 + r.height; ++y) {
                for (int x = x0; x < x0 + r.width; ++x) {
                    for (std::size_t i = 0; i < j; ++i) {
                        if (!p.regions[i].at(x, y)) continue;
                        overlap |= r.at(x, y) == 255;
                        // Inside the higher region's box but transparent there: the scene's tap
                        // test goes on to the region below.
                        tapFallsThrough |= r.at(x, y) == 0 && p.regions[i].at(x, y) == 255;
                    }
                }
            }
        }
        EXPECT_TRUE(overlap) << "no region lies over another";
        EXPECT_TRUE(corner) << "no region has a transparent corner";
        withSmallRegion += small;
    }
    EXPECT_TRUE(tapFallsThrough);
    EXPECT_GE(withSmallRegion, count * 2 / 3) << "most pictures have something small to zoom in on";
}

TEST_F(ColouringPackTest, TintedPictureShowsEachRegionsColourWhereTheRegionShows) {
    const engine::Color3B palette[] = {{230, 60, 50},   {250, 160, 30}, {250, 220, 40}, {120, 200, 60},
                                       {40, 170, 110},  {50, 150, 230}, {90, 90, 210},  {170, 80, 200},
                                       {240, 110, 170}, {150, 100, 60}, {30, 200, 200}, {200, 200, 120}};
    const char* tmp = std::getenv("QZ_TEST_TMP");
    const std::string outDir = std::string(tmp ? tmp : ::testing::TempDir().c_str()) + "/colouring/";
    std::filesystem::create_directories(outDir);

    const int count = pictureCount();
    for (int n = 1; n <= count; ++n) {
        SCOPED_TRACE(pictureName(n));
        const Picture p = load(n);
        // As the colouring scene builds it: a container, the outline at its origin on top (z 300)
        // and each region at the outline's position plus its offset, stacked by its position.
        engine::Node* picture = engine::Node::create();
        picture->setPosition(p.width / 2.0f, p.height / 2.0f);
        engine::Sprite* outline = engine::Sprite::create("gaming/" + pictureName(n) + ".png");
        ASSERT_NE(outline, nullptr);
        outline->setAnchorPoint({0.5f, 0.5f});
        picture->addChild(outline, 300);
        for (std::size_t i = 0; i < p.regions.size(); ++i) {
            engine::Sprite* region = engine::Sprite::createWithSpriteFrameName(p.regions[i].frame);
            region->setAnchorPoint({0.5f, 0.5f});
            region->setPosition(outline->position().x + p.regions[i].offset.x,
                                outline->position().y + p.regions[i].offset.y);
            region->setColor(palette[i % 12]);
            picture->addChild(region, static_cast<int>(i) + 1);
        }
        engine::RenderTarget target(p.width, p.height, false);
        draw(picture, target);
        ImagePtr shot(target.newImage());
        shot->saveToFile(outDir + pictureName(n) + ".png");

        for (std::size_t i = 0; i < p.regions.size(); ++i) {
            int shown = 0, right = 0;
            for (int y = 0; y < p.height; ++y) {
                for (int x = 0; x < p.width; ++x) {
                    if (!p.showsOwnColour(i, x, y)) continue;
                    ++shown;
                    const engine::Color4B c = target.pixelAt(x, p.height - 1 - y);
                    right += c.a == 255 && engine::Color3B(c.r, c.g, c.b) == palette[i % 12];
                }
            }
            EXPECT_EQ(right, shown) << p.regions[i].frame;
        }
    }
}

TEST_F(ColouringPackTest, DrawingThePicturesAgainWritesTheSameBytes) {
    content::Pack again(dir_.file("again"), "1.0");
    content::generateColouring(again);
    ASSERT_EQ(static_cast<int>(again.files().size()), 4 * pictureCount() + 1);
    for (const std::string& name : again.files()) {
        SCOPED_TRACE(name);
        const std::string built = qztest::readRaw(std::string(QZ_PACK_DIR) + "/" + name);
        ASSERT_FALSE(built.empty());
        EXPECT_TRUE(qztest::readRaw(again.root() + name) == built) << "differs from the build's pack";
    }
}

TEST_F(ColouringPackTest, SheetsStoreSomeFramesTurned) {
    // Tall regions are stored turned 90 degrees clockwise; the checks above draw them upright, so
    // this makes sure that path is taken by real content.
    int turned = 0;
    for (int n = 1; n <= pictureCount(); ++n) {
        engine::PlistValue root;
        std::string error;
        const std::string sheet = "gaming/" + pictureName(n) + "_list.plist";
        ASSERT_TRUE(
            engine::parsePropertyList(engine::FileUtils::instance().getStringFromFile(sheet), root, error))
            << sheet << ": " << error;
        for (const auto& frame : root.find("frames")->entries()) {
            const engine::PlistValue* rotated = frame.second.find("rotated");
            turned += rotated && rotated->asBool();
        }
    }
    EXPECT_GT(turned, 0);
}

}  // namespace
