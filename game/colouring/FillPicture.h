// FillPicture: a colouring picture put together as the colouring scene shows it, for the scene and
// for the replay of its colouring: the outline above one sprite per region, each region at its
// place relative to the outline and stacked in the configuration's order, all in one container.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/colouring/FillCfg.h"
#include "engine/base/Math.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

struct FillPicture {
    engine::Sprite* outline = nullptr;
    std::map<std::string, engine::Sprite*> regions;  // by piece name, children of the container

    // Adds the pictures of "frame<n>" (its sprite sheet loaded first) to `container`; region i
    // takes colours[i - 1], white where there is none.
    static FillPicture build(engine::Node* container, const FillCfg& cfg, const std::vector<engine::Color3B>& colours);
    // Where region `name` sits in the container.
    static engine::Vec2 regionPosition(const FillCfg& cfg, const engine::Sprite* outline, const std::string& name);
};
