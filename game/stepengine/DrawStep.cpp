// DrawStep: construction and destruction, the owner's container, the working skeleton, the
// readers of the skin step file, and the pen settings the pen panel sends.
#include "game/stepengine/DrawStep.h"
#include "game/stepengine/PieceStage.h"

#include "game/core/QzGlobal.h"
#include "engine/base/Assert.h"
#include "engine/scene/Director.h"
#include "engine/base/Log.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/ImageLoad.h"
#include "engine/skeleton/SkeletonAnimation.h"

DrawStep::DrawStep() {
    pictureName = "spine" + std::to_string(QzGlobal::getInstance()->followId);
    visibleSize = engine::Director::instance().visibleSize();

    atlasDoc.loadFile("boss/" + pictureName + "_atlas.json", false);
    skinDoc.loadFile("spine_skin/skin_" + pictureName + ".json", false);
    musicPath = "music/" + pictureName + ".mp3";

    picCount = atlasDoc.getKey("picCount", 0);
    // Only the key's presence counts: even "headleft": false turns the character round.
    if (skinDoc.has("headleft")) facing = -1;

    const rapidjson::Value& steps = skinDoc.get("steps");
    stepCount = steps.IsArray() ? static_cast<int>(steps.Size()) : 0;
    for (int k = 0; k < stepCount; ++k) {
        stepLevels.push_back(0);
        const std::vector<std::string> pics = getStepPics(k);
        engine::logDebug("%s", pics.empty() ? "" : pics.front().c_str());
    }

    const rapidjson::Value& kept = skinDoc.get("noclear");
    if (kept.IsArray()) {
        for (const rapidjson::Value& name : kept.GetArray()) {
            if (name.IsString()) noClear[name.GetString()] = true;
        }
    }
    penColor = engine::Color3B(0, 0, 255);
}

// The held engine objects go with their RefPtr members. Nodes that are children of the container
// or of the scene go with the scene.
DrawStep::~DrawStep() {
    if (pageLoad) pageLoad->abandon();
    if (stage_) stage_->stopHook();
}

void DrawStep::setRootNode(IDrawStepOwner* scene) {
    QZ_ASSERT(scene && scene->hostNode(), "DrawStep::setRootNode needs a scene to show the drawing in");
    owner = scene;
    stage_ = PieceStage::create([this] { fillPieces(); });
    rootContainer = stage_.get();
    rootContainer->setContentSize(visibleSize);
    // Scaling the view about its bottom-left corner keeps the step-view arithmetic simple.
    rootContainer->setAnchorPoint(engine::Vec2(0, 0));
    owner->hostNode()->addChild(rootContainer, 0);
}

engine::SkeletonAnimation* DrawStep::createWorkingSkeleton() const {
    const std::string working = engine::FileUtils::instance().writablePath() + pictureName;
    return engine::SkeletonAnimation::create(working + ".json", working + ".atlas", 1.0f);
}

engine::SkeletonAnimation* DrawStep::createShippedSkeleton() const {
    const std::string shipped = "boss/" + pictureName;
    return engine::SkeletonAnimation::create(shipped + ".json", shipped + ".atlas", 1.0f);
}

std::vector<std::string> DrawStep::getStepPics(int k) const {
    std::vector<std::string> names;
    const rapidjson::Value& step = skinDoc.get("steps", k);
    if (!step.IsArray()) return names;
    for (const rapidjson::Value& name : step.GetArray()) {
        if (name.IsString()) names.emplace_back(name.GetString());
    }
    return names;
}

int DrawStep::getStepPercent(int k) const {
    const rapidjson::Value& percent = skinDoc.get("percent", k);
    return percent.IsInt() ? percent.GetInt() : 100;
}

std::string DrawStep::getStepAct(int k) const {
    const rapidjson::Value& name = skinDoc.get("acts", k);
    return name.IsString() ? name.GetString() : "";
}

bool DrawStep::hasEyeSkeleton() const {
    const rapidjson::Value& eye = skinDoc.get("haseye");
    return !(eye.IsInt() && eye.GetInt() == 0);
}

void DrawStep::changePenColor(engine::Color3B color) { penColor = color; }

void DrawStep::setEraseState(E_ERASER state) { erasing = state == ERASER_ON; }
