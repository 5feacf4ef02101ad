// FillCfg: reads the default skin of a colouring picture's skeleton. Every lookup checks the
// value's type first, since RapidJSON asserts on a member lookup in anything but an object and
// hand-edited content may be malformed anywhere.
#include "game/colouring/FillCfg.h"

#include "engine/base/Log.h"

namespace {

const rapidjson::Value* member(const rapidjson::Value& object, const std::string& name) {
    if (!object.IsObject()) return nullptr;
    auto it = object.FindMember(rapidjson::StringRef(name.data(), name.size()));
    return it != object.MemberEnd() ? &it->value : nullptr;
}

}  // namespace

FillCfg::FillCfg(const std::string& path) { config.loadFile(path, false); }

void FillCfg::loadFile(const std::string& path, int frameNo) {
    this->frameNo = frameNo;
    config.loadFile(path, false);

    const rapidjson::Value* skins = member(config.document(), "skins");
    const rapidjson::Value* skin = skins ? member(*skins, "default") : nullptr;
    if (!skin || !skin->IsObject() || skin->MemberCount() == 0) {
        engine::log("FILL: no pieces in %s", path.c_str());
        return;
    }
    // A rebuild, not an append, so a second load keeps the names and positions in step.
    pieceNames.clear();
    pieceIndex.clear();
    int position = 1;
    for (auto it = skin->MemberBegin(); it != skin->MemberEnd(); ++it) {
        std::string name(it->name.GetString(), it->name.GetStringLength());
        pieceNames.push_back(name);
        pieceIndex[name] = position++;
    }
}

bool FillCfg::attachmentCentre(const std::string& name, engine::Vec2& centre) const {
    const rapidjson::Value* skins = member(config.document(), "skins");
    const rapidjson::Value* skin = skins ? member(*skins, "default") : nullptr;
    const rapidjson::Value* slot = skin ? member(*skin, name) : nullptr;
    const rapidjson::Value* attachment = slot ? member(*slot, name) : nullptr;
    const rapidjson::Value* x = attachment ? member(*attachment, "x") : nullptr;
    const rapidjson::Value* y = attachment ? member(*attachment, "y") : nullptr;
    if (!x || !y || !x->IsNumber() || !y->IsNumber()) {
        engine::log("FILL: no position for %s", name.c_str());
        return false;
    }
    centre = {static_cast<float>(x->GetDouble()), static_cast<float>(y->GetDouble())};
    return true;
}

engine::Vec2 FillCfg::getPicPos(const std::string& name) const {
    engine::Vec2 piece, outline;
    if (!attachmentCentre(name, piece) || !attachmentCentre("frame" + std::to_string(frameNo), outline)) {
        return {};
    }
    return piece - outline;
}

engine::Vec2 FillCfg::getFramePos() const {
    engine::Vec2 outline;
    return attachmentCentre("frame" + std::to_string(frameNo), outline) ? outline : engine::Vec2{};
}
