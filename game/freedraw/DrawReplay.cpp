// DrawReplay: the log turned into timed steps, and each step drawn as the page drew it.
#include "freedraw/DrawReplay.h"

#include <algorithm>

#include "engine/nodes/Sprite.h"
#include "freedraw/FreeStrokes.h"

DrawReplay::DrawReplay(const StrokeLog& log) : edits_(log.edits()) {
    if (log.width > 0 && log.height > 0) canvas_ = engine::RenderTexture::create(log.width, log.height);
    eraser_ = FreeStrokes::createEraserBrush();
    if (!eraser_) canvas_ = nullptr;
    double t = 0;
    for (std::size_t e = 0; e < edits_.size(); ++e) {
        const StrokeLogEdit& edit = edits_[e];
        t += std::min(edit.pauseMs / 1000.0, kLongestPause);
        if (edit.kind == StrokeLogEdit::Kind::Stroke) {
            for (std::size_t i = 0; i < edit.points.size(); ++i) {
                t += i < edit.gapsMs.size() ? edit.gapsMs[i] / 1000.0 : 0.0;
                steps_.push_back({t, e, i});
            }
            steps_.push_back({t, e, edit.points.size()});
        } else {
            steps_.push_back({t, e, 0});
        }
    }
    duration_ = t;
}

void DrawReplay::advanceTo(double seconds) {
    if (!canvas_) return;
    while (next_ < steps_.size() && steps_[next_].at <= seconds) apply(steps_[next_++]);
}

void DrawReplay::apply(const Step& step) {
    const StrokeLogEdit& edit = edits_[step.edit];
    switch (edit.kind) {
    case StrokeLogEdit::Kind::Stroke:
        if (step.point == edit.points.size()) {
            points_.clear();
        } else if (edit.eraser) {
            FreeStrokes::stampEraser(canvas_.get(), eraser_.get(), edit.points[step.point]);
        } else {
            points_.push_back(edit.points[step.point]);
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
