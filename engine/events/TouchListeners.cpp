// Creation of the touch listeners; their behaviour lives in the event dispatcher.
#include "engine/events/TouchListeners.h"

namespace engine {

TouchOneByOneListener* TouchOneByOneListener::create() {
    return static_cast<TouchOneByOneListener*>((new TouchOneByOneListener())->autorelease());
}

TouchAllAtOnceListener* TouchAllAtOnceListener::create() {
    return static_cast<TouchAllAtOnceListener*>((new TouchAllAtOnceListener())->autorelease());
}

}  // namespace engine
