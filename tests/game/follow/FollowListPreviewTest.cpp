// A picture whose drawing the child has finished shows that drawing in the list: its card's
// character wears the saved page from the writable directory instead of the shipped colours.
#include <string>
#include <vector>

#include "FollowListFixture.h"
#include "engine/render/CpuBackend.h"
#include "engine/render/Image.h"
#include "engine/render/PngCodec.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"

namespace followlist {
namespace {

const engine::Color4B kSavedInk{255, 0, 255, 255};

class FollowListPreviewTest : public FollowListTest {
protected:
    // The shipped picture 3, saved as the child would have drawn it: every painted texel magenta,
    // with straight alpha, as the drawing scene writes its page.
    void saveDrawingOf3() const {
        const std::string boss = files.fullPathForFilename("boss/spine3.png");
        const std::string png = qztest::readRaw(boss);
        engine::DecodedPng page;
        ASSERT_TRUE(
            engine::decodePng(reinterpret_cast<const unsigned char*>(png.data()), png.size(), boss, page));
        for (std::size_t i = 0; i < page.rgba.size(); i += 4) {
            if (page.rgba[i + 3] == 0) continue;
            page.rgba[i] = kSavedInk.r;
            page.rgba[i + 1] = kSavedInk.g;
            page.rgba[i + 2] = kSavedInk.b;
        }
        std::vector<unsigned char> encoded;
        ASSERT_TRUE(engine::encodePng(page.rgba.data(), page.width, page.height, encoded));
        qztest::writeRaw(files.writablePath() + "spine3.png", std::string(encoded.begin(), encoded.end()));
        for (const char* extension : {".json", ".atlas"}) {
            qztest::writeRaw(
                files.writablePath() + "spine3" + extension,
                qztest::readRaw(files.fullPathForFilename(std::string("boss/spine3") + extension)));
        }
    }
    // Magenta pixels in the middle card, as the list is drawn.
    int savedInkInMiddleCard(FollowSelectScene* list) const {
        engine::RenderTarget target(1334, 750, true);
        engine::Renderer renderer;
        list->visit(renderer, engine::AffineTransform::identity());
        engine::CpuBackend::shared().execute(renderer.commands(), target);
        int count = 0;
        for (int y = 150; y < 600; ++y) {
            for (int x = 450; x < 880; ++x) count += target.pixelAt(x, y) == kSavedInk;
        }
        return count;
    }
};

TEST_F(FollowListPreviewTest, SavedDrawingShowsInItsCard) {
    saveDrawingOf3();
    if (HasFatalFailure()) return;
    // The page is on disk, but the key says no drawing is saved (a missing key would be rebuilt).
    engine::SettingsStore::instance().setBool("spine3", false);

    FollowSelectScene* shipped = openList();
    ASSERT_NE(shipped, nullptr);
    EXPECT_EQ(shipped->carousel->centerNode->tag(), 3);
    EXPECT_EQ(savedInkInMiddleCard(shipped), 0) << "no drawing saved yet: the shipped colours";

    engine::SettingsStore::instance().setBool("spine3", true);
    FollowSelectScene* saved = openList();
    ASSERT_NE(saved, nullptr);
    EXPECT_GT(savedInkInMiddleCard(saved), 2000);
    EXPECT_TRUE(engine::Image::isPNGPremultipliedAlphaEnabled()) << "switched back on for everything else";
}

TEST_F(FollowListPreviewTest, SavedFlagWithoutTheFilesShowsTheFrameAlone) {
    engine::SettingsStore::instance().setBool("spine3", true);
    FollowSelectScene* list = openList();
    ASSERT_NE(list, nullptr);
    engine::Node* item = card(list, 3);
    EXPECT_EQ(item->children().size(), 1u);
    EXPECT_EQ(list->previews.count("2"), 0u);
    EXPECT_TRUE(engine::Image::isPNGPremultipliedAlphaEnabled());
}

}  // namespace
}  // namespace followlist
