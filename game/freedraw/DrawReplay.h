// DrawReplay: a free drawing made again from its stroke log, onto a canvas of its own, with the
// same stamping as the page it was drawn on, so the last frame is the picture that was saved.
//
// Time is the log's: samples keep the gaps they were drawn with; a pause between edits counts
// for at most kLongestPause, so the replay does not stand still while the child was away.
#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/nodes/RenderTexture.h"
#include "shared/StrokeLog.h"

namespace engine {
class Sprite;
}

class DrawReplay {
public:
    static constexpr double kLongestPause = 1.5;

    // False from valid() when the log's canvas size is unusable.
    explicit DrawReplay(const StrokeLog& log);
    bool valid() const { return canvas_ != nullptr; }

    // Seconds of drawing time from the blank page to the last edit.
    double duration() const { return duration_; }
    // Draws everything the child had drawn `seconds` into the making (never goes back).
    void advanceTo(double seconds);
    bool finished() const { return next_ >= steps_.size(); }

    engine::RenderTexture* canvas() const { return canvas_.get(); }

private:
    struct Step {
        double at;
        std::size_t edit;
        std::size_t point;  // the sample of a stroke; the edit's end when it is its sample count
    };
    void apply(const Step& step);

    std::vector<StrokeLogEdit> edits_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    double duration_ = 0;
    engine::RefPtr<engine::RenderTexture> canvas_;
    engine::RefPtr<engine::Sprite> eraser_;
    std::vector<engine::Vec2> points_;  // the pen's pending samples, as the page keeps them
};
