// Layout files (engine/ui LayoutLoader, docs/layout-format.md): any text loads as a tree or as
// nothing, and the tree can be drawn.
#pragma once

#include <string>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Node.h"
#include "engine/render/Renderer.h"
#include "engine/ui/LayoutLoader.h"
#include "fuzz/FuzzEnvironment.h"

namespace qzfuzz {

// Empty when all is well, otherwise the broken promise (as for every entry here).
inline std::string feedLayout(const std::string& bytes) {
    FuzzEnvironment::instance();
    engine::Node* root = engine::LayoutLoader::loadFromString(bytes, "fuzz.csb");
    if (root != nullptr) {
        // Drawing walks every widget's geometry (nine-slice insets, bar percentages, text) down
        // to the rasterizer; a tenth of the design canvas keeps each run quick.
        engine::Renderer renderer;
        root->visit(renderer, engine::AffineTransform::scaling(0.1f, 0.1f));
        rasterize(renderer, 134, 75);
    }
    engine::AutoreleasePool::instance().drain();
    return {};
}

}  // namespace qzfuzz
