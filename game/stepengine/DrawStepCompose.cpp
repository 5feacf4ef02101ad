// DrawStep: the finale of a drawing. Once the last step is left the view shrinks into the place
// where the character will play and is frozen into one image on screen; behind it every piece's
// strokes are merged with what is left of its guide, turned back to the page's orientation and
// written by rows into the piece's atlas rectangle of a page-size render texture, which is saved
// over the working page. The skeleton's atlas names the same rectangles, so the character then
// wears the child's drawing. The stages run 0.1 s apart so that no frame does all the work.
#include "game/core/QzGlobal.h"
#include "game/core/QzSaves.h"
#include "game/core/VkHelper.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Image.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/stepengine/DrawStep.h"

namespace {

constexpr float kShrinkSeconds = 3.0f;
constexpr float kFinaleScale = 0.6f;
// Puts the container point (W/2, H/2 + this) at the screen's centre at the finale's scale, so
// the skeleton's origin ends at (W/2, H/2 - 190), where the character plays.
constexpr float kFinaleLift = 950.0f / 3.0f;
constexpr float kFrozenPause = 0.8f;
constexpr float kStageGap = 0.1f;

// The one kept piece that still keeps its white areas.
bool keepsWhite(const std::string& name, bool kept) {
    return !kept || (QzGlobal::getInstance()->followId == 14 && name == "add2_1");
}

}  // namespace

void DrawStep::saveFile() {
    // A picture without steps has nothing to compose.
    if (curStep == 0) return;
    fillPieces();

    pageSize = referenceSprite->contentSize();
    pageRT =
        engine::RenderTexture::create(static_cast<int>(pageSize.width), static_cast<int>(pageSize.height));
    if (pageRT) {
        pageRT->setPosition(pageSize.width / 2, pageSize.height / 2);
        // The page starts as shipped: what is not a piece (the line art) stays in the drawing.
        if (pageImage->width() == pageRT->width() && pageImage->height() == pageRT->height()) {
            VkHelper::imageToSubRender(pageImage.get(), pageRT->width(), pageRT->height(), pageRT.get(), 0,
                                       0);
        }
    }

    owner->finaleStarted();
    const float w = visibleSize.width, h = visibleSize.height;
    particles = engine::ParticleSystem::create("anim/particle_texture.plist");
    if (particles) {
        owner->hostNode()->addChild(particles, 150);
        particles->setPosition(w / 2, h / 2);
        particles->resetSystem();
    }

    const engine::Vec2 target(w / 2 - kFinaleScale * (w / 2), h / 2 - kFinaleScale * (h / 2 + kFinaleLift));
    rootContainer->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::ScaleTo::create(kShrinkSeconds, kFinaleScale),
                                engine::MoveTo::create(kShrinkSeconds, target)}),
         engine::CallFunc::create([this] { freezeView(); }), engine::DelayTime::create(kFrozenPause),
         engine::CallFunc::create([this] {
             unloadClip();
             startCombinePic();
         })}));
}

void DrawStep::freezeView() {
    if (particles) particles->stopSystem();
    showWhiteShapes();
    snapshotRT->begin();
    snapshotRT->visitNode(rootContainer);
    snapshotRT->end();
    // Added after the container at the same z-order, so it covers it.
    owner->hostNode()->addChild(snapshotRT.get(), 0);
    if (eyeSkeleton) {
        eyeSkeleton->removeFromParent();
        eyeSkeleton = nullptr;
    }
    // The frozen view keeps the outlines and white shapes; play draws them with the character.
    for (engine::SkeletonAnimation** overlay : {&lineSkeleton, &underlaySkeleton}) {
        if (!*overlay) continue;
        (*overlay)->removeFromParent();
        *overlay = nullptr;
    }
    VkHelper::playEffect("music/confirm_over.mp3", false);
    owner->showConfirmBtn(1);
    owner->preparePlayUI();
}

void DrawStep::unloadClip() {
    for (const auto& [name, clip] : clips) {
        clip->removeFromParent();
        guideRTs[name]->removeFromParent();
    }
}

