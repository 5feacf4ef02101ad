// What the game checks in a downloaded file before the update may install it: the catalogues and
// the text table are read with the loaders the game itself uses, and a version whose catalogue
// would leave a picture list empty, or whose text table is not one, is refused while the old
// content stays in use. Other files pass (they are checked where they are used).
//
// Runs on the update's worker thread: it reads only the file it is given.
#pragma once

#include <string>
#include <vector>

// `name` is the file's name under the update folder, `path` where its bytes are now.
bool checkUpdatedContent(const std::string& name, const std::string& path, std::string& why);

// The files the game writes under the update folder itself, which no update may replace.
std::vector<std::string> gameOwnUpdateFiles();
