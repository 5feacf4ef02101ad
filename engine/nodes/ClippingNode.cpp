// ClippingNode: stencil, clipped children, restore.
#include "engine/nodes/ClippingNode.h"

#include "engine/render/Renderer.h"

namespace engine {

// Masks a subtree by bracketing it between renderer calls: visit() opens the stencil pass, visits
// the stencil, switches to the content pass, draws the children and itself, then closes the clip.
// The stencil is held apart from the children, so base-class traversal is not relied on to reach
// it; the lifecycle overrides and setStencil() pass it the enter, exit and cleanup events.
ClippingNode* ClippingNode::create() { return createAutoreleased<ClippingNode>(); }

ClippingNode* ClippingNode::create(Node* stencil) { return createAutoreleased<ClippingNode>(stencil); }

bool ClippingNode::init() { return init(nullptr); }

bool ClippingNode::init(Node* stencil) {
    if (!Node::init()) return false;
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_.get()) return;
    // The stencil lives with this node: it enters and exits with it, like a child.
    if (stencil_ && isRunning()) {
        stencil_->onExitTransitionDidStart();
        stencil_->onExit();
    }
    // Exit calls come before this assignment, because it may drop the last reference to the old
    // stencil.
    stencil_ = stencil;
    if (stencil_ && isRunning()) {
        stencil_->onEnter();
        stencil_->onEnterTransitionDidFinish();
    }
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    if (!stencil_ || !stencil_->isVisible()) {
        if (inverted_) Node::visit(renderer, parentToWorld);
        return;
    }
    const AffineTransform toWorld = parentToWorld * nodeToParentTransform();
    renderer.beginClipStencil(alphaThreshold_, inverted_);
    stencil_->visit(renderer, toWorld);
    renderer.beginClipContent();
    // The loops below share one index and need negative orders first: with orders -2, -1, 0, 3,
    // two children draw behind this node's own draw() and two in front.
    sortAllChildren();
    const std::vector<Node*>& kids = children();
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i) kids[i]->visit(renderer, toWorld);
    draw(renderer, toWorld);
    for (; i < kids.size(); ++i) kids[i]->visit(renderer, toWorld);
    // Pairs with beginClipStencil(), so nothing between them may return early.
    renderer.endClip();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencil_) stencil_->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (stencil_) stencil_->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (stencil_) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

}  // namespace engine
