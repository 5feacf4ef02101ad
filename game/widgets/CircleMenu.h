// CircleMenu: the endless horizontal carousel of the picture lists and the gallery. Entries slide
// under the finger, coast with friction after release, wrap from one end of the ring to the other
// and always come to rest with one entry in the middle, drawn at full size and in front; the others
// shrink with their distance from the middle. Tapping a side entry brings it to the middle; tapping
// the middle one opens it.
//
// All movement is in points per frame and ignores dt: speeds and thresholds assume the engine's
// fixed 60 frames per second. Entries are nodes whose tag is the owner's id for them (a picture
// number, a save number); the callbacks receive that tag as an untyped pointer.
//
// Like the engine's layers, the menu is placed by its lower-left corner: owners give it the
// anchor (0.5, 0.5) out of habit, but it is never scaled or rotated, so the anchor has nothing to
// do and the menu keeps (0, 0).
#pragma once

#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/nodes/Node.h"

class CircleMenu : public engine::Node {
public:
    // A member function of the target, called with an entry's tag.
    using MenuCallback = void (engine::Ref::*)(void*);

    // Null when set-up fails.
    static CircleMenu* create(const std::vector<engine::Node*>& items, engine::Size size);

    using Node::init;
    // The empty menu: its size, the per-frame update and the touch listener.
    bool init(engine::Size size);
    // The same, with the entries added in order and laid out with the first one in the middle.
    bool init(const std::vector<engine::Node*>& items, engine::Size size);

    // Called with the tag of the middle entry when it is tapped. A null target or an empty
    // function keeps the one set before.
    void setCallbackFunc(engine::Ref* target, MenuCallback callback);
    // Called with the tag of the entry that has just come to rest in the middle; same rules.
    void setCenterCallback(engine::Ref* target, MenuCallback callback);
    // Typed forms, so owners can pass &Scene::onClickItem as it is.
    template <class T>
    void setCallbackFunc(T* target, void (T::*callback)(void*)) {
        setCallbackFunc(static_cast<engine::Ref*>(target), static_cast<MenuCallback>(callback));
    }
    template <class T>
    void setCenterCallback(T* target, void (T::*callback)(void*)) {
        setCenterCallback(static_cast<engine::Ref*>(target), static_cast<MenuCallback>(callback));
    }

    // Brings entry `index` (1-based, in the owner's order) to the middle; indices beyond the ends
    // mean the first or the last entry.
    void moveToItem(int index);
    // Removes the entry with that tag, if there is one, and lays the rest out again with the first
    // entry in the middle.
    void removeItem(int tag);

    // Keeps the layer's lower-left placement (see above).
    void setAnchorPoint(engine::Vec2) {}

    void update(float dt) override;

    // --- tuning (owners may change these after create) ---------------------------------------
    std::string clickSound = "music/button.mp3";
    float maxSpeed = 90;      // limit of the drag speed, points per frame
    float dragFactor = 2.1f;  // finger movement per frame times this is the ring's speed
    float friction = 0.95f;   // the speed is multiplied by this each frame after release

    // --- state (read it, do not write it) ----------------------------------------------------
    bool autoMoving = false;  // an entry is being brought to the middle
    bool dragging = false;    // a touch that began inside the menu is down
    float speed = 0;          // the ring's shift this frame, points per frame
    bool clickEnabled = true;
    engine::Vec2 lastTouch;  // world positions of the finger
    engine::Vec2 curTouch;
    engine::Vec2 beginTouch;
    engine::Size itemSize;  // of the first entry
    int ringWidth = 0;      // itemSize width times the number of entries, truncated
    engine::Node* pressedItem = nullptr;
    engine::Node* centerNode = nullptr;
    engine::Node* targetNode = nullptr;
    float centreSpeed = 0;  // points per frame of the trip bringing targetNode in
    std::vector<engine::Node*> items;  // the entries, in the owner's order

    CircleMenu() = default;

protected:
    ~CircleMenu() override = default;

private:
    struct Callback {
        engine::Ref* target = nullptr;
        MenuCallback function = nullptr;
        void set(engine::Ref* newTarget, MenuCallback newFunction);
        void call(engine::Node* item) const;
    };

    bool onTouchBegan(engine::Vec2 location);
    void onTouchMoved(engine::Vec2 location);
    void onTouchEnded(engine::Vec2 location);

    void layoutItems();
    void placeItems();
    void sortByScale();
    engine::Node* itemToCentre() const;
    // Of a non-empty ring.
    engine::Node* nearestToMiddle() const;
    void moveItemCenter(engine::Node* item);
    void centreStep();
    bool isShown() const;

    Callback clickCallback_;
    Callback centerCallback_;
};
