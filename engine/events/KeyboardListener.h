// Keyboard listener: every registered one hears each key the host reports (nothing is swallowed).
// Only the keys the game reacts to have codes; the host drops the others.
#pragma once

#include <functional>

#include "engine/events/EventListener.h"

namespace engine {

// Tab and BackTab (shift + tab) and the arrows move the keyboard focus; Space and Enter press.
enum class KeyCode { Back, Escape, Enter, Backspace, Space, Tab, BackTab, Left, Right, Up, Down };

class KeyboardListener : public EventListener {
public:
    static KeyboardListener* create();

    std::function<void(KeyCode)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;

protected:
    KeyboardListener() : EventListener(Type::Keyboard) {}
    ~KeyboardListener() override = default;
};

}  // namespace engine
