// The node types of the layout format: making the node of an entry and applying the keys that
// belong to its type (pictures, texts, percent …). The keys every entry shares are the builder's.
#pragma once

#include <string>

namespace engine {

class LayoutFields;
class Node;

// The node for an entry of type `type`, autoreleased. An unknown type logs a line and makes a
// plain node, so the entry's children and place in the tree survive.
Node* createLayoutEntry(const std::string& type, const LayoutFields& fields);

}  // namespace engine
