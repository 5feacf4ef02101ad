// DrawStep: setting up a picture for drawing. The page is decoded once with straight alpha and
// every piece's artwork is copied out of it by rows into the piece's own render texture; each
// piece also gets a stroke layer, clipped to the artwork's shape, and a guide layer to show under
// it. Pieces are made once here and reused across steps.
#include <algorithm>

#include "game/core/VkHelper.h"
#include "engine/base/Assert.h"
#include "engine/scene/Director.h"
#include "engine/base/Log.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/stepengine/DrawStep.h"

namespace {

int intOf(const rapidjson::Value& object, const char* key) {
    const auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : 0;
}

}  // namespace

void DrawStep::prepareNodes() {
    QZ_ASSERT(rootContainer, "DrawStep::prepareNodes comes after setRootNode");
    // An earlier finished drawing stays saved (its key and its working files) until the new one
    // is saved over it: the picture is drawn from the shipped copy.
    eraserBrush = engine::Sprite::create("spine_skin/a1.png");
    // Stamping it into a stroke layer removes coverage where the stamp is opaque.
    eraserBrush->setBlendFunc(engine::BlendFunc::erase());

    skin.init(pictureName);

    const std::string pagePath = "boss/" + pictureName + ".png";
    referenceSprite = engine::Sprite::create(pagePath);
    referenceSprite->setAnchorPoint(engine::Vec2(0, 0));
    referenceSprite->setPosition(0, 0);

    // The pieces need the page's stored colours: the white test and the coverage measurement
    // compare exact values, which premultiplying would change at the artwork's soft edges.
    engine::Image::setPNGPremultipliedAlphaEnabled(false);
    pageImage = new engine::Image();
    pageImage->release();
    pageImage->initWithImageFile(pagePath);
    engine::Image::setPNGPremultipliedAlphaEnabled(true);

    for (int i = 0; i < picCount; ++i) initStepNode(i);

    const float w = visibleSize.width, h = visibleSize.height;
    snapshotRT = engine::RenderTexture::create(static_cast<int>(w), static_cast<int>(h), true);
    snapshotRT->setPosition(w / 2, h / 2);

    bodySkeleton = createShippedSkeleton();
    if (bodySkeleton) {
        rootContainer->addChild(bodySkeleton, 0);
        bodySkeleton->setPosition(w / 2, h / 2);
        bodySkeleton->setVisible(false);
    }
    createLineArtSpine();
    createEyeSpine();
    showNext();
}

void DrawStep::initStepNode(int i) {
    const rapidjson::Value& pic = atlasDoc.get("pics", i);
    if (!pic.IsObject()) {
        engine::log("STEP: %s has no piece %d in its atlas description", pictureName.c_str(), i);
        return;
    }
    const auto nameIt = pic.FindMember("name");
    const std::string name =
        nameIt != pic.MemberEnd() && nameIt->value.IsString() ? nameIt->value.GetString() : "";
    const int w = intOf(pic, "width"), h = intOf(pic, "height");
    const int x = intOf(pic, "x"), y = intOf(pic, "y");

    engine::RenderTexture* pieceRT = w > 0 && h > 0 ? engine::RenderTexture::create(w, h) : nullptr;
    engine::logDebug("create render name=%s,x=%d,y=%d,w=%d,h=%d,curstep=%d", name.c_str(), x, y, w, h,
                     curStep);
    if (!pieceRT) {
        engine::log("STEP: piece %s of %s has no usable size, left out", name.c_str(), pictureName.c_str());
        return;
    }
    const int side = std::max(w, h);
    engine::RenderTexture* strokeRT = engine::RenderTexture::create(side, side, true);
    engine::RenderTexture* guideRT = engine::RenderTexture::create(side, side, true);
    guideRT->sprite()->setBlendFunc(engine::BlendFunc::straight());

    const int pageHeight = pageImage->height();
    pieceRT->setPosition(static_cast<float>(x + w / 2), static_cast<float>(pageHeight - y - h / 2));

    // A missing page, or a rectangle that is not on it, leaves the piece empty.
    if (x >= 0 && y >= 0 && x + w <= pageImage->width() && y + h <= pageHeight) {
        VkHelper::subImageToRender(pageImage.get(), x, pageHeight - h - y, pieceRT, w, h);
    } else if (!pageImage->isEmpty()) {
        engine::log("STEP: piece %s of %s lies outside its page", name.c_str(), pictureName.c_str());
    }

    // The piece texture keeps row 0 at the bottom, so the stencil shows it flipped like its own sprite.
    engine::Sprite* stencil = engine::Sprite::createWithTexture(pieceRT->sprite()->texture());
    stencil->setFlippedY(true);
    engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
    clip->setAlphaThreshold(0.5f);
    clip->addChild(strokeRT);

    picPagePos[name] = pieceRT->position();
    picRTs[name] = pieceRT;
    strokeRTs[name] = strokeRT;
    clips[name] = clip;
    guideRTs[name] = guideRT;

    // A piece that no step draws carries its artwork in the guide from the start, so that the
    // composed drawing keeps it.
    const auto kept = noClear.find(name);
    if (kept != noClear.end() && kept->second) copyToSquare(pieceRT, guideRT);
}

void DrawStep::copyToSquare(engine::RenderTexture* source, engine::RenderTexture* target) {
    engine::Sprite* sprite = source->sprite();
    sprite->setPosition(target->width() / 2.0f, target->height() / 2.0f);
    sprite->setRotation(source->rotation());
    target->begin();
    target->visitNode(sprite);
    target->end();
    sprite->setPosition(0, 0);
    sprite->setRotation(0);
}
