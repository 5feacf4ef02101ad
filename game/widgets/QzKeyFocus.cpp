// QzKeyFocus: the targets of the running scene, the moves between them, the press and the ring.
#include "game/widgets/QzKeyFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "game/core/QzGlobal.h"
#include "game/core/QzTextTable.h"
#include "engine/scene/Director.h"
#include "engine/base/Ref.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/ui/Widget.h"
#include "game/widgets/SpriteButton.h"

namespace {

// Rows of targets whose centres are this close in height read as one row.
constexpr float kRowTolerance = 40.0f;
// The ring: a dark band outside a bright one, so it shows on light and dark art alike.
constexpr float kRingGap = 4.0f;
// With the gap the two bands reach 4 + 7 + 3 = 14 points beyond the target; `FocusRing::update`
// keeps that much room at the screen edges.
constexpr float kBrightWidth = 7.0f;
constexpr float kDarkWidth = 3.0f;
const engine::Color4B kBright{255, 196, 0, 255};
const engine::Color4B kDark{40, 30, 90, 255};
constexpr int kRingZOrder = 100000;  // above every tip and dialog

// The list holds a reference to each node, so an entry can't dangle after its scene is gone. The
// price is that the node stays in memory until `forgetUnused` or `reset` drops it.
std::vector<engine::RefPtr<engine::Node>>& marked() {
    static std::vector<engine::RefPtr<engine::Node>> nodes;
    return nodes;
}

// Nodes held by nothing but this list are gone from every scene.
void forgetUnused() {
    auto& nodes = marked();
    nodes.erase(
        std::remove_if(nodes.begin(), nodes.end(),
                       [](const engine::RefPtr<engine::Node>& n) { return n->referenceCount() == 1; }),
        nodes.end());
}

// The node's bounding box (which a skeleton computes from its pose) in the world.
engine::Rect worldBox(const engine::Node* node) {
    const engine::Rect box = node->boundingBox();
    const engine::AffineTransform toWorld =
        node->parent() ? node->parent()->nodeToWorldTransform() : engine::AffineTransform();
    // The box starts inside out, so the first corner sets all four limits. `-x0` is the lowest
    // float, whereas `numeric_limits<float>::min()` would be a tiny positive number and fail for
    // negative positions.
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    // All four corners are needed: under a rotated or mirrored parent, the lower-left corner of
    // the box need not be the lower-left one in the world.
    for (engine::Vec2 corner : {engine::Vec2{box.minX(), box.minY()}, engine::Vec2{box.maxX(), box.minY()},
                                engine::Vec2{box.minX(), box.maxY()}, engine::Vec2{box.maxX(), box.maxY()}}) {
        const engine::Vec2 p = toWorld.apply(corner);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Taken from the box and not from the node's position, so the anchor point makes no difference to
// sorting, moving or pressing.
engine::Vec2 centre(const engine::Node* node) {
    const engine::Rect box = worldBox(node);
    return {box.midX(), box.midY()};
}

bool onScreen(const engine::Rect& box) {
    const engine::Size screen = engine::Director::instance().visibleSize();
    // A partly visible box counts, but one that merely touches an edge does not, nor does one
    // without area.
    return box.size.width > 0 && box.size.height > 0 && box.maxX() > 0 && box.maxY() > 0 &&
           box.minX() < screen.width && box.minY() < screen.height;
}

// A widget that takes touches over the whole screen: a dialog's backdrop.
bool coversScreen(const engine::Node* node) {
    const auto* widget = dynamic_cast<const engine::Widget*>(node);
    if (!widget || !widget->isTouchEnabled()) return false;
    const engine::Rect box = worldBox(node);
    const engine::Size screen = engine::Director::instance().visibleSize();
    return box.minX() <= 0 && box.minY() <= 0 && box.maxX() >= screen.width && box.maxY() >= screen.height;
}

// Shown targets in drawing order; a dialog drops everything drawn before it.
void collect(engine::Node* node, const std::unordered_set<const engine::Node*>& wanted,
             std::vector<engine::Node*>& found) {
    // Returning here skips the children as well, so a hidden or fully transparent parent takes its
    // whole subtree out of reach.
    if (!node->isVisible() || node->displayedOpacity() == 0) return;
    // Cleared before the node itself is considered, so a covering widget that is a target stays in
    // the list, along with what is found after it.
    if (coversScreen(node)) found.clear();
    if (wanted.count(node) && onScreen(worldBox(node))) found.push_back(node);
    for (engine::Node* child : node->children()) collect(child, wanted, found);
}

// Top row first, each row from the side the child's language is read from.
void readingOrder(std::vector<engine::Node*>& nodes) {
    const bool fromTheRight = QzTextTable::isRightToLeft(QzGlobal::getInstance()->getLanguage());
    // Two passes, because "within 40 points" can't serve as a sort comparison: A may be level with
    // B and B with C, but not A with C. Heights are sorted exactly first, then cut into rows.
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](engine::Node* a, engine::Node* b) { return centre(a).y > centre(b).y; });
    for (std::size_t start = 0; start < nodes.size();) {
        std::size_t end = start + 1;
        // Measured from the row's highest target, not from the previous one, so a staircase does
        // not merge into one row. Heights 500, 470 and 455 give the rows {500, 470} and {455},
        // since 455 lies 45 below the first.
        const float rowTop = centre(nodes[start]).y;
        while (end < nodes.size() && rowTop - centre(nodes[end]).y <= kRowTolerance) ++end;
        std::stable_sort(nodes.begin() + static_cast<long>(start), nodes.begin() + static_cast<long>(end),
                         [fromTheRight](engine::Node* a, engine::Node* b) {
                             return fromTheRight ? centre(a).x > centre(b).x : centre(a).x < centre(b).x;
                         });
        start = end;
    }
}

// The two-tone frame around the target, following it every frame.
class FocusRing : public engine::Node {
public:
    static FocusRing* create() { return engine::createAutoreleased<FocusRing>(); }

