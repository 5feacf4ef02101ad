// The content author's preview: one file of the pack shown centred on the screen in place of the
// game, so a layout, picture or skeleton can be looked at (and a skeleton's animations watched)
// without playing up to the scene that uses it.
#pragma once

#include <string>

namespace qzhost {

// Sets the design resolution and runs a scene showing `file`: a layout (.csb), an image (.png) or
// a skeleton (.json, with the .atlas of the same name beside it), whose animations then play one
// after another, over and over. False, with `error` set, when the file cannot be shown.
bool runPreviewScene(const std::string& file, std::string& error);

}  // namespace qzhost
