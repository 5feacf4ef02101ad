// The home screen on the real engine with the real pack: what it tells the host, the sound switch
// and its music, the exit dialog behind the back key, the peeking animals and the bobbing title,
// and the mode characters with the chosen one highlighted and never hopping.
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/game/app/SceneFixture.h"
#include "game/core/Random.h"
#include "engine/events/KeyboardListener.h"
#include "engine/nodes/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/ImageView.h"

namespace {

using engine::AudioCall;
using engine::KeyCode;
using engine::Vec2;

class SelectSceneTest : public scenes::SceneTest {
protected:
    SelectScene* openHome() { return home = open<SelectScene>(); }

    void press(KeyCode code) {
        director.eventDispatcher().dispatchKey(code, true);
        director.eventDispatcher().dispatchKey(code, false);
    }
    // The exit dialogs on the scene.
    std::vector<engine::Node*> dialogs() const {
        std::vector<engine::Node*> found;
        for (engine::Node* child : home->children()) {
            if (engine::findWidgetByName(child, "Image_ok")) found.push_back(child);
        }
        return found;
    }
    engine::Widget* dialogButton(const char* name) const {
        return engine::findWidgetByName(dialogs().front(), name);
    }
    // What was heard since the last look: the music calls, as "play FILE" / "stop", and the effects.
    struct Heard {
        std::vector<std::string> music;
        std::vector<std::string> effects;
    };
    Heard takeHeard() {
        Heard heard;
        for (const AudioCall& call : audio_->calls()) {
            if (call.op == AudioCall::Op::PlayMusic) {
                EXPECT_TRUE(call.loop);
                heard.music.push_back("play " + call.file);
            }
            if (call.op == AudioCall::Op::StopMusic) heard.music.push_back("stop");
        }
        heard.effects = takeEffects();
        return heard;
    }
    std::string soundIcon() const { return home->soundIcon->imageName(); }
    const std::string& playing(int character) const {
        return home->spineBtns.anims[character]->currentEntry()->animation->name;
    }

