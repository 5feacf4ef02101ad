#include "game/core/LayoutCheck.h"

#include "engine/base/Log.h"
#include "engine/nodes/Node.h"
#include "engine/ui/Widget.h"

bool layoutHasWidgets(const engine::Node* root, const char* layout, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        const std::size_t slash = name.find('/');
        const engine::Node* found = engine::findWidgetByName(root, name.substr(0, slash));
        // Callers take a child as a widget, or as what `child` says it is; a changed type is as
        // bad as a missing name.
        if (found && slash != std::string::npos)
            found = dynamic_cast<const engine::Widget*>(found->getChildByName(name.substr(slash + 1)));
        if (!found) {
            engine::logWarning("LAYOUT: %s has no widget \"%s\"", layout, name.c_str());
            return false;
        }
    }
    return true;
}

std::vector<std::string> numberedWidgets(const std::string& prefix, int count, const std::string& suffix) {
    std::vector<std::string> names;
    for (int k = 1; k <= count; ++k) names.push_back(prefix + std::to_string(k) + suffix);
    return names;
}
