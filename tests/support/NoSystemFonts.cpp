// An empty fontconfig configuration, set before fontconfig first loads one.
#include "tests/support/NoSystemFonts.h"

#include <cstdlib>

namespace qztest {

void hideSystemFonts(const TempDir& dir) {
    writeRaw(dir.file("fonts.conf"), "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
    setenv("FONTCONFIG_FILE", dir.file("fonts.conf").c_str(), 1);
}

}  // namespace qztest
