/*
 * Turns a list of item-and-picture entries into sprites that exist only while their item is near
 * the screen. Each frame update compares nearness with the entry's asked and shown state: a near
 * entry not yet asked starts a load, a far one with a sprite loses it. The load's callback looks
 * the entry up again and passes the texture to show, which tests nearness once more before
 * attaching a sprite to the item.
 */
#include "game/widgets/ThumbnailsNearScreen.h"

#include <algorithm>

#include "game/core/Thumbnails.h"
#include "engine/scene/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"

// Load callbacks still pending test this flag through a weak pointer before they touch any member.
ThumbnailsNearScreen::~ThumbnailsNearScreen() { *alive_ = false; }

void ThumbnailsNearScreen::add(engine::Node* item, const std::string& picture, engine::Size box,
                               engine::UnmarkedPng unmarked) {
    // The entry's RefPtr keeps the item alive after it leaves the scene, so the raw pointer used
    // for lookups stays valid as long as this node.
    entries_.push_back({item, picture, box, unmarked});
}

const std::string* ThumbnailsNearScreen::pictureOf(const engine::Node* item) const {
    for (const Entry& entry : entries_) {
        if (entry.item.get() == item) return &entry.picture;
    }
    return nullptr;
}

engine::Sprite* ThumbnailsNearScreen::shownOn(const engine::Node* item) const {
    for (const Entry& entry : entries_) {
        if (entry.item.get() == item) return entry.shown;
    }
    return nullptr;
}

void ThumbnailsNearScreen::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// On screen, or within one screen width of it, with every ancestor shown and still in the scene.
bool ThumbnailsNearScreen::isNear(engine::Node* item) {
    if (!item->isRunning()) return false;
    for (engine::Node* node = item; node; node = node->parent()) {
        if (!node->isVisible()) return false;
    }
    const engine::Size screen = engine::Director::instance().visibleSize();
    const engine::Vec2 a = item->convertToWorldSpace({0, 0});
    const engine::Vec2 b = item->convertToWorldSpace({item->contentSize().width, item->contentSize().height});
    // A flipped or rotated item can swap its corners, hence the min and max. With a screen 1000
    // wide, an item starting at 1900 is near and one starting at 2000 is not; height is not
    // tested.
    const float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    return right > -screen.width && left < 2 * screen.width;
}

void ThumbnailsNearScreen::update(float) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = entries_[i];
        const bool near = isNear(entry.item.get());
        if (near && !entry.asked) {
            // Set before the load starts, because the callback accepts only entries already marked
            // asked.
            entry.asked = true;
            std::weak_ptr<bool> alive = alive_;
            engine::Node* item = entry.item.get();
            Thumbnails::load(entry.picture, entry.unmarked, [this, alive, item](engine::Texture2D* texture) {
                if (alive.expired() || !*alive.lock()) return;
                // Searched again by item rather than capturing the entry: a later add can
                // reallocate the vector and leave a reference dangling.
                for (Entry& e : entries_) {
                    if (e.item.get() == item && e.asked && !e.shown) show(e, texture);
                }
            });
        } else if (!near && entry.asked && entry.shown) {
            // An entry still loading has no sprite and does not get here; show clears its asked
            // mark if the texture arrives while the item is far.
            entry.shown->removeFromParent();
            entry.shown = nullptr;
            entry.asked = false;
        }
    }
}

// A thumbnail that cannot be read leaves the frame alone, so the item can still be opened and deleted.
void ThumbnailsNearScreen::show(Entry& entry, engine::Texture2D* texture) {
    if (!texture) return;  // stays asked: not tried again during this visit
    if (!isNear(entry.item.get())) {
        entry.asked = false;  // moved away meanwhile: asked again when it comes back
        return;
    }
    engine::Sprite* picture = engine::Sprite::createWithTexture(texture);
    const engine::Size size = picture->contentSize();
    // The smaller ratio keeps the whole picture inside the box: 400 x 300 in a 200 x 200 box gives
    // min(0.5, 0.67), so 200 x 150.
    picture->setScale(std::min(entry.box.width / size.width, entry.box.height / size.height));
    const engine::Size itemSize = entry.item->contentSize();
    picture->setPosition(itemSize.width / 2, itemSize.height / 2);
    entry.item->addChild(picture);
    entry.shown = picture;
}
