// The script executor against the real engine, headless: a test scene records every touch and key
// that reaches it, with the frame it arrived in, so each command's frame-by-frame input is checked
// as the game would receive it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/desktop/DesktopBridge.h"
#include "host/desktop/Gestures.h"
#include "host/desktop/Script.h"
#include "host/desktop/ScriptExecutor.h"
#include "engine/scene/Director.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/KeyboardListener.h"
#include "engine/events/TouchListeners.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/render/PngCodec.h"
#include "engine/scene/ScreenRenderer.h"
#include "game/core/JavaApi.h"
#include "tests/support/TempDir.h"
#include "tests/support/EngineSandbox.h"

namespace {

using engine::Director;
using engine::TouchPhase;
using Status = qzhost::ScriptExecutor::Status;

// One dispatch as the listener saw it. The touches are copied, so they can be checked after the
// script has finished. The frame is the engine's absolute count, which relative() turns into
// frames since the scene started.
struct Arrival {
    std::uint64_t frame;
    TouchPhase phase;
    std::vector<engine::Touch> touches;
};

struct KeyArrival {
    std::uint64_t frame;
    bool pressed;
};

class ScriptExecutorTest : public ::testing::Test {
protected:
    qztest::EngineSandbox sandbox_;  // first in, last out: a fresh engine for each test

    void SetUp() override {
        Director& director = Director::instance();
        engine::installScreenRenderer();
        bridge_.install();
        engine::Scene* scene = engine::Scene::create();
        // The screenshot test looks for exactly this colour in the decoded PNG, so the two must
        // change together.
        scene->addChild(engine::LayerColor::create({20, 200, 40, 255}));

        auto* touches = engine::TouchAllAtOnceListener::create();
        // Builds one handler per phase, so all four callbacks append to the same list and
        // arrivals_ keeps the order in which the phases came.
        auto note = [this](TouchPhase phase) {
            return [this, phase](const std::vector<engine::Touch>& t) {
                // The count has not yet moved on for the current frame when input is delivered, so
                // a touch in a script's first frame carries startFrame_ itself and is relative
                // frame 0.
                arrivals_.push_back({Director::instance().totalFrames(), phase, t});
                // The game's side of an event check: a lifted finger is reported to the host.
                if (phase == TouchPhase::Ended)
                    JavaApi::JavaInterface("level", "lifted", std::to_string(t[0].id));
            };
        };
        touches->onBegan = note(TouchPhase::Began);
        touches->onMoved = note(TouchPhase::Moved);
        touches->onEnded = note(TouchPhase::Ended);
        touches->onCancelled = note(TouchPhase::Cancelled);
        director.eventDispatcher().addEventListenerForNode(touches, scene);

        auto* keys = engine::KeyboardListener::create();
        keys->onKeyPressed = [this](engine::KeyCode code) {
            // Other keys are dropped, so the key test's count covers Back alone.
            if (code == engine::KeyCode::Back)
                keyArrivals_.push_back({Director::instance().totalFrames(), true});
        };
        keys->onKeyReleased = [this](engine::KeyCode code) {
            if (code == engine::KeyCode::Back)
                keyArrivals_.push_back({Director::instance().totalFrames(), false});
        };
        director.eventDispatcher().addEventListenerForNode(keys, scene);

        director.runWithScene(scene);
        director.mainLoop();  // the scene enters and is drawn once
        // Read after the first drawn frame, so entering the scene does not count towards a
        // script's frames.
        startFrame_ = director.totalFrames();
    }

    void TearDown() override {
        // A test may have set a callback that captures its own locals by reference. Those are gone
        // by now, so the callback is cleared before the bridge is taken down.
        JavaApi::adCallback = nullptr;
        bridge_.uninstall();
    }

    // Plays the script as the host does, one frame per Running step; returns how it stopped.
    Status play(const std::string& text) {
        // A test may call this several times. Neither arrivals_ nor startFrame_ is reset between
        // calls, so such a test must clear the list or look only at its end. The check is an
        // EXPECT because gtest's ASSERT macros need a function that returns void.
        qzhost::ScriptParseResult parsed = qzhost::parseScript(text, "test.qzs");
        EXPECT_TRUE(parsed.ok) << parsed.error;
        qzhost::ScriptExecutor executor(parsed.commands, "test.qzs", bridge_);
        // The limit turns a script that never ends into a test failure instead of a hang. The
        // longest script here takes 38 frames.
        for (int frame = 0; frame < 10000; ++frame) {
            // The executor is asked first, and a status other than Running returns without running
            // a frame. The frames run are therefore exactly the Running steps: a tap gives two,
            // then Finished.
            Status status = executor.beforeFrame();
            if (status != Status::Running) {
                // Copied out because the executor is local to this call and its message would go
                // with it.
                failure_ = executor.failure();
                return status;
            }
            // The executor's step comes first, then the bridge, then the engine's loop, so what a
            // step issues can reach the scene within that same frame.
            bridge_.beforeFrame();
            Director::instance().mainLoop();
        }
        ADD_FAILURE() << "the script never finished";
        return Status::Running;
    }

