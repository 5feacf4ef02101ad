// Keyboard and switch access on the real scenes: Tab reaches every button, pen, paint pot, carousel
// entry and home character of a scene, in reading order and round again; the arrows move to the
// neighbour in their direction; Space and Enter press as a finger would; a dialog keeps the ring.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/game/app/SceneFixture.h"
#include "game/colouring/FillColorScene.h"
#include "game/colouring/FillSelectScene.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Widget.h"
#include "game/freedraw/DrawScene.h"
#include "game/widgets/CircleMenu.h"
#include "game/widgets/QzKeyFocus.h"

namespace {

using engine::KeyCode;

class KeyFocusTest : public scenes::SceneTest {
protected:
    void TearDown() override {
        QzKeyFocus::reset();
        SceneTest::TearDown();
    }

    // Every node Tab visits from where the focus is, until it comes round to the first again.
    std::vector<engine::Node*> tabRound() {
        std::vector<engine::Node*> visited;
        for (int i = 0; i < 200; ++i) {
            EXPECT_TRUE(QzKeyFocus::onKey(KeyCode::Tab));
            engine::Node* now = QzKeyFocus::focused();
            if (!now || (!visited.empty() && now == visited.front())) break;
            visited.push_back(now);
        }
        return visited;
    }
    engine::Node* named(const std::string& name) {
        return engine::findWidgetByName(director.runningScene(), name);
    }
    // Tabs until the ring is on `target`; false when a whole round never reaches it.
    bool focusOn(engine::Node* target) {
        for (int i = 0; i < 200 && QzKeyFocus::focused() != target; ++i) QzKeyFocus::onKey(KeyCode::Tab);
        return QzKeyFocus::focused() == target;
    }
    static CircleMenu* carouselIn(engine::Node* node) {
        for (engine::Node* child : node->children()) {
            if (auto* menu = dynamic_cast<CircleMenu*>(child)) return menu;
        }
        return nullptr;
    }
    static bool has(const std::vector<engine::Node*>& nodes, engine::Node* node) {
        return node && std::find(nodes.begin(), nodes.end(), node) != nodes.end();
    }
};

TEST_F(KeyFocusTest, TabReachesEveryButtonPenAndEraserOnceInReadingOrder) {
    open<DrawScene>();
    EXPECT_EQ(QzKeyFocus::focused(), nullptr) << "no ring before a focus key";
    EXPECT_FALSE(QzKeyFocus::onKey(KeyCode::Space)) << "nothing to press without a focus";
    const std::vector<engine::Node*> round = tabRound();
    std::vector<std::string> names = {"Image_back", "Button_save", "Image_erase"};
    for (int k = 1; k <= 10; ++k) names.push_back("Image_pen" + std::to_string(k));
    for (const std::string& name : names) EXPECT_TRUE(has(round, named(name))) << name;
    EXPECT_EQ(std::set<engine::Node*>(round.begin(), round.end()).size(), round.size()) << "each once";
    EXPECT_EQ(round.size(), QzKeyFocus::targets().size());
    // Reading order: the pens of the column come top to bottom.
    const auto at = [&round](engine::Node* n) {
        return std::find(round.begin(), round.end(), n) - round.begin();
    };
    for (int k = 1; k < 10; ++k) {
        EXPECT_LT(at(named("Image_pen" + std::to_string(k))), at(named("Image_pen" + std::to_string(k + 1))));
    }
    // Shift+Tab goes back the same way.
    QzKeyFocus::onKey(KeyCode::BackTab);
    EXPECT_EQ(QzKeyFocus::focused(), round.back());
}

TEST_F(KeyFocusTest, TheColouringPaintPotsAreReachedAndPickedByTheKeyboard) {
    FillColorScene* fill = open<FillColorScene>();
    ASSERT_NE(fill, nullptr);
    const std::vector<engine::Node*> round = tabRound();
    for (int k = 1; k <= 10; ++k) EXPECT_TRUE(has(round, named("Image_pen" + std::to_string(k)))) << k;
    ASSERT_TRUE(focusOn(named("Image_pen7")));
    QzKeyFocus::onKey(KeyCode::Space);
    const engine::Color3B picked = fill->fillColor;
    ASSERT_TRUE(focusOn(named("Image_pen2")));
    QzKeyFocus::onKey(KeyCode::Space);
    EXPECT_NE(fill->fillColor, picked);
}

TEST_F(KeyFocusTest, ArrowsMoveToTheNeighbourAndSpacePressesLikeAFinger) {
    DrawScene* draw = open<DrawScene>();
    ASSERT_TRUE(focusOn(named("Image_pen3")));
    QzKeyFocus::onKey(KeyCode::Down);
    EXPECT_EQ(QzKeyFocus::focused(), named("Image_pen4"));
    QzKeyFocus::onKey(KeyCode::Up);
    QzKeyFocus::onKey(KeyCode::Up);
    EXPECT_EQ(QzKeyFocus::focused(), named("Image_pen2"));
    QzKeyFocus::onKey(KeyCode::Right);  // nothing right of the pen column: the ring stays
    EXPECT_EQ(QzKeyFocus::focused(), named("Image_pen2"));
    QzKeyFocus::onKey(KeyCode::Left);
    EXPECT_NE(QzKeyFocus::focused(), named("Image_pen2")) << "the buttons on the left";

    // Space on the fifth pen picks its colour, as a tap on it does.
    ASSERT_TRUE(focusOn(named("Image_pen5")));
    EXPECT_TRUE(QzKeyFocus::onKey(KeyCode::Space));
    const engine::Color3B bySpace = draw->penColor;
    ASSERT_TRUE(focusOn(named("Image_pen1")));
    QzKeyFocus::onKey(KeyCode::Enter);
    EXPECT_NE(draw->penColor, bySpace);
    tap(named("Image_pen5"));
    EXPECT_EQ(draw->penColor, bySpace);

    // Enter on the back button leaves, as its tap does.
    ASSERT_TRUE(focusOn(named("Image_back")));
    QzKeyFocus::onKey(KeyCode::Enter);
    EXPECT_NE(afterFade<SelectScene>(), nullptr);
    EXPECT_EQ(QzKeyFocus::focused(), nullptr) << "the ring went with its scene";
}

TEST_F(KeyFocusTest, HomeCharactersAndCarouselEntriesAreReachedAndADialogKeepsTheRing) {
    SelectScene* home = open<SelectScene>();
    std::vector<engine::Node*> round = tabRound();
    for (engine::Node* character : home->spineBtns.anims) EXPECT_TRUE(has(round, character));
    EXPECT_TRUE(has(round, named("Button_gallery")));
    EXPECT_TRUE(has(round, named("Image_sound")));

    director.eventDispatcher().dispatchKey(KeyCode::Back, true);
    round = tabRound();
    ASSERT_EQ(round.size(), 2u) << "only the dialog's buttons";
    EXPECT_TRUE(has(round, named("Image_ok")));
    ASSERT_TRUE(focusOn(named("Image_cancel")));
    QzKeyFocus::onKey(KeyCode::Enter);
    EXPECT_FALSE(SelectScene::bExitShowing);

    // The colouring list: the carousel's entries on the screen are reached; Enter on a side entry
    // brings it to the middle, as a tap does.
    open<FillSelectScene>();
    director.runFor(1.0);
    CircleMenu* carousel = carouselIn(named("Panel_code"));
    ASSERT_NE(carousel, nullptr);
    round = tabRound();
    int entries = 0;
    for (engine::Node* item : carousel->items) entries += has(round, item);
    EXPECT_GE(entries, 3);
    engine::Node* middle = carousel->centerNode;
    engine::Node* side = nullptr;
    for (engine::Node* item : carousel->items) {
        if (item != middle && has(round, item)) side = item;
    }
    ASSERT_NE(side, nullptr);
    ASSERT_TRUE(focusOn(side));
    QzKeyFocus::onKey(KeyCode::Enter);
    director.runFor(1.5);
    EXPECT_EQ(carousel->centerNode, side);
    EXPECT_EQ(QzKeyFocus::focused(), side) << "the ring followed its entry";
}

TEST_F(KeyFocusTest, InALanguageWrittenFromTheRightRowsAreReadFromTheRight) {
    QzGlobal* global = QzGlobal::getInstance();
    for (const char* language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        global->language = language;
        open<SelectScene>();
        director.eventDispatcher().dispatchKey(KeyCode::Back, true);
        QzKeyFocus::onKey(KeyCode::Tab);
        // Cancel is on the left of the exit dialog, confirm on the right.
        EXPECT_EQ(QzKeyFocus::focused(), named(std::string(language) == "ar" ? "Image_ok" : "Image_cancel"));
        tap(named("Image_cancel"));
    }
    global->language = "en";
}

}  // namespace
