// CircleMenu: the ring's layout, the per-frame drag, coast and centring, and the tap handling.
#include "game/widgets/CircleMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game/core/VkHelper.h"
#include "engine/scene/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/TouchListeners.h"
#include "game/widgets/QzKeyFocus.h"

namespace {

constexpr float kCentreStep = 30;    // points per frame while an entry is brought to the middle
// A far entry (a group's first picture half a long ring away) comes in faster: no trip takes
// longer than this many frames.
constexpr float kLongestTripFrames = 40;
constexpr float kRestDistance = 5;   // closer than this to the middle counts as arrived
constexpr float kStopSpeed = 0.5f;   // a coast slower than this stops dead
constexpr float kTapDistance = 13;   // a finger that moves this far is dragging, not tapping
constexpr float kClickSpeed = 0.6f;  // the middle entry opens only while the ring is this slow
constexpr float kSideScale = 0.6f;   // entries half the menu width or more from the middle
constexpr float kClickLockSeconds = 0.5f;

// An entry's rectangle in world space: its lower-left corner and its scaled size.
engine::Rect entryRect(const engine::Node* item) {
    return {item->convertToWorldSpace({0, 0}), item->boundingBox().size};
}

// Entries sorted by scale; the stable sort keeps the owner's order among equals.
std::vector<engine::Node*> byScale(std::vector<engine::Node*> items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const engine::Node* a, const engine::Node* b) { return a->scaleX() < b->scaleX(); });
    return items;
}

}  // namespace

// ============================================================================================
// Set-up and the owner's operations
// ============================================================================================

CircleMenu* CircleMenu::create(const std::vector<engine::Node*>& items, engine::Size size) {
    return engine::createAutoreleased<CircleMenu>(items, size);
}

bool CircleMenu::init(engine::Size size) {
    if (!Node::init()) return false;
    setContentSize(size);
    scheduleUpdate();
    // Not swallowed: what lies under the carousel hears the touch as well.
    auto* listener = engine::TouchOneByOneListener::create();
    listener->onBegan = [this](const engine::Touch& touch) { return onTouchBegan(touch.location); };
    listener->onMoved = [this](const engine::Touch& touch) { onTouchMoved(touch.location); };
    listener->onEnded = [this](const engine::Touch& touch) { onTouchEnded(touch.location); };
    // A touch taken away ends the drag; it is never a tap.
    listener->onCancelled = [this](const engine::Touch&) { dragging = false; };
    engine::Director::instance().eventDispatcher().addEventListenerForNode(listener, this);
    return true;
}

bool CircleMenu::init(const std::vector<engine::Node*>& entries, engine::Size size) {
    if (!init(size)) return false;
    for (engine::Node* item : entries) {
        addChild(item);
        items.push_back(item);
        QzKeyFocus::addTarget(item);  // the keyboard taps an entry as a finger does
    }
    layoutItems();
    return true;
}

void CircleMenu::Callback::set(engine::Ref* newTarget, MenuCallback newFunction) {
    if (newTarget) target = newTarget;
    if (newFunction) function = newFunction;
}

void CircleMenu::Callback::call(engine::Node* item) const {
    if (!target || !function || !item) return;
    (target->*function)(reinterpret_cast<void*>(static_cast<std::intptr_t>(item->tag())));
}

void CircleMenu::setCallbackFunc(engine::Ref* target, MenuCallback callback) {
    clickCallback_.set(target, callback);
}

void CircleMenu::setCenterCallback(engine::Ref* target, MenuCallback callback) {
    centerCallback_.set(target, callback);
}

void CircleMenu::moveToItem(int index) {
    if (items.empty()) return;
    const int count = static_cast<int>(items.size());
    moveItemCenter(items[static_cast<std::size_t>(std::clamp(index, 1, count) - 1)]);
}

void CircleMenu::removeItem(int tag) {
    auto it = std::find_if(items.begin(), items.end(),
                           [tag](const engine::Node* item) { return item->tag() == tag; });
    if (it != items.end()) {
        engine::Node* item = *it;
        // Forget every reference to the entry before it is freed.
        if (pressedItem == item) pressedItem = nullptr;
        if (centerNode == item) centerNode = nullptr;
        if (targetNode == item) {
            // The ring was moving only to bring this entry in: it stops where the layout puts it.
            targetNode = nullptr;
            autoMoving = false;
            speed = 0;
        }
        items.erase(it);
        removeChild(item, true);
    }
    layoutItems();
}

// ============================================================================================
// Layout and placing
// ============================================================================================

// The owner's order, not the child order: drawing sorts the children by depth, and the carrier
// nodes of delayed calls are children too.
void CircleMenu::layoutItems() {
    if (items.empty()) return;
    itemSize = items.front()->contentSize();
    ringWidth = static_cast<int>(itemSize.width * static_cast<float>(items.size()));
    centerNode = items.front();
    const float centre = contentSize().width / 2;
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i]->setPositionX(centre + itemSize.width * static_cast<float>(i));
    }
}

