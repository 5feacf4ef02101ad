// FillCfg: where the pieces of a colouring picture lie and how they stack. The configuration
// "gaming/frame<n>.json" is a skeleton whose default skin holds one attachment per piece: the
// regions "frame<n>_1" ... in stacking order, then the outline "frame<n>" last. Only the skin's
// member order and each attachment's centre are read; everything else in the file is ignored.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/core/JsonConfig.h"
#include "engine/base/Math.h"

class FillCfg {
public:
    FillCfg() = default;
    // Loads the document only; pieceNames and pieceIndex stay empty.
    explicit FillCfg(const std::string& path);

    // Loads the plain JSON at `path` and lists the default skin's pieces in document order. A
    // document without pieces (missing, unreadable, malformed) leaves the lists as they were.
    void loadFile(const std::string& path, int frameNo);

    // The piece's centre minus the outline's, with the outline "frame" + frameNo. (0, 0) when
    // either centre is missing from the document.
    engine::Vec2 getPicPos(const std::string& name) const;
    // The outline's centre in skeleton coordinates; (0, 0) when the document lacks it.
    engine::Vec2 getFramePos() const;

    int frameNo = 1;
    std::vector<std::string> pieceNames;    // the regions in stacking order, then the outline
    std::map<std::string, int> pieceIndex;  // name -> 1-based position in pieceNames
    JsonConfig config;

private:
    // The centre of the attachment `name` of slot `name`; false when it is absent or not numeric.
    bool attachmentCentre(const std::string& name, engine::Vec2& centre) const;
};
