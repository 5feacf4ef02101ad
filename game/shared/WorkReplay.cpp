// WorkReplay: the log turned into timed steps.
#include "game/shared/WorkReplay.h"

#include <algorithm>

// Flattens the log into steps with running times that never decrease, so advanceTo can apply them
// in order with one forward cursor.
WorkReplay::WorkReplay(const StrokeLog& log) : edits_(log.edits()) {
    double t = 0;
    for (std::size_t e = 0; e < edits_.size(); ++e) {
        const StrokeLogEdit& edit = edits_[e];
        t += std::min(edit.pauseMs / 1000.0, kLongestPause);
        if (edit.kind == StrokeLogEdit::Kind::Stroke) {
            for (std::size_t i = 0; i < edit.points.size(); ++i) {
                t += i < edit.gapsMs.size() ? edit.gapsMs[i] / 1000.0 : 0.0;
                steps_.push_back({t, e, i});
            }
            // Shares the last sample's time, so one advanceTo call applies both: three points give
            // steps 0, 1, 2, then 3 as the end.
            steps_.push_back({t, e, edit.points.size()});
        } else {
            steps_.push_back({t, e, 0});
        }
    }
    duration_ = t;
}

void WorkReplay::advanceTo(double seconds) {
    // The cursor stays put here, so finished() remains false while steps are left.
    if (!valid()) return;
    while (next_ < steps_.size() && steps_[next_].at <= seconds) {
        const Step& step = steps_[next_++];
        apply(edits_[step.edit], step.point);
    }
}