    // Frames since the scene started.
    std::uint64_t framesRun() const { return Director::instance().totalFrames() - startFrame_; }
    // The subtraction is unsigned, so a frame from before startFrame_ would wrap to a huge number.
    std::uint64_t relative(std::uint64_t frame) const { return frame - startFrame_; }

    // Declared after sandbox_, so it is destroyed while the sandbox still exists.
    qzhost::DesktopBridge bridge_{qzhost::DesktopBridge::Settings{qzhost::AdAnswer::Silent, 1000.0, 1.0}};
    std::vector<Arrival> arrivals_;
    std::vector<KeyArrival> keyArrivals_;
    std::uint64_t startFrame_ = 0;
    std::string failure_;
};

// Allows a small tolerance because moved positions are computed in floats. A failure is reported
// at these lines, so callers that loop add a SCOPED_TRACE to show which arrival was wrong.
void expectAt(const engine::Touch& touch, int id, float x, float y) {
    EXPECT_EQ(touch.id, id);
    EXPECT_NEAR(touch.location.x, x, 1e-3f);
    EXPECT_NEAR(touch.location.y, y, 1e-3f);
}

TEST_F(ScriptExecutorTest, TapIsDownThenUpOnTheNextFrameAtTheDesignPoint) {
    EXPECT_EQ(play("tap 120.5 600\n"), Status::Finished);
    ASSERT_EQ(arrivals_.size(), 2u);
    EXPECT_EQ(arrivals_[0].phase, TouchPhase::Began);
    EXPECT_EQ(arrivals_[1].phase, TouchPhase::Ended);
    EXPECT_EQ(relative(arrivals_[0].frame), 0u);
    EXPECT_EQ(relative(arrivals_[1].frame), 1u);
    for (const Arrival& a : arrivals_) {
        ASSERT_EQ(a.touches.size(), 1u);
        expectAt(a.touches[0], 0, 120.5f, 600.0f);
    }
    // The script finishes straight after the lift, with no idle frame added.
    EXPECT_EQ(framesRun(), 2u);
}

TEST_F(ScriptExecutorTest, WaitRunsItsFramesBeforeTheNextCommand) {
    // Waits count 60 frames to the second: 0.5 gives 30 frames and 0.1 gives 6, while a wait of 0
    // takes none. The tap lands on frames 30 and 31, so the total is 38.
    EXPECT_EQ(play("wait 0.5\ntap 1 1\nwait 0\nwait 0.1\n"), Status::Finished);
    ASSERT_EQ(arrivals_.size(), 2u);
    EXPECT_EQ(relative(arrivals_[0].frame), 30u);
    EXPECT_EQ(framesRun(), 30u + 2u + 6u);
}

TEST_F(ScriptExecutorTest, DragMovesOncePerFrameAlongTheLine) {
    EXPECT_EQ(play("drag 0 100 300 400 0.5\n"), Status::Finished);
    // One press, 30 moves for half a second, and one lift.
    ASSERT_EQ(arrivals_.size(), 1u + 30u + 1u);
    EXPECT_EQ(arrivals_.front().phase, TouchPhase::Began);
    expectAt(arrivals_.front().touches[0], 0, 0, 100);
    for (int i = 1; i <= 30; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(arrivals_[i].phase, TouchPhase::Moved);
        EXPECT_EQ(relative(arrivals_[i].frame), static_cast<std::uint64_t>(i));
        // The line covers 300 points on each axis in 30 moves, so 10 per move. Move 30 is already
        // at (300, 400), and the lift on frame 31 repeats that point.
        expectAt(arrivals_[i].touches[0], 0, 10.0f * i, 100.0f + 10.0f * i);
    }
    EXPECT_EQ(arrivals_.back().phase, TouchPhase::Ended);
    EXPECT_EQ(relative(arrivals_.back().frame), 31u);
    expectAt(arrivals_.back().touches[0], 0, 300, 400);
}

TEST_F(ScriptExecutorTest, PathSpacesItsMovesByDistanceThroughEveryPoint) {
    // 200 points of line in 6 frames: each move 33.3 points further, turning the corner at (100, 0).
    EXPECT_EQ(play("path 0.1 0 0 100 0 100 100\n"), Status::Finished);
    ASSERT_EQ(arrivals_.size(), 8u);
    const float third = 100.0f / 3.0f;
    // The third move falls exactly on the corner. The last two entries are equal because the sixth
    // move reaches the end and the lift happens there too.
    const std::vector<engine::Vec2> expected = {{0, 0},       {third, 0},       {2 * third, 0}, {100, 0},
                                                {100, third}, {100, 2 * third}, {100, 100},     {100, 100}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(relative(arrivals_[i].frame), i);
        expectAt(arrivals_[i].touches[0], 0, expected[i].x, expected[i].y);
    }
    EXPECT_EQ(arrivals_.back().phase, TouchPhase::Ended);
}

TEST_F(ScriptExecutorTest, PinchMovesTwoFingersApartOrTogetherAboutTheCentre) {
    struct Case {
        const char* script;
        float finalHalfDistance;
    };
    // Positive while finger 1 is to the right of finger 0, so it would also show the fingers
    // crossing.
    auto halfDistance = [](const Arrival& a) {
        return (a.touches[1].location.x - a.touches[0].location.x) / 2;
    };
    // Factor 2 ending at 200 and factor 0.5 ending at 50 both correspond to a starting half
    // distance of 100. These numbers must follow if kPinchStartHalfDistance changes.
    for (const Case& k : {Case{"pinch 600 300 2 0.25\n", 200.0f}, Case{"pinch 600 300 0.5 0.25\n", 50.0f}}) {
        SCOPED_TRACE(k.script);
        arrivals_.clear();
        // Both cases share one fixture, so frames are counted from here and not from startFrame_,
        // which would be wrong for the second case.
        const std::uint64_t first = Director::instance().totalFrames();
        EXPECT_EQ(play(k.script), Status::Finished);
        ASSERT_EQ(arrivals_.size(), 1u + 15u + 1u);
        for (std::size_t i = 0; i < arrivals_.size(); ++i) {
            SCOPED_TRACE(i);
            const Arrival& a = arrivals_[i];
            const bool last = i + 1 == arrivals_.size();
            EXPECT_EQ(a.phase, i == 0 ? TouchPhase::Began : last ? TouchPhase::Ended : TouchPhase::Moved);
            EXPECT_EQ(a.frame - first, i);
            ASSERT_EQ(a.touches.size(), 2u);  // both fingers in the same dispatch
            EXPECT_EQ(a.touches[0].id, 0);
            EXPECT_EQ(a.touches[1].id, 1);
            // Symmetric about the centre, on a horizontal line.
            EXPECT_NEAR((a.touches[0].location.x + a.touches[1].location.x) / 2, 600.0f, 1e-3f);
            EXPECT_FLOAT_EQ(a.touches[0].location.y, 300.0f);
            EXPECT_FLOAT_EQ(a.touches[1].location.y, 300.0f);
            if (i == 0) {
                EXPECT_NEAR(halfDistance(a), qzhost::kPinchStartHalfDistance, 1e-3f);
            }
            // Every move goes the same way, a step further than the one before.
            if (i > 0 && !last) {
                // The lift is left out of this check because it repeats the last move's position,
                // which would make the step zero.
                const float step = halfDistance(a) - halfDistance(arrivals_[i - 1]);
                EXPECT_NE(step, 0.0f);
                EXPECT_EQ(step > 0.0f, k.finalHalfDistance > qzhost::kPinchStartHalfDistance);
            }
        }
        // The second to last arrival is the final move: the full distance must be reached before
        // the fingers lift, not by the lift itself.
        EXPECT_NEAR(halfDistance(arrivals_[arrivals_.size() - 2]), k.finalHalfDistance, 1e-3f);
        EXPECT_NEAR(halfDistance(arrivals_.back()), k.finalHalfDistance, 1e-3f);
    }
}

TEST_F(ScriptExecutorTest, ExplicitFingersTakeOneFrameEach) {
    // The two fingers overlap, and finger 4 lifts while 5 is still down. Its lift gives a new
    // point, (30, 40), which must be delivered in place of the last moved one, (20, 25).
    EXPECT_EQ(play("down 4 10 10\nmove 4 20 25\ndown 5 300 300\nup 4 30 40\nup 5 300 300\n"),
              Status::Finished);
    ASSERT_EQ(arrivals_.size(), 5u);
    const TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Began, TouchPhase::Ended,
                                 TouchPhase::Ended};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(arrivals_[i].phase, phases[i]);
        EXPECT_EQ(relative(arrivals_[i].frame), i);
    }
    expectAt(arrivals_[1].touches[0], 4, 20, 25);
    expectAt(arrivals_[2].touches[0], 5, 300, 300);
    expectAt(arrivals_[3].touches[0], 4, 30, 40);
}

