// Scene: the root of what the director shows. Its content size is the visible size and its anchor
// is the bottom-left corner, so scene space is design space.
#pragma once

#include "engine/nodes/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    // Transitions (which show two scenes at once) say so; the director hands scenes over to them.
    virtual bool isTransition() const { return false; }
};

}  // namespace engine
