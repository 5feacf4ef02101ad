// LayoutLoader: reads a layout file (our JSON widget-tree format, docs/layout-format.md; the game
// keeps its ".csb" names) into a tree of nodes and widgets.
//
// Never throws. A file that is missing, is not JSON, or lacks the format version or the root entry
// loads as nullptr with one "LAYOUT: ..." line. Inside a good file each problem (a key of the wrong
// type, an unknown entry type, a missing picture) logs a line and is passed over, and the rest of
// the layout still loads.
#pragma once

#include <string>

namespace engine {

class Node;

class LayoutLoader {
public:
    static constexpr int kFormatVersion = 1;
    // Entries nested deeper than this are left out (with a line), so a hostile file cannot
    // exhaust the stack.
    static constexpr int kMaxDepth = 64;

    // The root node, autoreleased; the name is resolved through the file search.
    static Node* load(const std::string& name);
    // The same from text in memory; `label` names it in log lines.
    static Node* loadFromString(const std::string& json, const std::string& label);
};

}  // namespace engine
