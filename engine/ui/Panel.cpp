// Panel: background drawing and clipping to the rectangle.
#include "engine/ui/Panel.h"

#include "engine/render/Renderer.h"

namespace engine {
namespace {

// The content rectangle's corners in world space, counter-clockwise from the bottom-left.
void rectangleCorners(Size size, const AffineTransform& nodeToWorld, DrawVertex (&corners)[4]) {
    // The second pair runs against y: 1 at the bottom edge, 0 at the top.
    corners[0] = {nodeToWorld.apply(Vec2{0.0f, 0.0f}), {0.0f, 1.0f}};
    corners[1] = {nodeToWorld.apply(Vec2{size.width, 0.0f}), {1.0f, 1.0f}};
    corners[2] = {nodeToWorld.apply(Vec2{size.width, size.height}), {1.0f, 0.0f}};
    corners[3] = {nodeToWorld.apply(Vec2{0.0f, size.height}), {0.0f, 0.0f}};
}

}  // namespace

Panel* Panel::create() { return createAutoreleased<Panel>(); }

bool Panel::init() {
    if (!Widget::init()) return false;
    // Set after the base init so that this anchor is the one that stays; a layout's "anchor" key
    // is applied later and still wins.
    setAnchorPoint({0.0f, 0.0f});
    return true;
}

void Panel::setBackgroundColor(Color3B color, std::uint8_t opacity) {
    // The flag, not the color's value, tells draw to fill, so black works as a background.
    hasBackgroundColor_ = true;
    backgroundColor_ = color;
    backgroundOpacity_ = opacity;
}

void Panel::setBackgroundImage(const std::string& image, TextureSource source) {
    background_.load(image, source);
}

void Panel::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    // At the depth limit the panel and its children are drawn unclipped rather than left out.
    if (!clipping_ || !isVisible() || renderer.clipDepth() >= Renderer::kMaxClipDepth) {
        Widget::visit(renderer, parentToWorld);
        return;
    }
    DrawVertex corners[4];
    // visit receives the parent's transform, so the panel's own is multiplied in for the mask.
    // Widget::visit below gets the parent's unchanged.
    rectangleCorners(contentSize(), parentToWorld * nodeToParentTransform(), corners);
    renderer.beginClipStencil(1.0f, false);
    // What is drawn between beginClipStencil and beginClipContent forms the mask, and endClip must
    // close the pair after the children.
    renderer.drawQuad(nullptr, corners, Color4B{255, 255, 255, 255}, BlendFunc::straight());
    renderer.beginClipContent();
    Widget::visit(renderer, parentToWorld);
    renderer.endClip();
}

void Panel::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Size size = contentSize();
    const Color3B look = lookColor();
    const std::uint8_t opacity = displayedOpacity();
    if (hasBackgroundColor_ && size.width > 0.0f && size.height > 0.0f) {
        DrawVertex corners[4];
        rectangleCorners(size, nodeToWorld, corners);
        const Color4B color{mulDiv255(backgroundColor_.r, look.r), mulDiv255(backgroundColor_.g, look.g),
                            mulDiv255(backgroundColor_.b, look.b), mulDiv255(backgroundOpacity_, opacity)};
        renderer.drawQuad(nullptr, corners, color, BlendFunc::straight());
    }
    // Drawn after the fill, so the picture lies over the color. The background opacity applies to
    // the fill alone.
    background_.draw(renderer, nodeToWorld, size, look, opacity);
}

}  // namespace engine
