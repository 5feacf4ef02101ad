// Keyboard listener: every registered one hears each key the host reports (nothing is swallowed).
// Only the keys the game reacts to have codes; the host drops the others.
#pragma once

#include <functional>

#include "engine/events/EventListener.h"

namespace engine {

enum class KeyCode { Back, Escape, Enter, Backspace, Space };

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
