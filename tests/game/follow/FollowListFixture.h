// Shared set-up of the picture list tests: the real list scene on the real director with the
// generated content pack, the host events it sends recorded, and the process-wide flags put back to
// their values at load, as in a fresh process. A test that needs another catalogue or unlock list
// writes it where a content update would put it (writable "update/data/"), which the list prefers
// to the shipped one. The content update stays off unless a test turns firstLoad back on.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "game/core/JavaApi.h"
#include "game/core/JsonConfig.h"
#include "game/core/QzGlobal.h"
#include "game/core/QzMath.h"
#include "game/core/VkHelper.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/TextureCache.h"
#include "game/follow/FollowScene.h"
#include "game/follow/FollowSelectScene.h"
#include "tests/game/widgets/PanelFixture.h"
#include "game/home/SelectScene.h"
#include "game/widgets/CircleMenu.h"

namespace followlist {

using HostCall = std::array<std::string, 3>;

class FollowListTest : public panels::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        if (HasFatalFailure()) return;
        engine::setLogCapture(true);
        engine::clearCapturedLog();
        std::filesystem::create_directories(files.writablePath());  // as it is on a device
        FollowSelectScene::waitSplash = 0;
        FollowSelectScene::firstLoad = false;
        FollowSelectScene::firstEnter = true;
        FollowSelectScene::firstReenter = true;
        SelectScene::firstEnter = true;
        // Set the other way, to see the list clear them.
        FollowScene::playMode = true;
        FollowScene::backGallery = true;
        QzGlobal::bInit = false;
        QzGlobal::getInstance()->curMusic.clear();
        QzGlobal::getInstance()->followId = 1;
        JavaApi::adCallback = nullptr;
        JavaApi::setHostSink([this](const std::string& a, const std::string& b, const std::string& c) {
            calls.push_back({a, b, c});
        });
    }
    void TearDown() override {
        JavaApi::setHostSink(nullptr);
        JavaApi::adCallback = nullptr;
        PanelTest::TearDown();
        engine::setLogCapture(false);
    }

    std::string updatePath(const std::string& name) const { return files.writablePath() + "update/" + name; }
    void putScrambled(const std::string& name, std::string json) const {
        std::filesystem::create_directories(std::filesystem::path(updatePath(name)).parent_path());
        qztest::writeRaw(updatePath(name), QzMath::XOREndcode(json, JsonConfig::key));
    }
    void putCatalogue(const std::string& json) const { putScrambled("data/follow.json", json); }
    void putUnlocks(const std::string& json) const { putScrambled("data/follow_check.json", json); }
    // The unlock list the game wrote, "" when it wrote none.
    std::string savedUnlocks() const {
        if (!std::filesystem::exists(updatePath("data/follow_check.json"))) return "";
        std::string bytes = qztest::readRaw(updatePath("data/follow_check.json"));
        return QzMath::XOREndcode(bytes, JsonConfig::key);
    }

    // A new list as the running scene, entered without a transition, as at start-up.
    FollowSelectScene* openList() {
        FollowSelectScene* list = FollowSelectScene::create();
        EXPECT_NE(list, nullptr);
        if (!list) return nullptr;
        director.replaceScene(list);
        director.runFrames(1);
        EXPECT_EQ(director.runningScene(), list);
        director.runFrames(1);  // the carousel's first layout: the list as the child first sees it
        return list;
    }

    static std::vector<int> cardTags(const FollowSelectScene* list) {
        std::vector<int> tags;
        for (const engine::Node* card : list->carousel->items) tags.push_back(card->tag());
        return tags;
    }
    static engine::Node* card(const FollowSelectScene* list, int number) {
        for (engine::Node* item : list->carousel->items) {
            if (item->tag() == number) return item;
        }
        ADD_FAILURE() << "no card " << number;
        return nullptr;
    }
    static bool hasLock(const engine::Node* card) {
        engine::Texture2D* lock = engine::TextureCache::instance().addImage("ui/icon_lock_draw.png");
        for (engine::Node* child : card->children()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && sprite->texture() == lock) return true;
        }
        return false;
    }
    // Brings a card to the middle, then taps it to open it.
    void openCard(FollowSelectScene* list, int number) {
        const std::vector<engine::Node*>& items = list->carousel->items;
        engine::Node* item = card(list, number);
        if (list->carousel->centerNode != item) {
            list->carousel->moveToItem(
                static_cast<int>(std::find(items.begin(), items.end(), item) - items.begin()) + 1);
            director.runFor(3);
            ASSERT_EQ(list->carousel->centerNode, item);
        }
        tap(item);
    }

    // The text of the tip label on `parent`, "" when there is none.
    static std::string tipText(const engine::Node* parent) {
        engine::Node* tip = parent->getChildByTag(VkHelper::kTipTag);
        if (!tip || tip->children().empty()) return "";
        auto* label = dynamic_cast<engine::Label*>(tip->children()[0]);
        return label ? label->string() : "";
    }
    static std::string text(const char* key) { return QzGlobal::getInstance()->getString(key); }

    // The host calls since the last take.
    std::vector<HostCall> take() { return std::exchange(calls, {}); }

    std::vector<HostCall> calls;
};

}  // namespace followlist
