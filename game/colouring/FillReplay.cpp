// FillReplay: the picture built all white, and each fill tinting its region.
#include "game/colouring/FillReplay.h"

#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"

FillReplay::FillReplay(int frameNo, const StrokeLog& log) : WorkReplay(log) {
    const std::string name = "frame" + std::to_string(frameNo);
    cfg_.loadFile("gaming/" + name + ".json", frameNo);
    cfg_.frameNo = frameNo;
    container_ = engine::Node::create();
    // Needs the configuration loaded and numbered first, since build takes names and places from
    // it. The empty colour list makes every region white.
    picture_ = FillPicture::build(container_.get(), cfg_, {});
}

void FillReplay::apply(const StrokeLogEdit& edit, std::size_t) {
    if (edit.kind != StrokeLogEdit::Kind::Fill) return;
    // The key is spelled as build spells it, "frame3_5" for region 5 of picture 3. A fill for a
    // region without a sprite changes nothing.
    const auto region = picture_.regions.find("frame" + std::to_string(cfg_.frameNo) + "_" + std::to_string(edit.region));
    if (region != picture_.regions.end()) region->second->setColor(edit.colour);
}
