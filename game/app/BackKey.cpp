// The back key: one keyboard listener for the whole game, and one custom-event listener per node
// that has a back action, which the dispatcher serves front-most first.
#include "game/app/BackKey.h"

#include "engine/scene/Director.h"
#include "engine/base/Ref.h"
#include "engine/events/CustomEventListener.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/KeyboardListener.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "game/widgets/SpriteButton.h"

namespace {

constexpr const char* kBackEvent = "back_key";

// Set while one press is being handed round, once an action has taken it.
bool taken = false;

bool isShown(const engine::Node* node) {
    for (; node; node = node->parent())
        if (!node->isVisible()) return false;
    return true;
}

bool isBackKey(engine::KeyCode code) {
    return code == engine::KeyCode::Back || code == engine::KeyCode::Escape ||
           code == engine::KeyCode::Backspace;
}

engine::EventDispatcher& dispatcher() { return engine::Director::instance().eventDispatcher(); }

// One listener for the whole game, not one per scene, so each press is handed round once. The
// director drops every listener when it is reset; the next action that joins makes it again.
void listenForTheKey() {
    static engine::RefPtr<engine::KeyboardListener> listener;
    if (listener && listener->isRegistered()) return;
    listener = engine::KeyboardListener::create();
    listener->onKeyPressed = [](engine::KeyCode code) {
        if (isBackKey(code)) BackKey::press();
    };
    dispatcher().addEventListenerWithFixedPriority(listener.get(), 1);
}

}  // namespace

namespace BackKey {

void onBack(engine::Node* owner, std::function<bool()> action) {
    listenForTheKey();
    // The dispatcher removes the listener, and the action with it, when the owner is cleaned up.
    engine::CustomEventListener* listener =
        engine::CustomEventListener::create(kBackEvent, [owner, action = std::move(action)](void*) {
            if (!taken && isShown(owner) && action()) taken = true;
        });
    dispatcher().addEventListenerForNode(listener, owner);
}

void pressButtonOnBack(engine::Node* owner, SpriteButton* button) {
    // The button lives in the scenes' pool, which frees it once its widget is gone; the action
    // holds it for as long as it may press it.
    engine::RefPtr<SpriteButton> held(button);
    onBack(owner, [held] { return pressIfShown(held.get()); });
}

bool press() {
    engine::Director& director = engine::Director::instance();
    engine::Scene* running = director.runningScene();
    if (!running || running->isTransition() || director.nextScene()) return false;
    taken = false;
    dispatcher().dispatchCustomEvent(kBackEvent, nullptr);
    const bool took = taken;
    taken = false;
    return took;
}

bool pressIfShown(SpriteButton* button) {
    if (!isShown(button->widget)) return false;
    button->press();
    return true;
}

}  // namespace BackKey
