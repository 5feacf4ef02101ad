// FillReplay: a coloured picture coloured again from its log, fill by fill, from all white, in a
// container laid out as the colouring scene lays its picture out, so that the last frame is the
// picture image that was saved.
#pragma once

#include "game/colouring/FillCfg.h"
#include "game/colouring/FillPicture.h"
#include "engine/base/Ref.h"
#include "game/shared/WorkReplay.h"

class FillReplay : public WorkReplay {
public:
    FillReplay(int frameNo, const StrokeLog& log);

    bool valid() const override { return picture_.outline != nullptr; }
    engine::Node* view() const override { return container_.get(); }

protected:
    void apply(const StrokeLogEdit& edit, std::size_t point) override;

private:
    FillCfg cfg_;
    engine::RefPtr<engine::Node> container_;
    FillPicture picture_;
};
