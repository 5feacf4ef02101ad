// For tests that run in a process of their own: fontconfig is pointed at an empty configuration
// written into `dir`, so the process sees no installed font at all.
#pragma once

#include "tests/support/TempDir.h"

namespace qztest {

void hideSystemFonts(const TempDir& dir);

}  // namespace qztest
