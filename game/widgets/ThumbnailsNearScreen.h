// ThumbnailsNearScreen: the pictures of a list's items (the gallery's saved works, the colouring
// list's previews), shown as thumbnails (Thumbnails) and only while their item is on screen or next to it. An item starts as its frame alone; its
// thumbnail is asked for when it comes near the screen and added when it arrives; it is let go
// again when the item moves far off or its view is hidden, so the memory the gallery takes does
// not grow with the number of saved works. A node of the scene, updated every frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/nodes/Node.h"
#include "engine/render/Image.h"

namespace engine {
class Sprite;
class Texture2D;
}

class ThumbnailsNearScreen : public engine::Node {
public:
    static ThumbnailsNearScreen* create() { return engine::createAutoreleased<ThumbnailsNearScreen>(); }

    // `picture` fitted into `box` (item points), centred on `item`, while the item is near.
    // `unmarked` says what the colours of a picture without the straight-alpha marker are.
    void add(engine::Node* item, const std::string& picture, engine::Size box,
             engine::UnmarkedPng unmarked = engine::UnmarkedPng::premultiplied);

    // The picture asked for `item` (null when it has none) and the sprite showing its thumbnail
    // (null until it is there, or while the item is far).
    const std::string* pictureOf(const engine::Node* item) const;
    engine::Sprite* shownOn(const engine::Node* item) const;

    void onEnter() override;
    void update(float dt) override;

    ThumbnailsNearScreen() = default;

protected:
    ~ThumbnailsNearScreen() override;

private:
    struct Entry {
        engine::RefPtr<engine::Node> item;
        std::string picture;
        engine::Size box;
        engine::UnmarkedPng unmarked;
        engine::Sprite* shown = nullptr;  // a child of item
        bool asked = false;
    };
    static bool isNear(engine::Node* item);
    void show(Entry& entry, engine::Texture2D* texture);

    std::vector<Entry> entries_;
    // Cleared when this goes, so thumbnails that arrive later are dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
