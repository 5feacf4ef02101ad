/*
 * Plays the guided-drawing scene with synthetic touches and prepares finished drawings on disk.
 * openForDrawing comes first, as the other painting functions work on the scene it returns;
 * reachLastStep then alternates between painting a step and waiting for the next to open. Painting
 * itself runs no frames, so the scene reacts only once the caller steps the world. The two save
 * functions need no running drawing scene: they write picture files, and for guided pictures the
 * settings key too.
 */
#include "GuidedDrawing.h"

#include <cstdint>
#include <vector>

#include "game/app/SceneFlow.h"
#include "game/core/JsonConfig.h"
#include "game/core/QzGlobal.h"
#include "game/core/VkHelper.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Image.h"
#include "game/follow/FollowScene.h"
#include "game/stepengine/DrawStep.h"

namespace scenebench {

namespace {

using engine::TouchPhase;
using engine::Vec2;

constexpr double kStepOpens = 3.0;       // a step change takes 2.6 s until drawing is open
constexpr double kCheckAfterLift = 1.8;  // the coverage check runs 1.5 s after the lift
constexpr int kPaintRounds = 4;
constexpr float kRowGap = 6.0f;

std::string atlasDescription(int n) { return "boss/spine" + std::to_string(n) + "_atlas.json"; }

// Gives up after 3.0 * 60 * 2 = 360 frames, twice the allowed time. Number and flag are tested
// together because paintStep may return when only one of them has changed.
bool waitUntilOpen(GameWorld& world, DrawStep& step, int target) {
    for (int i = 0; i < kStepOpens * 60 * 2; ++i) {
        if (step.curStep == target && step.stepReady) return true;
        world.frame();
    }
    return false;
}

// One stroke per row of the piece's square, over the whole square, at the step's zoom.
void paintPiece(GameWorld& world, DrawStep& step, const std::string& piece) {
    engine::RenderTexture* guide = step.guideRTs.at(piece).get();
    const Vec2 centre = step.rootContainer->convertToWorldSpace(guide->position());
    const float s = step.viewScale, side = static_cast<float>(guide->width());
    // Maps a point of the guide's texture to the screen. With side 400, zoom 2 and centre.x 600, x
    // = 1 lands at 600 - 400 + 2 = 202. Only the width is read, so the guide must be square.
    auto scene = [&](float x, float y) {
        return Vec2{centre.x - side * s / 2 + x * s, centre.y - side * s / 2 + y * s};
    };
    // Dividing by the zoom keeps the strokes 6 apart on screen: at zoom 2 each row advances 3
    // texels. The zoom must be above zero or the loop would not end.
    for (float y = 1; y < side; y += kRowGap / s) {
        world.touch(TouchPhase::Began, scene(1, y));
        for (float x = 1; x < side; x += kRowGap / s) world.touch(TouchPhase::Moved, scene(x, y));
        world.touch(TouchPhase::Ended, scene(side - 1, y));
    }
}

}  // namespace

// Pictures are numbered from 1 without gaps, as the search stops at the first missing atlas. A tie
// keeps the lower number: counts 4, 7, 7 give picture 2. With no atlas at all the result is 1.
int largestGuidedPicture() {
    int best = 1, bestPieces = 0;
    for (int n = 1; engine::FileUtils::instance().isFileExist(atlasDescription(n)); ++n) {
        JsonConfig atlas;
        atlas.loadFile(atlasDescription(n), false);
        const int pieces = atlas.getKey("picCount", 0);
        if (pieces > bestPieces) best = n, bestPieces = pieces;
    }
    return best;
}

FollowScene* openForDrawing(GameWorld& world, int n) {
    // The picture and mode are set before the scene change is requested, so that they are in place
    // when the new scene starts.
    QzGlobal::getInstance()->followId = n;
    FollowScene::playMode = false;
    FollowScene::backGallery = false;
    SceneFlow::goTo<FollowScene>();
    FollowScene* scene = world.waitForScene<FollowScene>();
    if (!scene || !waitUntilOpen(world, *scene->stepEngine, 0)) return nullptr;
    return scene;
}

void paintPieces(GameWorld& world, FollowScene* scene) {
    DrawStep& step = *scene->stepEngine;
    for (const std::string& piece : step.stepPieces) paintPiece(world, step, piece);
}

bool paintStep(GameWorld& world, FollowScene* scene) {
    DrawStep& step = *scene->stepEngine;
    const int current = step.curStep;
    for (int round = 0; round < kPaintRounds; ++round) {
        paintPieces(world, scene);
        // 1.8 s is 108 frames, enough for the check that comes 1.5 s after the last lift; painting
        // again sooner would lift the finger anew.
        world.runFor(kCheckAfterLift);
        if (step.curStep != current || !step.stepReady) return true;
    }
    return false;
}

bool reachLastStep(GameWorld& world, FollowScene* scene, std::string& why) {
    DrawStep& step = *scene->stepEngine;
    while (step.curStep < step.stepCount - 1) {
        // Taken before painting, since curStep may already have moved on when paintStep returns.
        // The last step is left unpainted, and a picture with a single step returns at once.
        const int next = step.curStep + 1;
        if (!paintStep(world, scene))
            return why = "step " + std::to_string(next - 1) + " never counted as covered", false;
        if (!waitUntilOpen(world, step, next))
            return why = "step " + std::to_string(next) + " never opened", false;
    }
    return true;
}

int saveEveryGuidedDrawing(GameWorld& world) {
    int saved = 0;
    for (int n = 1; engine::FileUtils::instance().isFileExist(atlasDescription(n)); ++n) {
        const std::string name = "spine" + std::to_string(n);
        bool copied = true;
        for (const char* suffix : {".json", ".atlas", ".png"})
            copied &= VkHelper::copyFile(name + suffix, "boss/" + name + suffix);
        // The key is set only when all three files were copied, so a picture with a missing file
        // is neither marked as saved nor counted.
        if (!copied) continue;
        engine::SettingsStore::instance().setBool(name, true);
        ++saved;
    }
    world.frame();
    return saved;
}

void saveFreeDrawings(GameWorld& world, int count) {
    const std::string drawing = world.writable() + QzGlobal::getInstance()->drawPrefix;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kScreenWidth) * kScreenHeight * 4, 0);
    // A slanted opaque band 60 pixels wide that moves right one pixel every three rows: x runs
    // from 233 to 292 at y = 100, and from 416 to 475 at y = 649.
    for (int y = 100; y < 650; ++y)
        for (int x = 200 + y / 3; x < 260 + y / 3; ++x) {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * kScreenWidth + x) * 4];
            p[0] = 230, p[1] = 60, p[2] = 40, p[3] = 255;
        }
    engine::RefPtr<engine::Image> image = new engine::Image();
    // Drops the reference that came with new, leaving the RefPtr as the owner.
    image->release();
    image->initWithRawData(rgba.data(), kScreenWidth, kScreenHeight, true);
    for (int i = 1; i <= count; ++i) image->saveToFile(drawing + std::to_string(i) + ".png");
}

}  // namespace scenebench
