// ClippingNode: shows its children only where its stencil node draws.
//
// The stencil (any node subtree, drawn with this node's transform as its parent's) marks the
// target's stencil plane wherever its alpha exceeds the alpha threshold (0 … 1; the default 1
// marks wherever it draws at all). The children are then drawn only where the plane is marked, or
// only where it is not when inverted, and the plane is restored. Without a visible stencil nothing
// is shown, or everything when inverted. Clipping needs a target with a stencil plane (the screen
// and render textures made with a depth-stencil buffer); nesting is limited to eight levels.
#pragma once

#include "engine/nodes/Node.h"

namespace engine {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    bool init() override;
    bool init(Node* stencil);

    Node* stencil() const { return stencil_.get(); }
    void setStencil(Node* stencil);
    float alphaThreshold() const { return alphaThreshold_; }
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    bool isInverted() const { return inverted_; }
    void setInverted(bool inverted) { inverted_ = inverted; }

    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;

    ClippingNode() = default;

private:
    RefPtr<Node> stencil_;
    float alphaThreshold_ = 1.0f;
    bool inverted_ = false;
};

}  // namespace engine
