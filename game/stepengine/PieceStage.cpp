/*
 * Keeps one callback and calls it at the start of each visible visit until stopHook clears it.
 */
#include "game/stepengine/PieceStage.h"

#include <utility>

PieceStage* PieceStage::create(std::function<void()> beforeDraw) {
    PieceStage* stage = engine::createAutoreleased<PieceStage>();
    if (stage) stage->beforeDraw_ = std::move(beforeDraw);
    return stage;
}

void PieceStage::stopHook() {
    beforeDraw_ = nullptr;
    // Drops every callback scheduled on this node, whoever set it.
    unscheduleAllCallbacks();
}

void PieceStage::visit(engine::Renderer& renderer, const engine::AffineTransform& parentToWorld) {
    // Must precede Node::visit so the hook's changes show in this same draw.
    if (isVisible() && beforeDraw_) beforeDraw_();
    Node::visit(renderer, parentToWorld);
}
