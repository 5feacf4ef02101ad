// DrawReplay: each step drawn as the page drew it.
#include "game/freedraw/DrawReplay.h"

#include "engine/nodes/Sprite.h"
#include "game/freedraw/FreeStrokes.h"

DrawReplay::DrawReplay(const StrokeLog& log) : WorkReplay(log) {
    eraser_ = FreeStrokes::createEraserBrush();
    // A log with no positive size, or a missing eraser brush, leaves canvas_ null; valid() then
    // reports false, and apply() must not run because it uses the canvas unchecked.
    if (log.width > 0 && log.height > 0 && eraser_) canvas_ = engine::RenderTexture::create(log.width, log.height);
}

engine::Node* DrawReplay::view() const { return canvas_.get(); }

void DrawReplay::apply(const StrokeLogEdit& edit, std::size_t point) {
    switch (edit.kind) {
    case StrokeLogEdit::Kind::Stroke:
        // The index one past the last sample ends the stroke: leftover samples are dropped, so the
        // next stroke cannot join onto this one.
        if (point == edit.points.size()) {
            points_.clear();
        } else if (edit.eraser) {
            FreeStrokes::stampEraser(canvas_.get(), eraser_.get(), edit.points[point]);
        } else {
            points_.push_back(edit.points[point]);
            // With nine samples, 1 to 4 and 4 to 7 become segments; 8 and 9 stay undrawn.
            FreeStrokes::smoothDraw(points_, canvas_.get(), edit.nibScale, edit.colour);
        }
        break;
    case StrokeLogEdit::Kind::FreshPage:
        canvas_->clear(0, 0, 0, 0);
        break;
    case StrokeLogEdit::Kind::Fill:
        break;  // a free drawing has no regions
    }
}
