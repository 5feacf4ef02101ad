// The sort button row on the guided-drawing list's own layout, tapped through real touches: one
// button highlighted at a time (its picture and its elastic scale-up), the owner told the type
// unless the highlight is silent, and no button left enlarged after the choice moves on.
#include <string>
#include <vector>

#include "tests/game/widgets/PanelFixture.h"
#include "engine/ui/ImageView.h"
#include "game/follow/UISortBtn.h"

namespace {

using engine::TouchPhase;

class UISortBtnTest : public panels::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        if (HasFatalFailure()) return;
        engine::Widget* root = loadLayout("follow_select_scene.csb");
        ASSERT_NE(root, nullptr);
        row.init(root);
        row.onSort = [this](int type) { sorted.push_back(type); };
    }

    engine::ImageView* image(int k) { return static_cast<engine::ImageView*>(row.buttons[k - 1]->widget); }

    // Button `highlighted` shows its highlighted picture, every other button its normal one.
    void expectHighlighted(int highlighted) {
        for (int k = 1; k <= UISortBtn::kCount; ++k) {
            const std::string look = k == highlighted ? "_2.png" : "_1.png";
            EXPECT_EQ(image(k)->imageName(), "ui/icon_sort" + std::to_string(k) + look) << "button " << k;
            EXPECT_NE(image(k)->imageFrame(), nullptr) << "button " << k;
        }
    }
    // After the elastic swing has settled.
    void expectScales(int highlighted) {
        director.runFor(1.2);
        for (int k = 1; k <= UISortBtn::kCount; ++k) {
            EXPECT_FLOAT_EQ(image(k)->scale(), k == highlighted ? 1.1f : 1.0f) << "button " << k;
        }
    }

    UISortBtn row;
    std::vector<int> sorted;
};

TEST_F(UISortBtnTest, InitWrapsTheFiveImagesWithoutShrinkingOnPress) {
    for (int k = 1; k <= UISortBtn::kCount; ++k) {
        ASSERT_NE(row.buttons[k - 1], nullptr);
        EXPECT_EQ(row.buttons[k - 1]->widget->name(), "Image_sort" + std::to_string(k));
        EXPECT_FLOAT_EQ(row.buttons[k - 1]->pressScale, 1.0f);
    }
    touch(TouchPhase::Began, centreOf(image(3)));
    EXPECT_FLOAT_EQ(image(3)->scale(), 1.0f);
}

TEST_F(UISortBtnTest, SilentHighlightDoesNotCallTheOwner) {
    row.onClickBtn(2, true);
    expectHighlighted(2);
    EXPECT_TRUE(sorted.empty());
    expectScales(2);
}

TEST_F(UISortBtnTest, TapHighlightsTheButtonAndReportsItsType) {
    row.onClickBtn(1, true);
    tap(image(4));
    expectHighlighted(4);
    EXPECT_EQ(sorted, std::vector<int>{4});
    EXPECT_EQ(takeEffects(), std::vector<std::string>{"music/button.mp3"});
    expectScales(4);
}

TEST_F(UISortBtnTest, TappingTheHighlightedButtonAgainReplaysAndReports) {
    tap(image(4));
    // Within the button's half-second lock-out the second tap is ignored.
    director.runFor(0.3);
    tap(image(4));
    EXPECT_EQ(sorted, std::vector<int>{4});

    // Later, mid-swing, it replays the scale-up and reports again.
    director.runFor(0.3);
    tap(image(4));
    EXPECT_EQ(sorted, (std::vector<int>{4, 4}));
    expectHighlighted(4);
    expectScales(4);

    // Pressed while enlarged, button 4 still goes back to the row's size once another is chosen.
    tap(image(4));
    director.runFor(0.6);
    tap(image(2));
    EXPECT_EQ(sorted, (std::vector<int>{4, 4, 4, 2}));
    expectHighlighted(2);
    EXPECT_FLOAT_EQ(image(4)->scale(), 1.0f);
    expectScales(2);
}

TEST_F(UISortBtnTest, WithoutOwnerCallbackTapsOnlyChangeThePictures) {
    row.onSort = nullptr;
    tap(image(5));
    expectHighlighted(5);
    director.runFor(0.6);
    tap(image(3));
    expectHighlighted(3);
    expectScales(3);
    EXPECT_TRUE(sorted.empty());
}

}  // namespace
