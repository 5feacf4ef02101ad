// IDrawStepOwner: the scene that hosts the step engine, as the step engine sees it. The engine
// adds its container, effects and frozen view to the owner's node, and tells it when to change
// its step buttons, pen, confirm button and play controls. The guided-drawing scene implements
// it; tests implement it to record the calls.
#pragma once

namespace engine {
class Node;
}

class IDrawStepOwner {
public:
    virtual ~IDrawStepOwner() = default;

    // The scene node the step engine adds its top-level nodes to.
    virtual engine::Node* hostNode() = 0;
    // 1: a step change has started (disable the step buttons); any other value: the current step's
    // state may have changed.
    virtual void updateStepCtl(int mode) = 0;
    // A new step is shown.
    virtual void changePen() = 0;
    // 1: the finished view is frozen; 2: the composed page has been saved.
    virtual void showConfirmBtn(int stage) = 0;
    // The finale has begun: the view shrinks for 3 s before preparePlayUI, time enough for the
    // worker to decode what the play stage will show.
    virtual void finaleStarted() {}
    // The drawing is over: hide the drawing controls and start the per-frame update.
    virtual void preparePlayUI() = 0;
    // Play has started.
    virtual void showActPanel(bool show) = 0;
};
