// WorkReplay: a saved work made again from its stroke log, step by step on the log's own clock:
// samples keep the gaps they were drawn with, and a pause between edits counts for at most
// kLongestPause, so a replay does not stand still while the child was away. What a step draws is
// the kind of work's own business (free drawing, colouring).
#pragma once

#include <cstddef>
#include <vector>

#include "game/shared/StrokeLog.h"

namespace engine {
class Node;
}

class WorkReplay {
public:
    static constexpr double kLongestPause = 1.5;

    explicit WorkReplay(const StrokeLog& log);
    virtual ~WorkReplay() = default;

    // False when the work cannot be shown (its pictures are missing, its size is unusable).
    virtual bool valid() const = 0;
    // What shows the work, centred on its origin, at the size it was saved at.
    virtual engine::Node* view() const = 0;

    // Seconds of making from the blank page to the last edit.
    double duration() const { return duration_; }
    // Shows everything done `seconds` into the making (never goes back).
    void advanceTo(double seconds);
    bool finished() const { return next_ >= steps_.size(); }

protected:
    // One step: sample `point` of a stroke (the stroke's end when it equals its sample count), or a
    // whole fill or fresh page (point 0).
    virtual void apply(const StrokeLogEdit& edit, std::size_t point) = 0;

private:
    struct Step {
        double at;
        std::size_t edit;
        std::size_t point;
    };

    std::vector<StrokeLogEdit> edits_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    double duration_ = 0;
};
