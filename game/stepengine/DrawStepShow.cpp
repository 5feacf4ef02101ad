// DrawStep: moving from one drawing step to the next. A step change brings the step's pieces on
// stage where the skeleton draws them, snapshots their guides, pans and zooms the view to the
// step, lets the character introduce it and then reveals the guides and opens the step. Leaving a
// step turns its guides into plain white under the strokes.
#include <algorithm>

#include "game/core/VkHelper.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/stepengine/DrawStep.h"

void DrawStep::showNext() {
    // Leaving a step reads its guides; the first showing leaves its copies to the filling.
    if (curStep >= 0) fillPieces();
    owner->updateStepCtl(1);
    cancelGuide();
    VkHelper::cancelDelayCall(rootContainer, autoNextTag);
    // A change under way finishes on its own and re-enables the buttons at its end.
    if (!stepReady) return;

    stepReady = false;
    // Undo never reaches into the step being left.
    strokeHistory.track({});
    ++curStep;
    resetZOrder();
    engine::logDebug("show next before cleardrawbg step=%d", curStep);
    // stepPieces still names the pieces of the step being left.
    if (curStep > 0) clearDrawBg();
    engine::logDebug("show next after cleardrawbg");

    maxStep = std::max(maxStep, curStep);
    if (bodySkeleton) bodySkeleton->setVisible(false);

    if (curStep < stepCount) {
        owner->changePen();
        stepPieces.clear();
        showStepPic();
        if (curStep == 0) {
            // The first view is taken at once; the later move to it is then a no-op.
            const engine::Vec2 position = getStepCenterPos();
            engine::Node* view = skin.getStepNode(1);
            rootContainer->setPosition(position);
            rootContainer->setScale(view ? view->scale() : 1.0f);
            engine::logDebug("newpos x=%f,y=%f", position.x, position.y);
        }
        VkHelper::delayCall(rootContainer, 0.5f, [this] { showNext2(); });
    } else {
        VkHelper::delayCall(rootContainer, 0.1f, [this] { saveFile(); });
    }
}

void DrawStep::stepBack() {
    hideStepPic();
    curStep -= 2;
    showNext();
}

void DrawStep::showStepPic() {
    const engine::Vec2 base = bodySkeleton ? bodySkeleton->position() : engine::Vec2();
    for (const std::string& name : getStepPics(curStep)) {
        const auto piece = picRTs.find(name);
        if (piece == picRTs.end()) {
            engine::logDebug("STEP: step %d names %s, which is not a piece", curStep, name.c_str());
            continue;
        }
        curPicRT = piece->second.get();
        curStrokeRT = strokeRTs[name];
        curGuideRT = guideRTs[name].get();
        engine::ClippingNode* clip = clips[name].get();

        // The guide goes first so that the strokes, at the same z-order, are drawn over it.
        if (!curGuideRT->parent()) rootContainer->addChild(curGuideRT, 300);
        if (!clip->parent()) rootContainer->addChild(clip, 300);
        stepPieces.push_back(name);

        engine::Node* slot = skin.getNodeByKey(name);
        engine::Vec2 offset;
        if (skin.hasPlacement) {
            offset = skin.getNodeJsonPos(name);
            engine::logDebug("poshelp x=%f,y=%f", offset.x, offset.y);
        } else if (slot && slot->parent()) {
            offset = slot->parent()->convertToWorldSpace(slot->position());
        }
        const float rotation = slot ? slot->rotation() : 0.0f;

        const engine::Vec2 at = base + offset;
        curStrokeRT->setPosition(at);
        curGuideRT->setPosition(at);
        clip->stencil()->setPosition(at);
        clip->stencil()->setRotation(rotation);
        // Never on stage: its rotation is what copyToSquare turns the artwork by.
        curPicRT->setRotation(rotation);

        curStrokeRT->setVisible(true);
        curGuideRT->setVisible(false);
        curGuideRT->sprite()->setBlendFunc(engine::BlendFunc::straight());
        // (A piece still waiting for its artwork gets this copy when it is filled.)
        if (!isWaitingToFill(name)) copyToSquare(curPicRT, curGuideRT);
    }
}

