// The update listener is a custom-event listener on the manager's own event name.
#include "engine/update/UpdateEventListener.h"

#include <utility>

#include "engine/update/UpdateManager.h"

namespace engine {

UpdateEventListener::UpdateEventListener(const std::string& eventName, Handler handler)
    : CustomEventListener(eventName, [handler = std::move(handler)](void* data) {
          if (handler && data) handler(*static_cast<const UpdateEvent*>(data));
      }) {}

UpdateEventListener* UpdateEventListener::create(const UpdateManager* manager, Handler handler) {
    return static_cast<UpdateEventListener*>(
        (new UpdateEventListener(manager->eventName(), std::move(handler)))->autorelease());
}

}  // namespace engine
