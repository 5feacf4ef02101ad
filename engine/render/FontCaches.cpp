/*
 * Starts FreeType on first demand and tears the caches down in dependency order, pointer tables
 * before the faces they point to.
 */
#include "engine/render/FontCaches.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/base/Log.h"
#include "engine/render/FontFace.h"

namespace engine {

FontCaches::FontCaches() = default;

FontCaches::~FontCaches() {
    found.clear();
    answers.clear();
    usedFallbacks.clear();
    packFonts.clear();
    faces.clear();  // each face is done before its library
    if (library_) FT_Done_FreeType(library_);
}

FT_LibraryRec_* FontCaches::library() {
    // Marked before the attempt, so a failed start is logged once and later calls just return
    // null.
    if (!libraryTried_) {
        libraryTried_ = true;
        if (FT_Init_FreeType(&library_) != 0) {
            logWarning("FONT: FreeType could not be initialised");
            library_ = nullptr;
        }
    }
    return library_;
}

}  // namespace engine
