// What the child's taps on the picture list do: open an unlocked picture, ask for the rewarded
// video that unlocks a locked one (and what each answer does), hand a promotion card's link to the
// host, and the back and gallery buttons.
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "FollowListFixture.h"
#include "game/gallery/GalleryScene.h"

namespace followlist {
namespace {

// The host call that a tap on a locked picture sends. The tests play the host's reply themselves
// through JavaApi::javaCallback, with the same "2" and then "1" for a watched video.
const HostCall kVideoRequest = {"ad", "2", "1"};

// The flags the unlock list on disk holds, by key.
int unlockFlag(const std::string& json, const char* key) {
    rapidjson::Document doc;
    doc.Parse(json.c_str());
    // The order matters: rapidjson asserts on looking up a member that is absent and on GetInt of
    // a non-integer. An empty or malformed text leaves no object, so every such case reads as 0,
    // the same as a flag that is not set.
    if (!doc.IsObject() || !doc.HasMember(key) || !doc[key].IsInt()) return 0;
    return doc[key].GetInt();
}

template <typename T>
bool running(engine::Director& director) {
    // During a fade the running scene is the transition, not the scene it leads to, so this turns
    // true only once the fade has ended.
    return dynamic_cast<T*>(director.runningScene()) != nullptr;
}

TEST_F(FollowListTest, UnlockedPictureOpensForDrawingWithoutAsking) {
    FollowSelectScene* list = openList();
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(hasLock(card(list, 3)));
    // Drops the calls made by entering the list, so that the next take holds only what the tap
    // caused.
    take();
    openCard(list, 3);
    EXPECT_EQ(take(), (std::vector<HostCall>{{"level", "fd_fish", "1"}}))
        << "no video asked for: only the drawing scene's own start";
    EXPECT_TRUE(qztest::wasLogged("select fill 3"));
    EXPECT_EQ(QzGlobal::getInstance()->followId, 3);
    EXPECT_FALSE(FollowScene::playMode);
    EXPECT_FALSE(FollowScene::backGallery);
    director.runFrames(1);
    EXPECT_TRUE(director.runningScene()->isTransition()) << "through the fade";
    director.runFor(0.6);
    EXPECT_TRUE(running<FollowScene>(director));
}

TEST_F(FollowListTest, WatchedVideoUnlocksThePictureForGoodAndOpensIt) {
    FollowSelectScene* list = openList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(hasLock(card(list, 4)));
    take();
    openCard(list, 4);
    EXPECT_EQ(take(), (std::vector<HostCall>{{"level", "fd_click_duck", "1"}, kVideoRequest}));
    EXPECT_EQ(QzGlobal::getInstance()->followId, 4);
    director.runFor(1);
    EXPECT_EQ(director.runningScene(), list) << "nothing opens before the answer";

    JavaApi::javaCallback("video", "2", "1");
    // Read before any frame has run: the unlock is on disk as soon as the answer is handled, ahead
    // of the delayed opening.
    EXPECT_EQ(unlockFlag(savedUnlocks(), "sp4"), 1);
    EXPECT_EQ(unlockFlag(savedUnlocks(), "fr1"), 1) << "the colouring list's flags are kept";
    EXPECT_EQ(unlockFlag(savedUnlocks(), "sp3"), 1);
    director.runFor(0.05);
    EXPECT_EQ(director.runningScene(), list) << "the picture opens 0.1 s after the answer";
    // Brings the time since the answer to 0.15 s, just past the 0.1 s delay and still inside the
    // fade.
    director.runFor(0.1);
    EXPECT_TRUE(director.runningScene()->isTransition());
    director.runFor(0.6);
    EXPECT_TRUE(running<FollowScene>(director));
    EXPECT_EQ(QzGlobal::getInstance()->followId, 4);

    // A newly built list has to take the lock state from what was saved. Picture 2 shows that only
    // the requested picture was unlocked.
    FollowSelectScene* again = openList();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(hasLock(card(again, 4)));
    EXPECT_TRUE(hasLock(card(again, 2)));
}

TEST_F(FollowListTest, RepeatedWatchedAnswerOpensThePictureOnce) {
    // Before the delayed opening, and during the fade that follows it.
    for (int framesBetween : {2, 18}) {
        SCOPED_TRACE(framesBetween);
        // The first round saves picture 4 as unlocked. Without this the second round's tap would
        // open it at once and no answer would be awaited.
        std::filesystem::remove(updatePath("data/follow_check.json"));  // locked again
        FollowSelectScene* list = openList();
        ASSERT_NE(list, nullptr);
        openCard(list, 4);
        ASSERT_TRUE(JavaApi::adCallback);
        JavaApi::javaCallback("video", "2", "1");
        int transitions = 0;
        engine::Scene* shown = director.runningScene();
        for (int frame = 0; frame < 60; ++frame) {
            // The repeat comes after that many frames have run: with 2, frames 0 and 1 have passed
            // since the first answer.
            if (frame == framesBetween) JavaApi::javaCallback("video", "2", "1");
            director.runFrames(1);
            // The fade shown so far is still alive when a second one comes, so they differ.
            if (director.runningScene() != shown && director.runningScene()->isTransition()) ++transitions;
            shown = director.runningScene();
        }
        EXPECT_EQ(transitions, 1);
        EXPECT_TRUE(running<FollowScene>(director));
    }
}

TEST_F(FollowListTest, VideoNotWatchedShowsTheTipAndKeepsTheLock) {
    FollowSelectScene* list = openList();
    ASSERT_NE(list, nullptr);
    openCard(list, 4);
    // Both a "0" and an empty answer count as not watched. The card is tapped only once, so the
    // second round also shows that a failed answer leaves the callback in place.
    for (const char* answer : {"0", ""}) {
        SCOPED_TRACE(answer);
        JavaApi::javaCallback("video", "2", answer);
        // The tip is delayed like the opening is, so nothing shows until frames have run.
        EXPECT_EQ(tipText(list), "");
        director.runFor(0.15);
        EXPECT_EQ(tipText(list), text("ad_load_err"));
        // Otherwise the first round's tip would still be there when the next round expects none.
        list->removeChildByTag(VkHelper::kTipTag);
    }
    director.runFor(1);
    EXPECT_EQ(director.runningScene(), list);
    EXPECT_EQ(savedUnlocks(), "");
    EXPECT_TRUE(hasLock(card(list, 4)));
}

TEST_F(FollowListTest, AnswerAfterLeavingUnlocksNothing) {
    FollowSelectScene* list = openList();
    ASSERT_NE(list, nullptr);
    openCard(list, 4);
    // Shows that a request was pending, so that finding no callback after leaving means it was
    // dropped.
    ASSERT_TRUE(JavaApi::adCallback);
    // Leaves only the calls made from here on, so a stop recorded earlier cannot satisfy the check
    // below.
    audio_->clearCalls();
    tap(engine::findWidgetByName(list->rootPanel, "Image_back"));
    director.runFor(1);
    ASSERT_TRUE(running<SelectScene>(director));
    EXPECT_FALSE(JavaApi::adCallback);
    bool stopped = false;
    for (const engine::AudioCall& call : audio_->calls())
        stopped |= call.op == engine::AudioCall::Op::StopAllEffects;
    EXPECT_TRUE(stopped) << "leaving stops the list's sounds";

    JavaApi::javaCallback("video", "2", "1");
    director.runFor(1);
    EXPECT_EQ(savedUnlocks(), "");
    EXPECT_TRUE(running<SelectScene>(director));
}

TEST_F(FollowListTest, PromotionCardHandsItsLinkToTheHost) {
    FollowSelectScene* list = openList();
    ASSERT_NE(list, nullptr);
    take();
    // It points out of the game: nothing goes to the host until a grown-up passes the gate.
    openCard(list, 501);
    EXPECT_TRUE(take().empty());
    ASSERT_TRUE(answerParentGate(list, false));
    EXPECT_TRUE(take().empty()) << "a refused gate does nothing";
    director.runFor(1);
    openCard(list, 501);
    ASSERT_TRUE(answerParentGate(list, true));
    // The comparison covers order too: the link goes out first, then the level event.
    EXPECT_EQ(take(), (std::vector<HostCall>{{"url", "https://www.example.com/qzdraw/puzzle", ""},
                                             {"level", "ad1", "0"}}));
    director.runFor(1);
    EXPECT_EQ(director.runningScene(), list);
}

TEST_F(FollowListTest, BackGoesHomeAndGalleryOpensOnItsFirstTab) {
    struct ButtonCase {
        const char* widget;
        const char* sound;
        // Each row points at its own instantiation of running, which lets one loop check for
        // different scene types.
        bool (*arrived)(engine::Director&);
        int galleryTab;  // set to 2 before the tap
    };
    const std::vector<ButtonCase> cases = {
        {"Image_back", "music/button.mp3", running<SelectScene>, 2},
        {"Button_gallery", "music/book.mp3", running<GalleryScene>, 0},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.widget);
        // A value other than 0, so that the two rows differ: going back must leave it at 2, while
        // the gallery button must reset it to 0.
        GalleryScene::selIndex = 2;
        FollowSelectScene* list = openList();
        ASSERT_NE(list, nullptr);
        takeEffects();
        tap(engine::findWidgetByName(list->rootPanel, c.widget));
        EXPECT_EQ(takeEffects(), std::vector<std::string>{c.sound});
        director.runFor(0.6);
        EXPECT_TRUE(c.arrived(director));
        EXPECT_EQ(GalleryScene::selIndex, c.galleryTab);
    }
}

}  // namespace
}  // namespace followlist
