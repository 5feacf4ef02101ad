// ImageView: picture replacement and drawing.
#include "engine/ui/ImageView.h"

namespace engine {

// Draws one picture at the widget's content size; loading a picture refits that size only while it
// follows the content.
ImageView* ImageView::create() { return createAutoreleased<ImageView>(); }

ImageView* ImageView::create(const std::string& image, TextureSource source) {
    ImageView* view = create();
    view->loadTexture(image, source);
    return view;
}

void ImageView::loadTexture(const std::string& image, TextureSource source) {
    image_.load(image, source);
    if (isSizeFromContent()) fitToContent();
}

void ImageView::fitToContent() {
    // Without this test, loading an empty picture would replace the current size.
    if (!image_.empty()) setContentSize(image_.size());
}

void ImageView::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    image_.draw(renderer, nodeToWorld, contentSize(), lookColor(), displayedOpacity());
}

}  // namespace engine
