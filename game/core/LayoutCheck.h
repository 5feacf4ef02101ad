// The widgets a scene finds by name in its layout, checked before the scene uses any of them. A
// layout that loads may still be damaged (one flipped byte renames a widget), and every layout can
// come from a content update; a scene whose layout lacks a widget it needs is not opened.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Node;
}

// True when every name is a widget somewhere under `root`; "A/B" means widget A with a widget B
// among its own children. Otherwise logs "LAYOUT: <layout> has no widget ..." and returns false.
bool layoutHasWidgets(const engine::Node* root, const char* layout, const std::vector<std::string>& names);

// "prefix1" ... "prefixN", each followed by `suffix` (for rows of numbered widgets).
std::vector<std::string> numberedWidgets(const std::string& prefix, int count,
                                         const std::string& suffix = "");
