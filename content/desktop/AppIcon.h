// The application's icon for the desktop: one drawing, written at every size a hicolor icon theme
// asks for (DIR/hicolor/NxN/apps/ID.png), so no size is a blurred copy of another.
#pragma once

#include <string>
#include <vector>

namespace content {

// The icon's name in the theme, the same as the desktop file's and the AppStream id.
constexpr const char* kAppIconName = "org.qzdraw.Qzdraw";

const std::vector<int>& appIconSizes();

// Writes every size into `dir` (which it creates); the relative names written.
std::vector<std::string> writeAppIcons(const std::string& dir);

}  // namespace content
