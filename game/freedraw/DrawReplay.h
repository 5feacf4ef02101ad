// DrawReplay: a free drawing made again from its stroke log onto a canvas of its own, with the
// same stamping as the page it was drawn on, so the last frame is the picture that was saved.
#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/nodes/RenderTexture.h"
#include "game/shared/WorkReplay.h"

namespace engine {
class Sprite;
}

class DrawReplay : public WorkReplay {
public:
    explicit DrawReplay(const StrokeLog& log);

    bool valid() const override { return canvas_ != nullptr; }
    engine::Node* view() const override;
    engine::RenderTexture* canvas() const { return canvas_.get(); }

protected:
    void apply(const StrokeLogEdit& edit, std::size_t point) override;

private:
    engine::RefPtr<engine::RenderTexture> canvas_;
    engine::RefPtr<engine::Sprite> eraser_;
    std::vector<engine::Vec2> points_;  // the pen's pending samples, as the page keeps them
};
