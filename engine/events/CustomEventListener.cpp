// Creation of the custom-event listener; dispatch lives in the event dispatcher.
#include "engine/events/CustomEventListener.h"

#include <utility>

namespace engine {

CustomEventListener::CustomEventListener(const std::string& eventName, Callback callback)
    : EventListener(Type::Custom), onEvent(std::move(callback)), eventName_(eventName) {}

CustomEventListener* CustomEventListener::create(const std::string& eventName, Callback callback) {
    return static_cast<CustomEventListener*>(
        (new CustomEventListener(eventName, std::move(callback)))->autorelease());
}

}  // namespace engine