    using engine::Node::init;
    bool init() override {
        if (!engine::Node::init()) return false;
        for (int i = 0; i < 4; ++i) {
            dark_[i] = engine::LayerColor::create(kDark);
            bright_[i] = engine::LayerColor::create(kBright);
            addChild(dark_[i]);
        }
        for (engine::LayerColor* bar : bright_) addChild(bar);
        scheduleUpdate();
        return true;
    }

    // Updating at once puts the ring in place within the same call, instead of leaving it at the
    // old target until the next frame.
    void follow(engine::Node* target) {
        target_ = target;
        update(0);
    }
    engine::Node* target() const { return target_.get(); }

    void update(float) override {
        // The ring holds a reference to its target, so one that has left its scene is still valid
        // to ask; it is no longer running, and the ring hides.
        const bool shown = target_ && target_->isRunning() && target_->isVisible();
        setVisible(shown);
        if (!shown) return;
        // Kept on the screen, so a target at its edge is still ringed on every side.
        const engine::Rect target = worldBox(target_.get());
        const engine::Size screen = engine::Director::instance().visibleSize();
        const float inset = kRingGap + kBrightWidth + kDarkWidth;
        // A target spanning x from -20 to 100 is framed from 14 on, which leaves the outer edge of
        // the dark band exactly at 0.
        const float x0 = std::max(target.minX(), inset), y0 = std::max(target.minY(), inset);
        const float x1 = std::min(target.maxX(), screen.width - inset);
        const float y1 = std::min(target.maxY(), screen.height - inset);
        // A target lying wholly past an edge would give a negative size after the clamping; it
        // becomes zero instead.
        const engine::Rect box{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        frame(bright_, box, kRingGap, kBrightWidth);
        frame(dark_, box, kRingGap + kBrightWidth, kDarkWidth);
    }

private:
    // Four bars of `width` around `box`, `gap` outside it (the ring is a child of the scene, whose
    // space is the world's).
    static void frame(engine::LayerColor* const (&bars)[4], const engine::Rect& box, float gap, float width) {
        // For a box 100 wide, the bright bars (gap 4, width 7) start 11 points outside and span
        // 122; the dark ones (gap 11, width 3) start 14 outside and span 128, so the bands meet
        // without overlapping.
        const float x0 = box.minX() - gap - width, y0 = box.minY() - gap - width;
        const float w = box.size.width + 2 * (gap + width), h = box.size.height + 2 * (gap + width);
        const engine::Rect rects[4] = {{x0, y0, w, width},
                                       {x0, y0 + h - width, w, width},
                                       {x0, y0, width, h},
                                       {x0 + w - width, y0, width, h}};
        for (int i = 0; i < 4; ++i) {
            bars[i]->setPosition(rects[i].origin.x, rects[i].origin.y);
            bars[i]->setContentSize(rects[i].size);
        }
    }

    engine::RefPtr<engine::Node> target_;
    engine::LayerColor* dark_[4] = {};
    engine::LayerColor* bright_[4] = {};
};

// One ring for the whole game. The reference outlives the scene the ring was added to, so its
// parent has to be compared with the running scene before it is used.
engine::RefPtr<FocusRing>& ring() {
    static engine::RefPtr<FocusRing> current;
    return current;
}

void focus(engine::Node* target) {
    engine::Scene* scene = engine::Director::instance().runningScene();
    if (!scene || !target) return;
    engine::RefPtr<FocusRing>& current = ring();
    // After a scene change the old ring still belongs to the previous scene, so it is taken out
    // there and a new one is made for the running scene. Within one scene the same ring moves from
    // target to target.
    if (!current || current->parent() != scene) {
        if (current) current->removeFromParent();
        current = FocusRing::create();
        scene->addChild(current.get(), kRingZOrder);
    }
    current->follow(target);
}

// A finger's tap at the target's centre.
void press(engine::Node* target) {
    // Both phases use the position read before the first dispatch, so a target that moves or goes
    // away on Began does not matter to Ended. With no distance between them, a `CircleMenu` takes
    // the pair as a tap, not a drag.
    const engine::Vec2 at = centre(target);
    engine::EventDispatcher& dispatcher = engine::Director::instance().eventDispatcher();
    dispatcher.dispatchTouches(engine::TouchPhase::Began, {{QzKeyFocus::kTouchId, at}});
    dispatcher.dispatchTouches(engine::TouchPhase::Ended, {{QzKeyFocus::kTouchId, at}});
}

// The nearest target in the arrow's direction; across is weighed double so the move stays in line.
engine::Node* nearestTowards(engine::Node* from, engine::KeyCode direction,
                             const std::vector<engine::Node*>& all) {
    const engine::Vec2 start = centre(from);
    engine::Node* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (engine::Node* candidate : all) {
        if (candidate == from) continue;
        const engine::Vec2 c = centre(candidate);
        const float dx = c.x - start.x, dy = c.y - start.y;
        float along = 0, across = 0;
        switch (direction) {
            case engine::KeyCode::Left:
                along = -dx, across = dy;
                break;
            case engine::KeyCode::Right:
                along = dx, across = dy;
                break;
            case engine::KeyCode::Up:
                along = dy, across = dx;
                break;
            // This is Down: `onKey` handles Tab and BackTab before it gets here, and y grows
            // upwards.
            default:
                along = -dy, across = dx;
                break;
        }
        // Drops what lies behind or level with the start, with a point of slack for rounding.
        if (along <= 1.0f) continue;
        // A target 100 to the right and 40 up scores 100 + 80 = 180 and loses to one 150 straight
        // to the right. On a tie the earlier one in reading order stays.
        const float score = along + 2.0f * std::fabs(across);
        if (score < bestScore) bestScore = score, best = candidate;
    }
    return best;
}

}  // namespace

void QzKeyFocus::addTarget(engine::Node* node) {
    forgetUnused();
    if (node) marked().emplace_back(node);
}

std::vector<engine::Node*> QzKeyFocus::targets() {
    forgetUnused();
    std::vector<engine::Node*> found;
    engine::Scene* scene = engine::Director::instance().runningScene();
    if (!scene) return found;
    // The set is only compared against, and the nodes returned come from walking the running
    // scene. A button or marked node belonging to another scene is therefore never matched, and
    // one listed in both places appears once.
    std::unordered_set<const engine::Node*> wanted;
    for (SpriteButton* button : SpriteButton::pPool) wanted.insert(button->widget);
    for (const auto& node : marked()) wanted.insert(node.get());
    collect(scene, wanted, found);
    readingOrder(found);
    return found;
}

// May still name a target that has been hidden, removed or covered by a dialog; `onKey` looks it
// up in the current list before relying on it.
engine::Node* QzKeyFocus::focused() {
    const engine::RefPtr<FocusRing>& current = ring();
    engine::Scene* scene = engine::Director::instance().runningScene();
    return current && scene && current->parent() == scene ? current->target() : nullptr;
}

bool QzKeyFocus::onKey(engine::KeyCode code) {
    const bool move = code == engine::KeyCode::Tab || code == engine::KeyCode::BackTab ||
                      code == engine::KeyCode::Left || code == engine::KeyCode::Right ||
                      code == engine::KeyCode::Up || code == engine::KeyCode::Down;
    const bool activate = code == engine::KeyCode::Space || code == engine::KeyCode::Enter;
    if (!move && !activate) return false;
    // Gathered anew on each key press, since targets may have moved, appeared or gone since the
    // last one.
    const std::vector<engine::Node*> all = targets();
    engine::Node* current = focused();
    const auto at = std::find(all.begin(), all.end(), current);
    if (activate) {
        // Without a focus that is still reachable nothing is pressed and the key is reported as
        // unused, so a dialog can't be bypassed by pressing a button beneath it.
        if (at == all.end()) return false;
        press(current);
        return true;
    }
    // A move key counts as handled even when there is nowhere to go.
    if (all.empty()) return true;
    // No focus yet, or the focused target is no longer reachable: any move key starts at the first
    // target, BackTab at the last. Past this branch `at` is valid to step from.
    if (at == all.end()) {
        focus(code == engine::KeyCode::BackTab ? all.back() : all.front());
    } else if (code == engine::KeyCode::Tab) {
        focus(at + 1 == all.end() ? all.front() : *(at + 1));
    } else if (code == engine::KeyCode::BackTab) {
        // Tab and BackTab wrap round at the ends; the arrows below do not, and leave the focus in
        // place when nothing lies that way.
        focus(at == all.begin() ? all.back() : *(at - 1));
    } else if (engine::Node* next = nearestTowards(current, code, all)) {
        focus(next);
    }
    return true;
}

// Each call registers another listener, so a second one would make every key act twice. The answer
// of `onKey` is dropped here.
void QzKeyFocus::install() {
    engine::KeyboardListener* listener = engine::KeyboardListener::create();
    listener->onKeyPressed = [](engine::KeyCode code) { onKey(code); };
    engine::Director::instance().eventDispatcher().addEventListenerWithFixedPriority(listener, 1);
}

// Lets go of the ring, with the target it holds, and of all marked nodes, which the static
// variables would otherwise keep until the program ends. Targets marked earlier have to be added
// again; buttons are found through their own pool.
void QzKeyFocus::reset() {
    if (ring()) ring()->removeFromParent();
    ring().reset();
    marked().clear();
}
