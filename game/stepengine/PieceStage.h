// PieceStage: the node that holds everything the step engine shows. It runs a hook before it is
// drawn, so the pieces' artwork, copied out of the page after the scene is made, is always
// there when anything on stage is drawn.
#pragma once

#include <functional>

#include "engine/nodes/Node.h"

class PieceStage : public engine::Node {
public:
    static PieceStage* create(std::function<void()> beforeDraw);

    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentToWorld) override;
    // The hook's owner is going: no more hooks, and no more of its schedules on this node.
    void stopHook();

private:
    std::function<void()> beforeDraw_;
};
