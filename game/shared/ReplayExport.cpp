// ReplayExport: frames of a replay drawn at half size over white and encoded as they come.
#include "game/shared/ReplayExport.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/render/AnimatedWebP.h"
#include "engine/render/Image.h"
#include "game/shared/WorkReplay.h"

namespace ReplayExport {

bool writeWebP(WorkReplay& replay, int width, int height, const std::string& path) {
    if (!replay.valid() || width < 2 || height < 2) {
        engine::logWarning("WEBP: nothing to make an animation of for %s", path.c_str());
        return false;
    }
    const int frameWidth = width / 2, frameHeight = height / 2;
    engine::RefPtr<engine::RenderTexture> page = engine::RenderTexture::create(frameWidth, frameHeight);
    if (!page) return false;
    engine::AnimatedWebP animation(frameWidth, frameHeight);

    const double playing = kLongestSeconds - kFinalHoldSeconds;
    const double speed = std::max(kSpeed, replay.duration() / playing);
    const int frames = std::max(1, static_cast<int>(std::ceil(replay.duration() / speed * kFramesPerSecond)));

    // The view is drawn with its own transform: put it at the page's centre at half size for the
    // frames, and back where it was afterwards.
    engine::Node* view = replay.view();
    const engine::Vec2 position = view->position();
    const float scale = view->scale();
    view->setPosition(frameWidth / 2.0f, frameHeight / 2.0f);
    view->setScale(scale * 0.5f);
    bool ok = true;
    for (int k = 0; k <= frames && ok; ++k) {
        replay.advanceTo(k == frames ? replay.duration() : k * speed / kFramesPerSecond);
        page->beginWithClear(1, 1, 1, 1);
        page->visitNode(view);
        page->end();
        engine::Image* frame = page->newImage(true);
        ok = animation.addFrame(*frame, k * 1000 / kFramesPerSecond);
        frame->release();
    }
    view->setPosition(position);
    view->setScale(scale);
    const int endMs = frames * 1000 / kFramesPerSecond + static_cast<int>(kFinalHoldSeconds * 1000);
    return ok && animation.writeTo(path, endMs);
}

}  // namespace ReplayExport
