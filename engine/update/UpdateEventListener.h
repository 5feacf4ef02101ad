// Delivers one update manager's events to a callback. Register it on the engine's event dispatcher
// (usually with a fixed priority); events then arrive on the engine thread while it is registered.
#pragma once

#include <functional>

#include "engine/events/CustomEventListener.h"
#include "engine/update/UpdateEvent.h"

namespace engine {

class UpdateManager;

class UpdateEventListener : public CustomEventListener {
public:
    using Handler = std::function<void(const UpdateEvent& event)>;

    // Autoreleased, like every create function.
    static UpdateEventListener* create(const UpdateManager* manager, Handler handler);

protected:
    UpdateEventListener(const std::string& eventName, Handler handler);
    ~UpdateEventListener() override = default;
};

}  // namespace engine
