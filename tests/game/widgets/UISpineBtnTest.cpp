// The three mode characters on the two layouts that carry them (the home screen at full size, the
// gallery's tabs at half size), with the real skeletons of the pack: the loops they start with, taps
// inside and outside a character's bounds, and the hop every few seconds that never lands on the
// chosen character.
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "game/core/Random.h"
#include "engine/events/TouchListeners.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "tests/game/widgets/PanelFixture.h"
#include "game/widgets/UISpineBtn.h"

namespace {

using engine::Rect;
using engine::Vec2;

// What each character plays: "anim1", "anim2", or "anim3 once" for a non-looping animation.
std::vector<std::string> playingOn(const UISpineBtn& buttons) {
    std::vector<std::string> names;
    for (const engine::SkeletonAnimation* anim : buttons.anims) {
        const engine::TrackEntry* entry = anim->currentEntry();
        names.push_back(entry ? entry->animation->name + (entry->loop ? "" : " once") : "nothing");
    }
    return names;
}

struct Screen {
    const char* layout;
    float scale;
};
void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.layout << " at " << screen.scale; }

const char* const kPlaceholders[] = {"Image_follow", "Image_draw", "Image_fill"};

class UISpineBtnTest : public panels::PanelTest, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        if (HasFatalFailure()) return;
        root = loadLayout(GetParam().layout);
        ASSERT_NE(root, nullptr);
        // Another listener behind the characters: it must hear every touch too.
        behind = engine::TouchOneByOneListener::create();
        behind->onBegan = [this](const engine::Touch&) { return ++behindHeard, true; };
        director.eventDispatcher().addEventListenerWithFixedPriority(behind, 1);
    }
    void TearDown() override {
        director.eventDispatcher().removeEventListener(behind);
        PanelTest::TearDown();
    }

    void start(int selected) {
        buttons.animScale = GetParam().scale;
        buttons.init(root, selected);
        buttons.onSelect = [this](int index) { reported.push_back(index); };
        ASSERT_EQ(buttons.anims.size(), 3u);
        for (auto* anim : buttons.anims) ASSERT_NE(anim, nullptr);
    }

    // The loops after a touch or at the start: anim2 on the chosen one, anim1 on the others.
    static std::vector<std::string> loops(int selected) {
        std::vector<std::string> names(3, "anim1");
        names[selected] = "anim2";
        return names;
    }
    Rect bounds(int index) const { return buttons.anims[index]->boundingBox(); }
    Vec2 middleOf(int index) const { return {bounds(index).midX(), bounds(index).midY()}; }
    bool insideAny(Vec2 at) const {
        for (int i = 0; i < 3; ++i) {
            if (bounds(i).containsPoint(at)) return true;
        }
        return false;
    }
    void expectLoopsRestarted(int selected) {
        EXPECT_EQ(playingOn(buttons), loops(selected));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(buttons.anims[i]->currentEntry()->trackTime, 0.0) << "character " << i;
    }

    engine::Widget* root = nullptr;
    UISpineBtn buttons;
    std::vector<int> reported;
    engine::TouchOneByOneListener* behind = nullptr;
    int behindHeard = 0;
};

TEST_P(UISpineBtnTest, CharactersStandOnTheirPlaceholdersWithTheChosenOneLively) {
    for (int selected = 0; selected < 3; ++selected) {
        SCOPED_TRACE("selected " + std::to_string(selected));
        root = loadLayout(GetParam().layout);
        ASSERT_NE(root, nullptr);
        UISpineBtn fresh;
        fresh.animScale = GetParam().scale;
        fresh.init(root, selected);
        ASSERT_EQ(fresh.anims.size(), 3u);
        director.runFrames(1);
        for (int i = 0; i < 3; ++i) {
            auto* anim = fresh.anims[i];
            ASSERT_NE(anim, nullptr);
            EXPECT_EQ(anim->parent(), root);
            const Vec2 place = engine::findWidgetByName(root, kPlaceholders[i])->position();
            EXPECT_FLOAT_EQ(anim->position().x, place.x) << i;
            EXPECT_FLOAT_EQ(anim->position().y, place.y) << i;
            EXPECT_FLOAT_EQ(anim->scale(), GetParam().scale) << i;
            const engine::TrackEntry* entry = anim->currentEntry();
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->animation->name, i == selected ? "anim2" : "anim1") << i;
            EXPECT_TRUE(entry->loop) << i;
            // The figure is drawn around its placeholder at the screen's scale.
            const Rect box = anim->boundingBox();
            EXPECT_TRUE(box.containsPoint(place)) << i;
            EXPECT_LE(box.size.width, 280 * GetParam().scale) << i;
            EXPECT_GE(box.size.width, 150 * GetParam().scale) << i;
        }
        root->parent()->removeFromParent();  // takes the characters, the listener and the hops along
    }
}

TEST_P(UISpineBtnTest, TouchedCharacterIsChosenAndReported) {
    start(0);
    for (int i : {2, 1, 1, 0}) {
        SCOPED_TRACE("character " + std::to_string(i));
        director.runFor(0.5);
        const int heard = behindHeard;
        tap(middleOf(i));
        EXPECT_EQ(std::exchange(reported, {}), std::vector<int>{i});
        EXPECT_EQ(takeEffects(), std::vector<std::string>{"music/button.mp3"});
        EXPECT_EQ(buttons.selected, i);
        expectLoopsRestarted(i);
        EXPECT_EQ(behindHeard, heard + 1);  // not swallowed
    }
}