TEST_F(ScriptExecutorTest, KeyBackReachesAKeyboardListenerPressedThenReleased) {
    EXPECT_EQ(play("wait 0.05\nkey back\n"), Status::Finished);
    ASSERT_EQ(keyArrivals_.size(), 2u);
    EXPECT_TRUE(keyArrivals_[0].pressed);
    EXPECT_FALSE(keyArrivals_[1].pressed);
    // A wait of 0.05 seconds is 3 frames, so the press comes on frame 3 and the release on the one
    // after.
    EXPECT_EQ(relative(keyArrivals_[0].frame), 3u);
    EXPECT_EQ(relative(keyArrivals_[1].frame), 4u);
}

TEST_F(ScriptExecutorTest, HostAnswersReachTheGameAtTheStartOfTheNextFrame) {
    std::vector<std::pair<std::uint64_t, bool>> answers;
    JavaApi::adCallback = [&](bool watched) {
        answers.push_back({Director::instance().totalFrames(), watched});
    };
    // The second answer is expected on frame 3, just after the 3 waited frames, so the first host
    // command takes no frame of its own. The closing tap provides a frame after the second
    // command, since play() runs none once the script has finished.
    EXPECT_EQ(play("host video 2 1\nwait 0.05\nhost video 2 \"\"\ntap 1 1\n"), Status::Finished);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(relative(answers[0].first), 0u);
    EXPECT_TRUE(answers[0].second);
    EXPECT_EQ(relative(answers[1].first), 3u);
    EXPECT_FALSE(answers[1].second);
}

