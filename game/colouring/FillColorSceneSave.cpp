// FillColorScene: keeping a picture's progress between visits. The colour file "savecolor<n>"
// holds every region's colour and is read back when the picture opens; the image
// "savefill<n>.png" is what the picture list and the gallery show. Both are written, as one unit
// (ColouringSave), by the save button and on the way out through the back button.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/SceneFlow.h"
#include "colouring/ColouringSave.h"
#include "colouring/FillColorScene.h"
#include "colouring/FillSelectScene.h"
#include "core/JavaApi.h"
#include "core/QzGlobal.h"
#include "core/QzSaves.h"
#include "core/VkHelper.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"

namespace {

constexpr float kSaveResetSeconds = 1.0f;
constexpr float kBackResetSeconds = 0.5f;

std::uint8_t channel(const rapidjson::Value& rgb, rapidjson::SizeType k) {
    return rgb.IsArray() && rgb.Size() > k && rgb[k].IsInt() ? static_cast<std::uint8_t>(rgb[k].GetInt())
                                                             : 255;
}

}  // namespace

void FillColorScene::loadSave() {
    ColouringSave::settle(cfg.frameNo);
    const std::string path = ColouringSave::colourPath(cfg.frameNo);
    if (engine::FileUtils::instance().isFileExist(path)) {
        JsonConfig saved;
        saved.loadFile(path, false);
        generation_ = std::max(0, saved.getKey(ColouringSave::kGenerationKey, 0));
        const rapidjson::Value& pics = saved.get("pics");
        if (pics.IsArray()) {
            for (const rapidjson::Value& entry : pics.GetArray()) {
                if (static_cast<int>(colors.size()) == regionCount) break;  // a save of a longer picture
                const rapidjson::Value& rgb =
                    entry.IsObject() && entry.HasMember("rgb") ? entry["rgb"] : entry;
                colors.push_back({channel(rgb, 0), channel(rgb, 1), channel(rgb, 2)});
            }
        }
    }
    // A missing, short or unreadable file leaves the other regions unfilled: one colour per region.
    while (static_cast<int>(colors.size()) < regionCount) colors.push_back(engine::Color3B::white());
}

std::shared_ptr<JsonConfig> FillColorScene::colourDocument() const {
    auto doc = std::make_shared<JsonConfig>();
    rapidjson::Document& d = doc->document();
    d.SetObject();
    rapidjson::Document::AllocatorType& alloc = d.GetAllocator();
    rapidjson::Value pics(rapidjson::kArrayType);
    for (int i = 0; i < regionCount && i < static_cast<int>(colors.size()); ++i) {
        rapidjson::Value rgb(rapidjson::kArrayType);
        rgb.PushBack(colors[i].r, alloc).PushBack(colors[i].g, alloc).PushBack(colors[i].b, alloc);
        rapidjson::Value entry(rapidjson::kObjectType);
        entry.AddMember("rgb", rgb, alloc);
        pics.PushBack(entry, alloc);
    }
    d.AddMember("pics", pics, alloc);
    return doc;
}

void FillColorScene::saveFile(std::function<void(bool saved)> callback) {
    // One save at a time: two in flight would share the staged picture. Saves asked for meanwhile
    // run together once the current one is done, with the state of that moment.
    waitingSaves_.push_back(std::move(callback));
    if (!saving_) startSave();
}

void FillColorScene::startSave() {
    saving_ = true;
    std::vector<std::function<void(bool)>> callbacks;
    callbacks.swap(waitingSaves_);

    const int width = static_cast<int>((pictureOffsetX + visibleSize.width * 0.5f) * 2);
    const int height = static_cast<int>(visibleSize.height);
    engine::RenderTexture* texture = engine::RenderTexture::create(width, height);
    if (texture) {
        texture->begin();
        texture->visitNode(picture);
        texture->end();
    }
    const std::weak_ptr<int> alive = lifeToken_;
    ColouringSave::write(QzGlobal::getInstance()->fillId, ++generation_, texture, colourDocument(),
                         [this, alive, callbacks](bool saved) {
                             for (const auto& callback : callbacks) {
                                 if (callback) callback(saved);
                             }
                             if (alive.expired()) return;
                             saving_ = false;
                             if (!waitingSaves_.empty()) startSave();
                         });
}

void FillColorScene::resetPicture(float seconds, std::function<void()> then) {
    zoom = 1.0f;
    picture->runAction(
        engine::Sequence::create({engine::Spawn::create({engine::ScaleTo::create(seconds, 1.0f),
                                                         engine::MoveTo::create(seconds, homePos)}),
                                  engine::CallFunc::create(std::move(then))}));
}

void FillColorScene::onSave() {
    // "Saved!" only once the picture is really on disk; the tip goes to whatever scene runs then.
    resetPicture(kSaveResetSeconds, [this] {
        saveFile([](bool saved) {
            if (!saved) {
                QzSaves::tellNotSaved();
                return;
            }
            VkHelper::addTextTip("saveok", nullptr);
            VkHelper::playEffect("music/save.mp3", false);
        });
    });
}

void FillColorScene::onBack() {
    // A second press while the image is still being written would save again and change scene
    // twice.
    if (leaving_) return;
    leaving_ = true;
    if (!completed) JavaApi::JavaInterface("level", levelName(), "3");
    // The list takes over only once the image is written (or has failed to be), so it shows the
    // picture as the child left it; it says the picture was kept only when it really was.
    resetPicture(kBackResetSeconds, [this] {
        saveFile([](bool saved) {
            FillSelectScene* list = SceneFlow::goTo<FillSelectScene>();
            if (!list) return;
            if (saved) {
                VkHelper::addTextTip("autosave", list);
            } else {
                QzSaves::tellNotSaved("savefail", list);
            }
        });
    });
}
