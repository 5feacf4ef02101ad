// RenderTexture: an off-screen canvas node. Nodes drawn into it between begin() and end() land on
// its pixels with world coordinates mapped 1:1 to pixels (origin bottom-left, y up): a node is
// drawn with its own transform only (its parent's is ignored).
//
// On screen it shows its pixels through its display sprite, centred on the node's origin and
// flipped vertically because the canvas keeps row 0 at the bottom. Children of a render texture
// are not drawn on screen; draw them into it. The pixels start transparent and are premultiplied.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/PngCodec.h"
#include "engine/render/Renderer.h"

namespace engine {

struct RenderTextureSaveOptions {
    // The drawing copied straight pixels in (a page composed from a straight picture): they are
    // written as they are instead of being un-premultiplied.
    bool pixelsAreStraight = false;
    PngTexts texts;  // written as the file's text chunks
};

class Image;

class RenderTexture : public Node {
public:
    // Called on the engine thread once the file is written (or the write failed).
    using SaveCallback = std::function<void(RenderTexture* texture, const std::string& fullPath, bool saved)>;
    using SaveOptions = RenderTextureSaveOptions;

    // With a depth-stencil buffer the canvas has a stencil plane, so clipping nodes can draw into
    // it. nullptr (and a "TEXTURE:" line) for a size outside 1 … kMaxTextureSize.
    static RenderTexture* create(int width, int height, bool withDepthStencil = false);
    using Node::init;  // the plain one stays callable beside the sized one
    bool init(int width, int height, bool withDepthStencil);

    int width() const { return target_->width(); }
    int height() const { return target_->height(); }
    Sprite* sprite() const { return sprite_.get(); }
    RenderTarget& target() { return *target_; }
    const RenderTarget& target() const { return *target_; }

    // --- drawing ----------------------------------------------------------------------------
    void begin();
    // begin() after filling the canvas with the colour (components 0 … 1, stored as given).
    void beginWithClear(float r, float g, float b, float a);
    // Draws the node and its subtree into the canvas now. Only between begin() and end().
    void visitNode(Node* node);
    // For drawing commands directly; they reach the canvas at the next visitNode() or end().
    Renderer& renderer() { return renderer_; }
    void end();
    bool isDrawing() const { return drawing_; }
    // Fills the canvas now (outside or inside begin/end).
    void clear(float r, float g, float b, float a);

    // --- reading back -----------------------------------------------------------------------
    // A new image of the pixels (owned by the caller: release() it). Flipped: rows top first, as
    // images are; not flipped: the canvas's own order, bottom row first.
    Image* newImage(bool flipped = true) const;
    // Writes a standard PNG of the current pixels to `name` (relative names go to the writable
    // path; straight alpha, see Image), encoding off the engine thread; the callback follows on
    // the engine thread. The render texture is kept alive until then. False when the request
    // cannot be made.
    bool saveToFile(const std::string& name, SaveCallback callback = nullptr, SaveOptions options = {});

    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

    RenderTexture() = default;

protected:
    ~RenderTexture() override;

private:
    void flush();

    std::unique_ptr<RenderTarget> target_;
    RefPtr<Sprite> sprite_;
    Renderer renderer_;
    bool drawing_ = false;
};

}  // namespace engine
