// What the colouring list tests read off a FillSelectScene: its carousel, the carousel's entries
// by picture number, the parts of an entry (frame, padlock) by the texture they show, and its
// preview: the picture it is the thumbnail of, and the thumbnail once it is there.
#pragma once

#include <string>

#include "game/colouring/FillSelectScene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Widget.h"
#include "game/widgets/CircleMenu.h"
#include "game/widgets/ThumbnailsNearScreen.h"

namespace fill {

inline CircleMenu* carouselOf(const FillSelectScene* list) {
    for (engine::Node* child : engine::findWidgetByName(list->rootPanel, "Panel_code")->children()) {
        if (auto* menu = dynamic_cast<CircleMenu*>(child)) return menu;
    }
    return nullptr;
}

inline engine::Node* entryOf(const FillSelectScene* list, int n) {
    const CircleMenu* menu = carouselOf(list);
    if (!menu) return nullptr;
    for (engine::Node* item : menu->items) {
        if (item->tag() == n) return item;
    }
    return nullptr;
}

// The entry's child sprite showing the texture the cache holds for `file`; null when none does.
inline engine::Sprite* partShowing(const engine::Node* entry, const std::string& file) {
    const engine::Texture2D* texture = engine::TextureCache::instance().getTextureForKey(file);
    if (!entry || !texture) return nullptr;
    for (engine::Node* child : entry->children()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite && sprite->texture() == texture) return sprite;
    }
    return nullptr;
}

inline ThumbnailsNearScreen* previewsOf(const FillSelectScene* list) {
    for (engine::Node* child : list->children()) {
        if (auto* previews = dynamic_cast<ThumbnailsNearScreen*>(child)) return previews;
    }
    return nullptr;
}

// The picture the entry's preview is the thumbnail of; "" when it has none.
inline std::string previewFileOf(const FillSelectScene* list, const engine::Node* entry) {
    const ThumbnailsNearScreen* previews = previewsOf(list);
    const std::string* file = previews ? previews->pictureOf(entry) : nullptr;
    return file ? *file : "";
}

// The sprite showing the entry's thumbnail, once it has arrived (null before, or while far).
inline engine::Sprite* previewOf(const FillSelectScene* list, const engine::Node* entry) {
    const ThumbnailsNearScreen* previews = previewsOf(list);
    return previews ? previews->shownOn(entry) : nullptr;
}

}  // namespace fill
