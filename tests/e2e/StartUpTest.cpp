// The game starting from nothing: a fresh writable directory, the real executable. It comes up on
// the guided-drawing picture list with the launch values in the settings; a picture unlocked by a
// rewarded video stays unlocked when the game is started again.
#include <cstdlib>
#include <string>

#include "PlayThrough.h"
#include "engine/base/Math.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Widget.h"

namespace {

using qztest::HostEvent;

// The pixel of a screenshot at a point of the design canvas (y up).
qztest::Rgba shotAt(const engine::DecodedPng& shot, engine::Vec2 at) {
    return qztest::shotAt(shot, static_cast<int>(at.x), static_cast<int>(at.y));
}

int distance(const qztest::Rgba& a, const qztest::Rgba& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Pixels of a 30 x 30 box around a design point that differ clearly between two screenshots.
int changedAround(const engine::DecodedPng& a, const engine::DecodedPng& b, engine::Vec2 centre) {
    int changed = 0;
    for (int dy = -15; dy < 15; ++dy) {
        for (int dx = -15; dx < 15; ++dx) {
            const engine::Vec2 at{centre.x + dx, centre.y + dy};
            changed += distance(shotAt(a, at), shotAt(b, at)) > 60;
        }
    }
    return changed;
}

class StartUp : public qztest::PlayThroughTest {
protected:
    // A picture of the pack, decoded.
    engine::DecodedPng packPng(const std::string& name) const {
        return loadPng(std::string(QZ_PACK_DIR) + "/" + name);
    }
};

TEST_F(StartUp, ComesUpOnThePictureListAndKeepsAnUnlockAcrossARestart) {
    qztest::PlayResult first = play("startup.qzs");
    ASSERT_EQ(first.run.status, 0) << first.run.output;
    EXPECT_EQ(setting("musictype"), "0");
    EXPECT_EQ(setting("gamescenetype"), "1");
    const engine::DecodedPng before = loadPng(workDir() + "startup.png");
    ASSERT_EQ(before.width, 1334);
    ASSERT_EQ(before.height, 750);

    // The sort row shows the fish button lit, as the layout places it.
    engine::FileUtils::instance().setAssetsRoot(std::string(QZ_PACK_DIR) + "/");
    engine::Node* layout = engine::LayoutLoader::load("follow_select_scene.csb");
    ASSERT_NE(layout, nullptr);
    const engine::Node* fishButton = engine::findWidgetByName(layout, "Image_sort2");
    ASSERT_NE(fishButton, nullptr);
    const engine::Size size = fishButton->contentSize();
    const engine::Vec2 centre = fishButton->convertToWorldSpace({size.width / 2, size.height / 2});
    // Left of the fish, on the button's face; the highlight's scale moves it by a few points.
    const engine::DecodedPng lit = packPng("ui/icon_sort2_2.png");
    const engine::DecodedPng unlit = packPng("ui/icon_sort2_1.png");
    const int faceX = lit.width / 2 - 40, faceRow = lit.height / 2;
    ASSERT_GT(distance(qztest::pixelAt(lit, faceX, faceRow), qztest::pixelAt(unlit, faceX, faceRow)), 60)
        << "the two looks of the button do not differ there";
    const qztest::Rgba shown = shotAt(before, {centre.x - 40 * 1.1f, centre.y});
    EXPECT_LT(distance(shown, qztest::pixelAt(lit, faceX, faceRow)), 40);

    // The duck was opened through the rewarded video.
    const int click = first.count({"level", "fd_click_duck", "1"});
    EXPECT_EQ(click, 1);
    EXPECT_EQ(first.count({"ad", "2", "1"}), 1);
    EXPECT_EQ(first.count({"level", "fd_duck", "1"}), 1) << "the duck opened for drawing";

    qztest::PlayResult second = play("startup.qzs");
    ASSERT_EQ(second.run.status, 0) << second.run.output;
    EXPECT_EQ(second.count({"level", "fd_click_duck", "1"}), 0) << "opened at once: unlocked for good";
    EXPECT_EQ(second.count({"ad", "2", "1"}), 0);
    EXPECT_EQ(second.count({"level", "fd_duck", "1"}), 1);
    const engine::DecodedPng after = loadPng(workDir() + "startup.png");
    // The padlocks of the cards left and right of the middle: the duck's is gone, the dog's stays.
    EXPECT_GT(changedAround(before, after, {1230, 318}), 300);
    EXPECT_LT(changedAround(before, after, {330, 318}), 20);
}

}  // namespace
