// DrawStep: setting up a picture for drawing. The page is decoded once with straight alpha and
// every piece's artwork is copied out of it by rows into the piece's own render texture; each
// piece also gets a stroke layer, clipped to the artwork's shape, and a guide layer to show under
// it. Pieces are made once here and reused across steps. The page's decoding (the costliest part)
// runs on the background worker while the scene fades in, and the pieces are filled from it over
// the fade's frames: the frame that opens the picture only makes the nodes.
#include <algorithm>
#include <chrono>

#include "game/core/VkHelper.h"
#include "engine/base/Assert.h"
#include "engine/scene/Director.h"
#include "engine/base/Log.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/ImageLoad.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/stepengine/DrawStep.h"

namespace {

int intOf(const rapidjson::Value& object, const char* key) {
    const auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : 0;
}

// Engine-thread time a frame of the fade gives to filling pieces (at least one piece a frame).
constexpr std::chrono::microseconds kFillBudget{3000};
const char* const kFillKey = "fillPieces";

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
    // The pieces need the page's stored colours: the white test and the coverage measurement
    // compare exact values, which premultiplying would change at the artwork's soft edges.
    // Queued first, so the worker decodes it before the scene's other pictures.
    pageLoad = engine::ImageLoad::start(pagePath, false);
    referenceSprite = engine::Sprite::create(pagePath);
    referenceSprite->setAnchorPoint(engine::Vec2(0, 0));
    referenceSprite->setPosition(0, 0);

    for (int i = 0; i < picCount; ++i) initStepNode(i);
    if (!piecesToFill.empty()) rootContainer->schedule([this](float) { fillSomePieces(); }, 0.0f, kFillKey);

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

    const int pageHeight = pageLoad->height();
    pieceRT->setPosition(static_cast<float>(x + w / 2), static_cast<float>(pageHeight - y - h / 2));

    // A missing page, or a rectangle that is not on it, leaves the piece empty.
    const bool onPage = x >= 0 && y >= 0 && x + w <= pageLoad->width() && y + h <= pageHeight;
    if (!onPage && pageLoad->width() > 0) {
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
    piecesToFill.push_back({name, x, y, onPage ? w : 0, h, pieceRT, guideRT});
}

void DrawStep::fillPieces() {
    if (!pageLoad) return;  // play mode: no pieces
    if (!pageImage) pageImage = pageLoad->take();
    if (piecesToFill.empty()) return;
    rootContainer->unschedule(kFillKey);
    for (const PieceToFill& piece : piecesToFill) fillPiece(piece);
    piecesToFill.clear();
}

bool DrawStep::isWaitingToFill(const std::string& name) const {
    return std::any_of(piecesToFill.begin(), piecesToFill.end(),
                       [&](const PieceToFill& piece) { return piece.name == name; });
}

void DrawStep::fillSomePieces() {
    if (!pageLoad->isDecoded()) return;
    const auto start = std::chrono::steady_clock::now();
    std::size_t filled = 0;
    while (filled < piecesToFill.size() && (filled == 0 || std::chrono::steady_clock::now() - start < kFillBudget))
        fillPiece(piecesToFill[filled++]);
    piecesToFill.erase(piecesToFill.begin(), piecesToFill.begin() + static_cast<std::ptrdiff_t>(filled));
    if (piecesToFill.empty()) rootContainer->unschedule(kFillKey);
}

void DrawStep::fillPiece(const PieceToFill& piece) {
    if (!pageImage) pageImage = pageLoad->take();
    engine::RenderTexture* pieceRT = piece.piece.get();
    engine::RenderTexture* guideRT = piece.guide.get();
    if (piece.w > 0 && pageImage->width() == pageLoad->width() && pageImage->height() == pageLoad->height()) {
        VkHelper::subImageToRender(pageImage.get(), piece.x, pageImage->height() - piece.h - piece.y, pieceRT,
                                   piece.w, piece.h);
    }
    // A piece that no step draws carries its artwork in the guide from the start, so that the
    // composed drawing keeps it.
    const auto kept = noClear.find(piece.name);
    if (kept != noClear.end() && kept->second) copyToSquare(pieceRT, guideRT);
    // A piece already on stage gets the copy its step's showing left to this moment.
    if (picRTs[piece.name] != pieceRT) return;  // an earlier entry of a repeated name: never shown
    for (const std::string& shown : stepPieces) {
        if (shown == piece.name) copyToSquare(pieceRT, guideRT);
    }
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
