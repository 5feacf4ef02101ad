// SkinHelper: reading the placement file and the skin layout, and the look-ups the step engine
// makes in them.
#include "game/stepengine/SkinHelper.h"

#include <utility>

#include "game/core/JsonConfig.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/LayoutLoader.h"

namespace {

// A number member as float; anything else (missing, text) counts as 0.
float numberOf(const rapidjson::Value& object, const char* key) {
    if (!object.IsObject()) return 0.0f;
    const auto it = object.FindMember(key);
    if (it == object.MemberEnd() || !it->value.IsNumber()) return 0.0f;
    return static_cast<float>(it->value.GetDouble());
}

}  // namespace

void SkinHelper::init(std::string name) {
    pictureName = std::move(name);
    initData();
    initUI();
}

void SkinHelper::initData() {
    const std::string path = "boss/" + pictureName + "_draw.json";
    if (!engine::FileUtils::instance().isFileExist(path)) return;
    // A file that does not parse still counts as present: every piece then sits at its offset
    // (0, 0), which is what the shipped game does with such a file.
    hasPlacement = true;
    JsonConfig doc;
    doc.loadFile(path, false);
    placementOrigin = engine::Vec2(numberOf(doc.document(), "cx"), numberOf(doc.document(), "cy"));

    const rapidjson::Value& skins = doc.get("skins");
    if (!skins.IsObject()) return;
    const auto defaults = skins.FindMember("default");
    if (defaults == skins.MemberEnd() || !defaults->value.IsObject()) return;
    // Each slot holds its attachment under the slot's own name, as a skeleton's skins section does
    // when every attachment is named after its slot.
    for (const auto& slot : defaults->value.GetObject()) {
        if (!slot.value.IsObject()) continue;
        const auto attachment = slot.value.FindMember(slot.name);
        if (attachment == slot.value.MemberEnd()) continue;
        placements[slot.name.GetString()] =
            engine::Vec2(numberOf(attachment->value, "x"), numberOf(attachment->value, "y"));
    }
}

void SkinHelper::initUI() {
    layoutRoot = engine::LayoutLoader::load("spine_skin/skin_" + pictureName + ".csb");
    panelRoot = layoutRoot ? layoutRoot->getChildByName("Panel_root") : nullptr;
    initZOrder();
}

void SkinHelper::initZOrder() {
    if (!panelRoot) return;
    const auto& children = panelRoot->children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        const std::string& name = children[i]->name();
        if (name.find("pic") != std::string::npos) zOrderByName[name] = static_cast<int>(i);
    }
}

engine::Node* SkinHelper::getNodeByKey(const std::string& name) const {
    return panelRoot ? panelRoot->getChildByName(name) : nullptr;
}

engine::Node* SkinHelper::getStepNode(int k) const { return getNodeByKey("Node_step" + std::to_string(k)); }

engine::Vec2 SkinHelper::getNodeJsonPos(const std::string& name) const {
    const auto it = placements.find(name);
    const engine::Vec2 point = it == placements.end() ? engine::Vec2() : it->second;
    return engine::Vec2(point.x - placementOrigin.x, point.y - placementOrigin.y);
}
