// FillColorScene: keeping a picture's progress between visits. The colour file "savecolor<n>"
// holds every region's colour and is read back when the picture opens; the image
// "savefill<n>.png" is what the picture list and the gallery show. Both are written, as one unit
// (ColouringSave), by the save button and on the way out through the back button.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/app/SceneMap.h"
#include "game/colouring/ColouringSave.h"
#include "game/colouring/FillColorScene.h"
#include "game/colouring/FillSelectScene.h"
#include "game/core/JavaApi.h"
#include "game/core/QzGlobal.h"
#include "game/core/QzSaves.h"
#include "game/core/VkHelper.h"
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

// The log goes on only when its fills, from white, give the colours the picture opened with. A
// picture that opens with colours but no such log (coloured before logs were kept, or its colour
// file and its log saved apart) has a making that is not known, so no log is written for it.
void FillColorScene::loadStrokeLog() {
    const std::string picture = QzGlobal::getInstance()->getSaveName(cfg.frameNo, 2);
    if (StrokeLog::loadFor(picture, strokeLog)) {
        std::vector<engine::Color3B> made(colors.size(), engine::Color3B::white());
        for (const StrokeLogEdit& edit : strokeLog.edits()) {
            if (edit.kind == StrokeLogEdit::Kind::Fill && edit.region >= 1 && edit.region <= static_cast<int>(made.size()))
                made[edit.region - 1] = edit.colour;
        }
        if (made == colors) return;
        engine::logWarning("STROKES: the log of %s is not the making of its colours", picture.c_str());
    }
    strokeLog = StrokeLog();
    logComplete = std::all_of(colors.begin(), colors.end(), [](engine::Color3B c) { return c == engine::Color3B::white(); });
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
    // The log as it is now goes with this save, once picture and colours are both on disk.
    std::optional<StrokeLog> log;
    if (logComplete) {
        log = strokeLog;
        log->width = width;
        log->height = height;
    }
    const std::weak_ptr<int> alive = lifeToken_;
    const int n = QzGlobal::getInstance()->fillId;
    ColouringSave::write(n, ++generation_, texture, colourDocument(),
                         [this, alive, callbacks, log = std::move(log), n](bool saved) {
                             if (saved) StrokeLog::writeBeside(log, QzGlobal::getInstance()->getSaveName(n, 2));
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
            FillSelectScene* list = SceneMap::colouringPictureToList();
            if (!list) return;
            if (saved) {
                VkHelper::addTextTip("autosave", list);
            } else {
                QzSaves::tellNotSaved("savefail", list);
            }
        });
    });
}
