/*
 * Holds the table of measurable states and the set-up function behind each one. A set-up function
 * puts the needed choices and saved drawings in place, asks SceneFlow for the scene, waits for it,
 * and drives it with touches and frames until the state is reached. It then hands back an input
 * closure, which enterWarm and the benchmarks call before each frame. The closures refer to the
 * GameWorld they were made with, so that world must outlive them; their own progress lives in
 * shared objects, so copies of a closure continue the same gesture.
 */
#include "SceneStates.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "GuidedDrawing.h"
#include "game/app/SceneFlow.h"
#include "game/colouring/FillCfg.h"
#include "game/colouring/FillColorScene.h"
#include "game/core/QzGlobal.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Image.h"
#include "engine/ui/Widget.h"
#include "game/follow/FollowScene.h"
#include "game/follow/FollowSelectScene.h"
#include "game/freedraw/DrawScene.h"
#include "game/gallery/GalleryScene.h"
#include "game/stepengine/DrawStep.h"
#include "game/widgets/CircleMenu.h"

namespace scenebench {

namespace {

using engine::TouchPhase;
using engine::Vec2;

// --- free drawing ------------------------------------------------------------------------------

bool drawMidStroke(GameWorld& world, FrameInput& input, std::string& note) {
    SceneFlow::goTo<DrawScene>();
    // The comma expression stores the reason in note and then returns false; the other set-up
    // functions fail in the same way.
    if (!world.waitForScene<DrawScene>()) return note = "the free drawing scene did not open", false;
    auto scribble = std::make_shared<Scribble>();
    // The finger goes down once and is never lifted, so warm-up and timed frames all belong to one
    // growing stroke.
    world.touch(TouchPhase::Began, scribble->next());
    input = [&world, scribble] { world.touch(TouchPhase::Moved, scribble->next()); };
    return true;
}

// --- colouring ---------------------------------------------------------------------------------

// The colouring picture with the most regions (the first among equals).
int largestColouringPicture() {
    // Picture 1 is also the answer when no file is found. The search stops at the first missing
    // number, so the files must be numbered without gaps.
    int best = 1;
    std::size_t bestRegions = 0;
    for (int n = 1; engine::FileUtils::instance().isFileExist("gaming/frame" + std::to_string(n) + ".json");
         ++n) {
        FillCfg cfg;
        cfg.loadFile("gaming/frame" + std::to_string(n) + ".json", n);
        // The strict comparison keeps the earlier picture on a tie: region counts of 12, 20 and 20
        // give picture 2.
        if (cfg.pieceNames.size() > bestRegions) best = n, bestRegions = cfg.pieceNames.size();
    }
    return best;
}

bool colouringZoomedIn(GameWorld& world, FrameInput&, std::string& note) {
    // Chosen before the scene is asked for, since the scene is created for the picture that is
    // current then.
    QzGlobal::getInstance()->fillId = largestColouringPicture();
    SceneFlow::goTo<FillColorScene>();
    FillColorScene* scene = world.waitForScene<FillColorScene>();
    if (!scene) return note = "the colouring scene did not open", false;
    world.runFor(0.3);
    if (!scene->ready) return note = "the colouring scene never became ready", false;
    // Fill the regions with taps all over the picture (clear of the buttons and the colour pots),
    // so that the frame draws tinted regions, then zoom in with the "bigger" button.
    for (int y = 40; y < 720; y += 18) {
        // The grid has 38 rows (y from 40 to 706) and 47 columns (x from 230 to 1058), which makes
        // 1786 taps, with a frame run after each row.
        for (int x = 230; x < 1070; x += 18) world.tap(Vec2{x + 0.5f, y + 0.5f});
        world.frame();
    }
    engine::Widget* bigger = engine::findWidgetByName(scene->rootPanel, "Image_bigger");
    // Each press gets 0.3 s to take effect before zoom is read again. Twelve presses are the
    // limit, so a button that stops working ends in the error below and not in an endless loop.
    for (int press = 0; press < 12 && scene->zoom < 4.0f; ++press) {
        world.tap(bigger);
        world.runFor(0.3);
    }
    if (scene->zoom < 4.0f) return note = "the picture did not reach zoom 4", false;
    world.runFor(0.5);
    // A region counts as filled when its colour is no longer white; each comparison adds 0 or 1.
    int filled = 0;
    for (const engine::Color3B& c : scene->colors) filled += c != engine::Color3B::white();
    note = "picture " + std::to_string(QzGlobal::getInstance()->fillId) + ", " + std::to_string(filled) +
           " of " + std::to_string(scene->regionCount) + " regions filled";
    return true;
}

// --- guided drawing ----------------------------------------------------------------------------

// The last step is where every piece of the picture is on stage.
bool guidedLastStep(GameWorld& world, FrameInput& input, std::string& note) {
    const int n = largestGuidedPicture();
    FollowScene* scene = openForDrawing(world, n);
    if (!scene) return note = "picture " + std::to_string(n) + " did not open for drawing", false;
    if (!reachLastStep(world, scene, note)) return false;
    const DrawStep& step = *scene->stepEngine;
    // curStep counts from 0, so the note adds 1: the last of 12 steps has curStep 11 and reads
    // "step 12 of 12".
    note = "picture " + std::to_string(n) + ", " + std::to_string(step.picCount) + " pieces, step " +
           std::to_string(step.curStep + 1) + " of " + std::to_string(step.stepCount) +
           (step.eyeSkeleton ? ", eyes blinking" : ", no eye skeleton");
    auto scribble = std::make_shared<Scribble>();
    world.touch(TouchPhase::Began, scribble->next());
    input = [&world, scribble] { world.touch(TouchPhase::Moved, scribble->next()); };
    return true;
}

// From the celebration on: particles over the whole view while it shrinks into place (3 s).
bool guidedFinale(GameWorld& world, FrameInput&, std::string& note) {
    const int n = largestGuidedPicture();
    FollowScene* scene = openForDrawing(world, n);
    if (!scene) return note = "picture " + std::to_string(n) + " did not open for drawing", false;
    if (!reachLastStep(world, scene, note)) return false;
    DrawStep& step = *scene->stepEngine;
    // The celebration starts 1.6 s after the lift that covers the step.
    for (int round = 0; round < 3 && !step.particles; ++round) {
        // Each round paints the pieces again and then waits up to 150 frames, 2.5 s at 60 frames a
        // second, which covers the 1.6 s delay. The wait ends on the frame where the particles
        // appear, so timing begins at the start of the celebration.
        paintPieces(world, scene);
        for (int i = 0; i < 150 && !step.particles; ++i) world.frame();
    }
    if (!step.particles) return note = "the last step never finished", false;
    note = "picture " + std::to_string(n) + ", the first 2.5 s of the 3 s shrink";
    return true;
}

// A saved drawing opened from the gallery: the character fades in and walks after the finger.
bool guidedPlay(GameWorld& world, FrameInput& input, std::string& note) {
    const int n = largestGuidedPicture();
    // The drawings have to be saved before the scene opens, as play mode shows a saved one.
    saveEveryGuidedDrawing(world);
    QzGlobal::getInstance()->followId = n;
    FollowScene::playMode = true;
    FollowScene::backGallery = true;
    SceneFlow::goTo<FollowScene>();
    FollowScene* scene = world.waitForScene<FollowScene>();
    if (!scene) return note = "the guided-drawing scene did not open in play mode", false;
    world.runFor(1.2);
    if (!scene->stepEngine->playStarted) return note = "play never started", false;
    note = "picture " + std::to_string(n);
    // The counter is shared because the closure outlives this function.
    auto step = std::make_shared<int>(0);
    world.touch(TouchPhase::Began, {300, 200});
    // The finger circles slowly, so the character keeps walking and turning.
    input = [&world, step] {
        // At 0.02 radians a call, one round takes about 314 calls. The finger stays within x 247
        // to 1087 and y 150 to 450; the first move jumps from (300, 200) to (1087, 300).
        const double t = (*step)++ * 0.02;
        world.touch(TouchPhase::Moved, {static_cast<float>(667 + 420 * std::cos(t)),
                                        static_cast<float>(300 + 150 * std::sin(t))});
    };
    return true;
}

// --- lists -------------------------------------------------------------------------------------

Vec2 centreOf(const engine::Node* node) {
    // The centre is taken in the node's own space and then converted, so the position and scale of
    // its parents are included.
    const engine::Size size = node->contentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

bool pictureList(GameWorld& world, FrameInput& input, std::string& note) {
    const int saved = saveEveryGuidedDrawing(world);
    SceneFlow::goTo<FollowSelectScene>();
    FollowSelectScene* scene = world.waitForScene<FollowSelectScene>();
    if (!scene || !scene->carousel) return note = "the picture list did not open", false;
    world.runFor(1.0);
    note = std::to_string(scene->displayList.size()) + " cards, " + std::to_string(saved) + " saved drawings";
    // Starting 300 points right of the centre, the 600-point flick ends 300 points left of it, so
    // the whole gesture is centred on the carousel.
    auto flicks = std::make_shared<Flicks>(centreOf(scene->carousel) + Vec2{300, 0});
    input = [&world, flicks] { flicks->next(world); };
    return true;
}

// The gallery shows as many living characters as there are saved guided drawings: one per
// picture of the pack (a saved drawing always belongs to a picture), and 30 free drawings.
bool galleryPreviews(GameWorld& world, FrameInput& input, std::string& note) {
    const int saved = saveEveryGuidedDrawing(world);
    saveFreeDrawings(world, 30);
    // Index 0 selects the guided drawings' view, the same index whose menu is checked and flicked
    // below.
    GalleryScene::selIndex = 0;
    SceneFlow::goTo<GalleryScene>();
    GalleryScene* scene = world.waitForScene<GalleryScene>();
    if (!scene || !scene->viewMenus[0]) return note = "the gallery did not open", false;
    world.runFor(1.0);
    note = std::to_string(scene->previews.size()) + " living previews (" + std::to_string(saved) +
           " guided pictures saved), 30 free drawings";
    auto flicks = std::make_shared<Flicks>(centreOf(scene->viewMenus[0]) + Vec2{300, 0});
    input = [&world, flicks] { flicks->next(world); };
    return true;
}

}  // namespace

// One flick takes 60 calls: phase 0 presses, 1 to 14 move, 15 lifts, and 16 to 59 send nothing
// while the list coasts. The default warm-up of 60 frames is exactly one flick, so timing starts
// with a new press.
void Flicks::next(GameWorld& world) {
    const int phase = frame_++ % 60;
    // The offset stops growing at phase 15: phase 1 is 40 points left of the start, phase 14 is
    // 560 and the lift is at 600.
    const Vec2 at = from_ - Vec2{40.0f * std::min(phase, 15), 0};
    if (phase == 0)
        world.touch(TouchPhase::Began, at);
    else if (phase < 15)
        world.touch(TouchPhase::Moved, at);
    else if (phase == 15)
        world.touch(TouchPhase::Ended, at);
}

// The two sines run at different speeds, so the path keeps crossing new ground within x 275 to
// 1035 and y 135 to 615. The first point is about (655, 490).
Vec2 Scribble::next() {
    const double t = step_++;
    return {static_cast<float>(655 + 380 * std::sin(t * 0.095)),
            static_cast<float>(375 + 240 * std::sin(t * 0.137 + 0.5))};
}

const std::vector<SceneState>& sceneStates() {
    // Built on the first call and never changed, so pointers into it stay valid until the process
    // ends. The finale sets 150 timed frames and no warm-up, because warm-up frames would use up
    // its short animation.
    static const std::vector<SceneState> states = {
        {"draw", "free drawing (DrawScene), a finger scribbling across the canvas", drawMidStroke},
        {"fill", "colouring (FillColorScene), the picture with the most regions, filled, at zoom 4",
         colouringZoomedIn},
        {"follow",
         "guided drawing (FollowScene), the last step open with every piece on stage, a finger drawing",
         guidedLastStep},
        {"finale", "guided drawing, the finale: celebration particles while the view shrinks into place",
         guidedFinale, 150, 0},
        {"play", "guided drawing, play mode: the character walking after a moving finger", guidedPlay},
        {"list", "the picture list (FollowSelectScene), every picture saved, flicked again and again",
         pictureList},
        {"gallery", "the gallery (GalleryScene), the guided drawings' view, flicked again and again",
         galleryPreviews},
    };
    return states;
}

// The name must match exactly, including case.
const SceneState* findSceneState(const std::string& name) {
    for (const SceneState& s : sceneStates())
        if (s.name == name) return &s;
    return nullptr;
}

// The warm-up advances the same input object that the timed frames go on using, so a stroke or
// flick continues where the warm-up left it.
bool enterWarm(const SceneState& state, GameWorld& world, FrameInput& input, std::string& note) {
    if (!state.enter(world, input, note)) return false;
    for (int i = 0; i < state.warmUpFrames; ++i) {
        if (input) input();
        world.frame();
    }
    return true;
}

}  // namespace scenebench
