// Creation of the keyboard listener; dispatch lives in the event dispatcher.
#include "engine/events/KeyboardListener.h"

namespace engine {

KeyboardListener* KeyboardListener::create() {
    return static_cast<KeyboardListener*>((new KeyboardListener())->autorelease());
}

}  // namespace engine