void DrawStep::hideStepPic() {
    for (const std::string& name : getStepPics(curStep)) {
        const auto guide = guideRTs.find(name);
        if (guide == guideRTs.end()) continue;
        curPicRT = picRTs[name].get();
        curStrokeRT = strokeRTs[name];
        curGuideRT = guide->second.get();
        engine::logDebug("show next key=%s", name.c_str());
        curGuideRT->removeFromParent();
        clips[name]->removeFromParent();
    }
}

void DrawStep::showNext2() {
    fillPieces();
    for (const std::string& name : getStepPics(curStep)) {
        const auto guide = guideRTs.find(name);
        if (guide == guideRTs.end()) continue;
        engine::RefPtr<engine::Image>& snapshot = guideImages[name];
        // Taken once: it is the reference of the coverage measurement and of the white guide.
        if (!snapshot) {
            snapshot = guide->second->newImage(true);
            snapshot->release();
        }
    }
    scaleToDraw2();
}

engine::Vec2 DrawStep::getStepCenterPos() const {
    const float w = visibleSize.width, h = visibleSize.height;
    engine::Node* view = skin.getStepNode(curStep + 1);
    if (!view) return engine::Vec2(0, 0);
    const engine::Vec2 q = view->parent() ? view->parent()->convertToWorldSpace(view->position()) : view->position();
    const float a = view->scale();
    return engine::Vec2(w / 2 - a * (q.x + w / 2), h / 2 - a * (q.y + h / 2));
}

void DrawStep::scaleToDraw2() {
    engine::Node* view = skin.getStepNode(curStep + 1);
    const engine::Vec2 position = getStepCenterPos();
    viewScale = view ? view->scale() : 1.0f;
    if (curStep == 0) {
        rootContainer->setPosition(position);
        rootContainer->setScale(viewScale);
    }
    rootContainer->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::ScaleTo::create(1.0f, viewScale), engine::MoveTo::create(1.0f, position)}),
         engine::DelayTime::create(0.3f), engine::CallFunc::create([this] { doSpineAct(); })}));
}

void DrawStep::doSpineAct() {
    if (bodySkeleton) {
        const engine::TrackEntry* entry = bodySkeleton->setAnimation(0, getStepAct(curStep), false);
        if (entry) {
            bodySkeleton->setTrackCompleteListener([](const engine::TrackEntry& done) {
                engine::logDebug("%d event: %f", done.trackIndex, done.trackTime);
            });
            engine::logDebug("jumpentry=%f", entry->trackTime);
        }
        // A step whose act the skeleton lacks opens after the same pause, without an introduction.
        bodySkeleton->setVisible(true);
        bodySkeleton->setLocalZOrder(400);
    }
    rootContainer->runAction(engine::Sequence::create({engine::DelayTime::create(0.8f), engine::CallFunc::create([this] {
                                                           if (bodySkeleton) bodySkeleton->setLocalZOrder(1);
                                                           showSquareBg();
                                                           loopCheckGuide();
                                                       })}));
}

void DrawStep::showSquareBg() {
    std::vector<engine::RenderTarget*> layers;
    for (const std::string& name : stepPieces) {
        guideRTs[name]->setVisible(true);
        if (engine::RenderTexture* strokes = strokeRTs[name]) layers.push_back(&strokes->target());
    }
    strokeHistory.track(layers);
    showLineArt();
    stepReady = true;
    owner->updateStepCtl(0);
}

void DrawStep::resetZOrder() {
    for (const auto& [name, index] : skin.zOrderByName) {
        const auto guide = guideRTs.find(name);
        if (guide == guideRTs.end()) continue;
        guide->second->setLocalZOrder(index + 100);
        clips[name]->setLocalZOrder(index + 100);
    }
}

void DrawStep::clearDrawBg() {
    for (const std::string& name : stepPieces) {
        const auto snapshot = guideImages.find(name);
        if (snapshot == guideImages.end() || !snapshot->second) continue;
        engine::RenderTexture* guide = guideRTs[name].get();
        VkHelper::leftWhiteTex(guide, snapshot->second.get());
        guide->sprite()->setBlendFunc(engine::BlendFunc::premultiplied());
    }
}
