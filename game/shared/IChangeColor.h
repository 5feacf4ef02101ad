// IChangeColor: how a colour panel talks to the owner of a canvas. The pen panel and the fill
// panel call it; the step engine, the free-drawing scene and the colouring scene implement it.
#pragma once

#include "engine/base/Math.h"

// The eraser switch the pen panel sends. Receivers compare with ERASER_ON, so any other value
// draws with the pen colour.
enum E_ERASER {
    ERASER_OFF = 0,
    ERASER_ON = 1,
};

class IChangeColor {
public:
    virtual ~IChangeColor() = default;
    virtual void changePenColor(engine::Color3B color) = 0;
    virtual void setEraseState(E_ERASER state) = 0;
};