void CircleMenu::placeItems() {
    const float centre = contentSize().width / 2;
    const float half = static_cast<float>(ringWidth / 2);
    const float left = centre - half;
    const float right = centre + half;
    for (engine::Node* item : items) {
        float x = item->position().x + speed;
        if (x > right) {
            x = left + (x - right);
        } else if (x < left) {
            x = right - std::fabs(x - left);
        }
        item->setPosition(x, contentSize().height / 2);
        const float d = std::fabs(x - centre);
        item->setScale(d < centre ? 1 - 0.4f * d / centre : kSideScale);
    }
}

// The largest entry in front.
void CircleMenu::sortByScale() {
    int z = 0;
    for (engine::Node* item : byScale(items)) item->setLocalZOrder(z++);
}

// The entry nearest the middle on the side the ring comes from.
engine::Node* CircleMenu::itemToCentre() const {
    const float c = static_cast<float>(static_cast<int>(contentSize().width * 0.5f));
    const std::vector<engine::Node*> sorted = byScale(items);
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        const float x = (*it)->position().x;
        if (speed > 0 ? x < c : x > c) return *it;
    }
    return nullptr;
}

engine::Node* CircleMenu::nearestToMiddle() const {
    const float centre = contentSize().width / 2;
    engine::Node* nearest = items.front();
    for (engine::Node* item : items) {
        if (std::fabs(item->position().x - centre) < std::fabs(nearest->position().x - centre))
            nearest = item;
    }
    return nearest;
}

void CircleMenu::moveItemCenter(engine::Node* item) {
    if (!item) return;
    targetNode = item;
    autoMoving = true;
    const float distance = std::fabs(item->position().x - contentSize().width / 2);
    centreSpeed = std::max(kCentreStep, distance / kLongestTripFrames);
}

void CircleMenu::centreStep() {
    const float off = targetNode->position().x - contentSize().width / 2;
    const float d = std::fabs(off);
    if (d < centreSpeed) {
        speed = off > 0 ? -d : d;
    } else {
        speed = off > 0 ? -centreSpeed : centreSpeed;
    }
    placeItems();
    if (d >= kRestDistance) return;

    targetNode = nullptr;
    autoMoving = false;
    centerNode = byScale(items).back();
    // The last step's few points are not a coast: left in `speed`, they would make the next frame
    // pick a neighbour and carry the ring one entry on.
    speed = 0;
    centerCallback_.call(centerNode);
}

void CircleMenu::update(float) {
    if (autoMoving) {
        centreStep();
        return;
    }
    if (items.size() == 1) {
        centerNode = items.front();
        centerNode->setPosition(contentSize().width / 2, contentSize().height / 2);
        centerNode->setScale(1);
        return;
    }
    if (dragging) {
        speed = std::clamp((curTouch.x - lastTouch.x) * dragFactor, -maxSpeed, maxSpeed);
        lastTouch = curTouch;
    } else {
        speed *= friction;
        if (speed > -kStopSpeed && speed < kStopSpeed) speed = 0;
        if (speed != 0 && std::fabs(speed) < kCentreStep) {
            engine::Node* next = itemToCentre();
            moveItemCenter(next ? next : byScale(items).back());
            return;
        }
        // Stopped between two entries (a slow drag, or a finger that paused before the release):
        // the nearest one comes to the middle, so the ring always rests on a picture.
        if (speed == 0 && !items.empty()) {
            engine::Node* nearest = nearestToMiddle();
            if (std::fabs(nearest->position().x - contentSize().width / 2) >= kRestDistance) {
                moveItemCenter(nearest);
                return;
            }
        }
    }
    placeItems();
    sortByScale();
}

// ============================================================================================
// Touches (world positions)
// ============================================================================================

// Hidden with an ancestor as well as on its own: the gallery hides whole views.
bool CircleMenu::isShown() const {
    for (const engine::Node* node = this; node; node = node->parent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

bool CircleMenu::onTouchBegan(engine::Vec2 location) {
    if (!isShown() || items.empty()) return false;
    const engine::Vec2 inParent = parent() ? parent()->convertToNodeSpace(location) : location;
    if (!boundingBox().containsPoint(inParent)) return false;
    lastTouch = curTouch = beginTouch = location;
    pressedItem = nullptr;
    for (engine::Node* item : items) {
        if (entryRect(item).containsPoint(location)) {
            pressedItem = item;
            break;
        }
    }
    dragging = true;
    return true;
}

void CircleMenu::onTouchMoved(engine::Vec2 location) { curTouch = location; }

void CircleMenu::onTouchEnded(engine::Vec2 location) {
    dragging = false;
    if (beginTouch.distance(curTouch) >= kTapDistance) return;
    for (engine::Node* item : items) {
        if (!entryRect(item).containsPoint(location)) continue;
        if (item != centerNode) {
            moveItemCenter(item);
            return;
        }
        if (item == pressedItem && speed <= kClickSpeed && clickEnabled) {
            if (!clickSound.empty()) VkHelper::playEffect(clickSound.c_str(), false);
            // Locked before the callback runs: it may replace the scene or free this menu.
            clickEnabled = false;
            VkHelper::delayCall(this, kClickLockSeconds, [this] { clickEnabled = true; });
            clickCallback_.call(item);
            return;
        }
    }
}
