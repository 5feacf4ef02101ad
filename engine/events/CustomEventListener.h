// Listener for events the engine or the game names itself (for instance the content updater's
// progress). The payload is whatever pointer the sender passes; it is not owned by anyone here.
#pragma once

#include <functional>
#include <string>

#include "engine/events/EventListener.h"

namespace engine {

class CustomEventListener : public EventListener {
public:
    using Callback = std::function<void(void* userData)>;

    static CustomEventListener* create(const std::string& eventName, Callback callback);

    const std::string& eventName() const { return eventName_; }
    Callback onEvent;

protected:
    CustomEventListener(const std::string& eventName, Callback callback);
    ~CustomEventListener() override = default;

private:
    std::string eventName_;
};

}  // namespace engine