TEST_P(UISpineBtnTest, OnlyTouchesInsideACharactersBoundsCount) {
    start(1);
    struct Case {
        const char* what;
        Vec2 (*at)(const Rect& box);  // from character 2's bounds at the moment of the touch
        bool hits;
    };
    const Case cases[] = {
        {"bottom left corner",
         [](const Rect& b) {
             return Vec2{b.minX() + 0.5f, b.minY() + 0.5f};
         },
         true},
        {"top right corner",
         [](const Rect& b) {
             return Vec2{b.maxX() - 0.5f, b.maxY() - 0.5f};
         },
         true},
        {"just right of it",
         [](const Rect& b) {
             return Vec2{b.maxX() + 1, b.midY()};
         },
         false},
        {"just below it",
         [](const Rect& b) {
             return Vec2{b.midX(), b.minY() - 1};
         },
         false},
        {"top left of the screen",
         [](const Rect&) {
             return Vec2{40, 740};
         },
         false},
    };
    // Each case lets the loops run a little; all of them together stay under the two seconds
    // before the first possible hop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        buttons.selected = 1;
        buttons.onTouchBegin({0, 0});  // back to the starting loops
        director.runFor(0.3);
        const Vec2 at = c.at(bounds(2));
        if (!c.hits) {
            ASSERT_FALSE(insideAny(at));
        }
        const int heard = behindHeard;
        tap(at);
        EXPECT_EQ(std::exchange(reported, {}), c.hits ? std::vector<int>{2} : std::vector<int>{});
        EXPECT_EQ(takeEffects().size(), c.hits ? 1u : 0u);
        // Hit or not, every touch restarts the loops.
        expectLoopsRestarted(c.hits ? 2 : 1);
        EXPECT_EQ(behindHeard, heard + 1);
    }
}

TEST_P(UISpineBtnTest, OverlappingCharactersAreAllReportedAndTheLastStaysChosen) {
    start(0);
    buttons.anims[1]->setPosition(buttons.anims[2]->position());
    tap(middleOf(2));
    EXPECT_EQ(reported, (std::vector<int>{1, 2}));
    EXPECT_EQ(takeEffects().size(), 2u);
    expectLoopsRestarted(2);
}

TEST_P(UISpineBtnTest, SilentButtonWithoutCallbackStillSelects) {
    start(0);
    buttons.clickSound.clear();
    buttons.onSelect = nullptr;
    tap(middleOf(1));
    EXPECT_TRUE(takeEffects().empty());
    EXPECT_EQ(buttons.selected, 1);
    expectLoopsRestarted(1);
}

// What the shared generator gives after srand48(seed), in the order the hop chain takes it:
// a delay, then the character drawn for the hop, then the next delay and character.
struct Draws {
    int delay1, drawn1, delay2, drawn2;
};
Draws replay(long seed) {
    Random::get(0, 0);
    srand48(seed);
    Draws d;
    d.delay1 = Random::get(2, 4);
    d.drawn1 = Random::get(0, 2);
    d.delay2 = Random::get(2, 4);
    d.drawn2 = Random::get(0, 2);
    return d;
}

TEST_P(UISpineBtnTest, HopsComeEveryFewSecondsAndNeverOnTheChosenCharacter) {
    struct Case {
        int selected, drawn, hops;
    };
    // A draw of the chosen character moves on to the next one, wrapping after the last.
    const Case cases[] = {{2, 2, 0}, {0, 0, 1}, {1, 1, 2}, {1, 0, 0}, {0, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("selected " + std::to_string(c.selected) + ", drawn " + std::to_string(c.drawn));
        long seed = 1;
        Draws d = replay(seed);
        while (d.drawn1 != c.drawn) d = replay(++seed);
        const int hops2 = d.drawn2 != c.selected ? d.drawn2 : (d.drawn2 < 2 ? d.drawn2 + 1 : 0);

        root = loadLayout(GetParam().layout);
        ASSERT_NE(root, nullptr);
        UISpineBtn fresh;
        fresh.animScale = GetParam().scale;
        srand48(seed);
        fresh.init(root, c.selected);
        std::vector<std::string> expected = loops(c.selected);

        director.runFor(d.delay1 - 0.1);
        EXPECT_EQ(playingOn(fresh), expected) << "before the first hop";
        director.runFor(0.2);
        expected[c.hops] = "anim3 once";
        EXPECT_EQ(playingOn(fresh), expected) << "first hop";
        // The hop ends and the character holds its last pose: no loop is queued after it.
        director.runFor(1.5);
        EXPECT_EQ(playingOn(fresh), expected) << "after the first hop";
        EXPECT_EQ(fresh.anims[c.hops]->currentEntry()->completions, 1);

        director.runFor(d.delay2 - 1.5);  // now 0.1 s past the second hop's time
        EXPECT_EQ(fresh.anims[hops2]->currentEntry()->animation->name, "anim3");
        EXPECT_LT(fresh.anims[hops2]->currentEntry()->trackTime, 0.2);
        EXPECT_EQ(playingOn(fresh)[c.selected], "anim2");

        // A touch anywhere brings every loop back.
        fresh.onTouchBegin({40, 740});
        EXPECT_EQ(playingOn(fresh), loops(c.selected));
        root->parent()->removeFromParent();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, UISpineBtnTest,
                         ::testing::Values(Screen{"select_scene.csb", 1.0f},
                                           Screen{"gallery_scene.csb", 0.5f}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             const std::string name = info.param.layout;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
