// SkinHelper: the hand-made geometry of one guided-drawing picture, as the step engine needs it.
// It reads the picture's skin layout ("spine_skin/skin_" + name + ".csb": one node per piece at
// its centre relative to the skeleton's origin and at the rotation it is drawn with, one
// "Node_step<k>" per step giving that step's view centre and zoom, the pieces in stacking order)
// and, when it exists, the placement file ("boss/" + name + "_draw.json") whose piece centres
// take the place of the layout's positions.
//
// The layout is never shown; it only stores positions, rotations and scales, so its world-space
// positions are in the layout's own space. Held by value inside DrawStep, initialised once.
#pragma once

#include <map>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Node.h"

class SkinHelper {
public:
    // Stores the name, reads the placement file, then the layout.
    void init(std::string name);
    void initData();
    void initUI();
    void initZOrder();

    // The direct child of "Panel_root" named `name`; null when the layout lacks it.
    engine::Node* getNodeByKey(const std::string& name) const;
    // The direct child of "Panel_root" named "Node_step" + k (k counted from 1); null when missing.
    engine::Node* getStepNode(int k) const;
    // The slot's point from the placement file relative to its origin; a slot the file does not
    // list counts as (0, 0).
    engine::Vec2 getNodeJsonPos(const std::string& name) const;

    bool hasPlacement = false;
    // Children of "Panel_root" whose name contains "pic": their index among its children.
    std::map<std::string, int> zOrderByName;
    std::string pictureName;
    engine::Node* panelRoot = nullptr;
    engine::RefPtr<engine::Node> layoutRoot;
    std::map<std::string, engine::Vec2> placements;
    engine::Vec2 placementOrigin;
};