    SelectScene* home = nullptr;
};

TEST_F(SelectSceneTest, FirstHomeScreenOfTheProcessIsReportedOnceAndEveryEntryShowsTheBanner) {
    openHome();
    EXPECT_EQ(hostCalls, (std::vector<scenes::HostCall>{{"level", "enter_homepage", "1"}, {"ad", "3", "0"}}));
    EXPECT_FALSE(SelectScene::firstEnter);
    hostCalls.clear();
    openHome();
    EXPECT_EQ(hostCalls, (std::vector<scenes::HostCall>{{"ad", "3", "0"}}));
}

TEST_F(SelectSceneTest, SoundSwitchStoresItselfAndStartsOrStopsTheHomeMusic) {
    struct Case {
        const char* stored;  // "missing", "on" or "off"
        bool on;
    };
    for (const Case c : {Case{"missing", true}, Case{"on", true}, Case{"off", false}}) {
        SCOPED_TRACE(std::string("sound ") + c.stored);
        engine::SettingsStore& settings = engine::SettingsStore::instance();
        settings.remove("sound");
        if (std::string(c.stored) != "missing") settings.setBool("sound", c.on);
        QzGlobal::getInstance()->curMusic.clear();
        takeHeard();
        openHome();
        const std::vector<std::string> musicOn{"play music/bgm.mp3"}, musicOff{"stop"};
        EXPECT_EQ(soundIcon(), c.on ? "ui/icon_sound.png" : "ui/icon_sound_close.png");
        EXPECT_EQ(takeHeard().music, c.on ? musicOn : musicOff);
        EXPECT_EQ(QzGlobal::getInstance()->curMusic, c.on ? "music/bgm.mp3" : "");

        for (const bool on : {!c.on, c.on}) {
            SCOPED_TRACE(on ? "tapped on" : "tapped off");
            tap(home->soundIcon);
            EXPECT_EQ(settings.getBool("sound", !on), on);
            EXPECT_EQ(soundIcon(), on ? "ui/icon_sound.png" : "ui/icon_sound_close.png");
            const Heard heard = takeHeard();
            EXPECT_EQ(heard.music, on ? musicOn : musicOff);
            EXPECT_EQ(QzGlobal::getInstance()->curMusic, on ? "music/bgm.mp3" : "");
            // The click is heard only when the sound was on before the tap.
            EXPECT_EQ(heard.effects.size(), on ? 0u : 1u);
            director.runFor(0.5);
        }
    }
    // Back on the home screen while its music plays: it is not started again.
    engine::SettingsStore::instance().setBool("sound", true);
    openHome();
    EXPECT_EQ(takeHeard().music, std::vector<std::string>{"play music/bgm.mp3"});
    openHome();
    EXPECT_EQ(takeHeard().music, std::vector<std::string>{});
}

TEST_F(SelectSceneTest, BackKeyOpensTheExitDialogAndCancelClosesIt) {
    openHome();
    for (KeyCode code : {KeyCode::Back, KeyCode::Escape, KeyCode::Backspace}) {
        SCOPED_TRACE(static_cast<int>(code));
        press(code);
        ASSERT_EQ(dialogs().size(), 1u);
        EXPECT_TRUE(SelectScene::bExitShowing);
        tap(dialogButton("Image_cancel"));
        EXPECT_TRUE(dialogs().empty());
        EXPECT_FALSE(SelectScene::bExitShowing);
        director.runFrames(1);
    }
    press(KeyCode::Space);
    press(KeyCode::Enter);
    EXPECT_TRUE(dialogs().empty());

    // While the dialog is open, the screen behind it takes no touch.
    press(KeyCode::Back);
    const engine::Rect box = home->spineBtns.anims[1]->boundingBox();
    tap(Vec2{box.midX(), box.midY()});
    director.runFrames(1);
    EXPECT_EQ(director.runningScene(), home);
    EXPECT_EQ(director.nextScene(), nullptr);
}

// Leaving the game goes through the parent gate: refused or cancelled, nothing happens and the
// dialog stays; passed, the engine ends. With the gate turned off the confirm ends it at once.
TEST_F(SelectSceneTest, ConfirmingTheExitDialogEndsTheEngineOnceAGrownUpAgrees) {
    openHome();
    press(KeyCode::Back);
    auto confirm = [&] {
        director.runFor(0.6);  // the button's lock-out after a press
        tap(dialogButton("Image_ok"));
    };
    confirm();
    ASSERT_NE(dynamic_cast<UIParentGate*>(UIDialog::openOn(home)), nullptr);
    EXPECT_FALSE(director.isEndRequested());
    tap(UIDialog::openOn(home)->cancelButton);
    EXPECT_EQ(UIDialog::openOn(home), nullptr);
    confirm();
    ASSERT_TRUE(answerParentGate(home, false));
    EXPECT_EQ(UIDialog::openOn(home), nullptr) << "a wrong number ends the gate";
    EXPECT_FALSE(director.isEndRequested());
    EXPECT_EQ(dialogs().size(), 1u) << "the exit dialog is still open";
    confirm();
    ASSERT_TRUE(answerParentGate(home, true));
    EXPECT_TRUE(director.isEndRequested());
    director.runFrames(1);
    EXPECT_EQ(director.runningScene(), nullptr) << "the scene is torn down";

    // The dialog went with its scene: the next home screen of the process opens its own.
    EXPECT_FALSE(SelectScene::bExitShowing);
    director.reset();
    openHome();
    press(KeyCode::Back);
    EXPECT_EQ(dialogs().size(), 1u);
}

TEST_F(SelectSceneTest, WithTheGateOffTheExitConfirmEndsAtOnce) {
    engine::SettingsStore::instance().setBool(UIParentGate::kSettingKey, false);
    openHome();
    press(KeyCode::Back);
    tap(dialogButton("Image_ok"));
    EXPECT_TRUE(director.isEndRequested());
    EXPECT_EQ(UIDialog::openOn(home), nullptr);
}

TEST_F(SelectSceneTest, AnimalsPeekInTurnAndTheTitleBobs) {
    openHome();
    struct Animal {
        const char* placeholder;
        float rotation;
        double startsAt;
    };
    const Animal animals[] = {{"Image_makeup1", 90, 0}, {"Image_makeup2", 90, 2}, {"Image_makeup3", -90, 4}};
    std::vector<engine::SkeletonAnimation*> found;
    for (engine::Node* child : home->children()) {
        if (auto* anim = dynamic_cast<engine::SkeletonAnimation*>(child)) found.push_back(anim);
    }
    ASSERT_EQ(found.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(found[k]->position(),
                  engine::findWidgetByName(home->root, animals[k].placeholder)->position());
        EXPECT_FLOAT_EQ(found[k]->rotation(), animals[k].rotation);
    }
    engine::Widget* title = engine::findWidgetByName(home->root, "Image_title");
    const float restY = title->position().y;
    // Up 5 in 0.35 s, down 10 in 0.7 s, up 5 in 0.35 s, again and again; the animals' loops start
    // 0, 2 and 4 s in.
    struct Moment {
        double at;
        float titleOffset;
        int animalsLooping;
    };
    double now = 1.0 / 60;  // the frame that entered the scene
    for (const Moment m : {Moment{0.35, 5, 1}, Moment{1.05, -5, 1}, Moment{1.4, 0, 1}, Moment{2.1, 0, 2},
                           Moment{3.85, -5, 2}, Moment{4.2, 0, 3}}) {
        SCOPED_TRACE("at " + std::to_string(m.at) + " s");
        director.runFor(m.at + 1.0 / 60 - now);
        now = m.at + 1.0 / 60;
        EXPECT_NEAR(title->position().y, restY + m.titleOffset, 0.01f);
        int looping = 0;
        for (const engine::SkeletonAnimation* anim : found) {
            const engine::TrackEntry* entry = anim->currentEntry();
            looping += entry && entry->animation->name == "animation" && entry->loop;
        }
        EXPECT_EQ(looping, m.animalsLooping);
    }
}

TEST_F(SelectSceneTest, LastChosenModeIsHighlightedAndNeverHops) {
    for (int chosen = 0; chosen < 3; ++chosen) {
        SCOPED_TRACE("mode " + std::to_string(chosen));
        SelectScene::selIndex = chosen;
        Random::get(0, 0);
        srand48(7);  // the same hops on every run
        openHome();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(playing(i), i == chosen ? "anim2" : "anim1");
        // Over 40 s the others hop, the chosen one never does. A hop starts where a character
        // begins playing "anim3" from the start.
        std::vector<int> hops(3, 0);
        std::vector<double> lastHopTime(3, -1);
        for (int frame = 0; frame < 40 * 60; ++frame) {
            director.runFrames(1);
            for (int i = 0; i < 3; ++i) {
                const engine::TrackEntry* entry = home->spineBtns.anims[i]->currentEntry();
                const bool hopping = entry->animation->name == "anim3";
                hops[i] += hopping && (lastHopTime[i] < 0 || entry->trackTime < lastHopTime[i]);
                lastHopTime[i] = hopping ? entry->trackTime : -1;
            }
        }
        for (int i = 0; i < 3; ++i) {
            if (i == chosen) {
                EXPECT_EQ(hops[i], 0);
            } else {
                EXPECT_GT(hops[i], 0) << "character " << i;
            }
        }
    }
}

}  // namespace