TEST_F(ScriptExecutorTest, ExpectEventPassesOnlyForAnEventAlreadySent) {
    // The scene reports ("level", "lifted", id) when a finger is lifted.
    EXPECT_EQ(play("tap 5 5\nexpect-event level lifted 0\n"), Status::Finished);

    // The check comes before finger 7 is lifted, so the event it wants has not been sent and the
    // script stops at its second line.
    EXPECT_EQ(play("down 7 5 5\nexpect-event level lifted 7\nup 7 5 5\n"), Status::Failed);
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // message begins with the script name and line.
    EXPECT_EQ(failure_.rfind("test.qzs:2: expect-event", 0), 0u) << failure_;
    EXPECT_NE(failure_.find("(\"level\", \"lifted\", \"7\")"), std::string::npos) << failure_;
    // The message lists what was sent, to show what went wrong.
    EXPECT_NE(failure_.find("latest events: (\"level\", \"lifted\", \"0\")"), std::string::npos) << failure_;
    // The list still holds the first script's tap. The last entry is finger 7 going down, which
    // shows that its lift never ran.
    EXPECT_EQ(arrivals_.back().phase, TouchPhase::Began) << "commands after a failed check must not run";

    EXPECT_EQ(play("expect-event level lifted \"\"\n"), Status::Failed);
}

TEST_F(ScriptExecutorTest, ScreenshotWritesTheLastFrameAsAPng) {
    qztest::TempDir tmp;
    const std::string path = tmp.file("shot.png");
    EXPECT_EQ(play("wait 0.1\nscreenshot " + path + "\n"), Status::Finished);
    std::string bytes = qztest::readRaw(path);
    engine::DecodedPng png;
    // Asserted because the checks below index into the decoded pixels.
    ASSERT_TRUE(
        engine::decodePng(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), path, png));
    EXPECT_EQ(png.width, 1334);
    EXPECT_EQ(png.height, 750);
    // The scene's backdrop, top-left and bottom-right alike.
    for (std::size_t offset : {std::size_t{0}, png.rgba.size() - 4}) {
        // Pixels are four bytes each, so the offsets pick the first and the last one. Alpha is not
        // compared.
        EXPECT_EQ(png.rgba[offset + 0], 20);
        EXPECT_EQ(png.rgba[offset + 1], 200);
        EXPECT_EQ(png.rgba[offset + 2], 40);
    }

    // The failure is expected, so its log output is kept off stderr. The setting outlives the
    // call, and the check in between is an EXPECT, which does not return early and skip turning it
    // back on.
    engine::setLogToStderr(false);
    EXPECT_EQ(play("screenshot " + tmp.file("no/such/dir/shot.png") + "\n"), Status::Failed);
    engine::setLogToStderr(true);
    EXPECT_NE(failure_.find("test.qzs:1: screenshot: could not write"), std::string::npos) << failure_;
}

TEST_F(ScriptExecutorTest, QuitStopsTheScriptThere) {
    // Quit is reported as its own status, distinct from Finished. Only the first tap's two
    // arrivals and two frames are seen, so quitting takes no frame.
    EXPECT_EQ(play("tap 1 1\nquit\ntap 2 2\n"), Status::Quit);
    EXPECT_EQ(arrivals_.size(), 2u);
    EXPECT_EQ(framesRun(), 2u);
}

}  // namespace