void DrawStep::startCombinePic() {
    engine::logDebug("startcombinepic");
    for (const auto& entry : picRTs) combineClipNode(entry.first);
    clips.clear();
    // The stroke layers belonged to the clipping nodes and went with them.
    strokeRTs.clear();
    curStrokeRT = nullptr;

    VkHelper::delayCall(rootContainer, kStageGap, [this] {
        for (const auto& entry : picRTs) combineToRender(entry.first);
        engine::logDebug("combineToRender");
        VkHelper::delayCall(rootContainer, kStageGap, [this] {
            for (const auto& entry : picRTs) copyToFileRender(entry.first, pageRT.get());
            engine::logDebug("copyToFileRender");
            VkHelper::delayCall(rootContainer, kStageGap, [this] {
                engine::logDebug("before savePreview");
                savePreview(pageRT.get());
            });
        });
    });
}

void DrawStep::combineClipNode(const std::string& name) {
    engine::RenderTexture* guide = guideRTs[name].get();
    engine::RenderTexture* strokes = strokeRTs[name];
    engine::ClippingNode* clip = clips[name].get();
    // The square's own space: strokes over the stencil, both centred, the stencil still turned the
    // way the piece was shown, as the guide is.
    const float half = guide->width() / 2.0f;
    strokes->setPosition(0, 0);
    strokes->sprite()->setPosition(half, half);
    clip->stencil()->setPosition(half, half);
    engine::RefPtr<engine::Node> holder = engine::Node::create();
    holder->addChild(clip);
    guide->begin();
    guide->visitNode(holder.get());
    guide->end();
    clip->removeFromParent();
}

void DrawStep::combineToRender(const std::string& name) {
    engine::RenderTexture* piece = picRTs[name].get();
    engine::RenderTexture* guide = guideRTs[name].get();
    engine::Sprite* shown = guide->sprite();
    guide->setPosition(0, 0);
    shown->setPosition(piece->width() / 2.0f, piece->height() / 2.0f);
    // Undoes the turn the piece was shown with: the page keeps it upright.
    if (engine::Node* slot = skin.getNodeByKey(name)) shown->setRotation(-slot->rotation());
    engine::logDebug("handle pic=%s", name.c_str());

    const auto kept = noClear.find(name);
    const bool isKept = kept != noClear.end() && kept->second;
    if (keepsWhite(name, isKept)) {
        VkHelper::leftWhiteTex(piece, nullptr);
    } else {
        VkHelper::clearTexture(piece);
    }
    engine::logDebug("handle pic over");
    // A kept piece that no step showed still has the straight blending it was set up with, which
    // would square the alpha of its soft edges. Composed over its own cleared texture the guide's
    // stored pixels are what the page must receive, as every other guide is drawn.
    shown->setBlendFunc(engine::BlendFunc::premultiplied());
    piece->begin();
    piece->visitNode(shown);
    piece->end();
}

void DrawStep::copyToFileRender(const std::string& name, engine::RenderTexture* page) {
    engine::RenderTexture* piece = picRTs[name].get();
    const int w = piece->width(), h = piece->height();
    // The centre was the rectangle's corner plus the whole half of each side; taking the same
    // halves off gives the atlas rectangle back, odd sides included.
    const engine::Vec2 centre = picPagePos[name];
    const int x0 = static_cast<int>(centre.x) - w / 2;
    const int y0 = static_cast<int>(centre.y) - (h - h / 2);
    if (!page || x0 < 0 || y0 < 0 || x0 + w > page->width() || y0 + h > page->height()) {
        engine::log("STEP: piece %s of %s does not fit its page, left out of the drawing", name.c_str(),
                    pictureName.c_str());
        return;
    }
    engine::RefPtr<engine::Image> pixels = piece->newImage(true);
    pixels->release();
    VkHelper::imageToSubRender(pixels.get(), w, h, page, x0, y0);
}

void DrawStep::savePreview(engine::RenderTexture* page) {
    const std::weak_ptr<int> alive = lifeToken;
    const std::string key = pictureName;
    auto done = [this, alive, key](engine::RenderTexture*, const std::string& path, bool written) {
        // Only a page really on disk makes the picture count as drawn.
        if (written) {
            engine::SettingsStore::instance().setBool(key, true);
        } else {
            engine::log("STEP: the drawing could not be written to %s", path.c_str());
        }
        if (alive.expired()) return;
        if (!written) QzSaves::tellNotSaved();
        if (particles) particles->stopSystem();
        owner->showConfirmBtn(2);
    };
    // The page took the guide's stored (straight) pixels and is read back as stored.
    engine::RenderTexture::SaveOptions asComposed;
    asComposed.pixelsAreStraight = true;
    const bool accepted = page && page->saveToFile(pictureName + ".png", std::move(done), asComposed);
    if (accepted)
        engine::logDebug("save png ok");
    else
        engine::logError("save png error");
}
