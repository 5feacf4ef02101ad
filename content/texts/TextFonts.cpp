// The text fonts: the engine's own font choice for each character, then a subset of each font used.
#include "content/texts/TextFonts.h"

#include <hb-subset.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "content/common/Pack.h"
#include "engine/render/FontFace.h"
#include "engine/render/FontLookup.h"
#include "engine/render/FontUtf8.h"

namespace content {
namespace {

std::string subset(const engine::FontFace& font, int index, const std::set<char32_t>& characters) {
    hb_blob_t* file = hb_blob_create_from_file_or_fail(font.path().c_str());
    if (!file) throw std::runtime_error("fonts: cannot read " + font.path());
    hb_face_t* face = hb_face_create(file, static_cast<unsigned>(index));
    hb_blob_destroy(file);
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    hb_set_t* unicodes = hb_subset_input_unicode_set(input);
    for (char32_t c : characters) hb_set_add(unicodes, c);
    hb_face_t* cut = input ? hb_subset_or_fail(face, input) : nullptr;
    if (input) hb_subset_input_destroy(input);
    hb_face_destroy(face);
    if (!cut) throw std::runtime_error("fonts: cannot cut down " + font.path());
    hb_blob_t* blob = hb_face_reference_blob(cut);
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    std::string bytes(data, length);
    hb_blob_destroy(blob);
    hb_face_destroy(cut);
    return bytes;
}

}  // namespace

void writeTextFonts(Pack& pack, const std::vector<Language>& languages) {
    engine::FontFace* primary = engine::findFont("");
    if (!primary) throw std::runtime_error("fonts: no default font on this machine");
    // The fonts in the order first used, the default font first.
    std::vector<engine::FontFace*> order = {primary};
    std::set<char32_t> all;
    for (const Language& language : languages) {
        for (const Translation& t : language.texts) {
            for (char32_t c : engine::decodeUtf8(t.text)) {
                if (c < 0x20) continue;
                all.insert(c);
                engine::FontFace* face = &engine::fontForCharacter(*primary, c, language.tag);
                if (std::find(order.begin(), order.end(), face) == order.end()) order.push_back(face);
            }
        }
    }
    // Each keeps every text character it has: spaces and punctuation are drawn by the font of the
    // word they follow, whichever that is.
    std::map<engine::FontFace*, std::set<char32_t>> characters;
    for (engine::FontFace* face : order) {
        for (char32_t c : all) {
            if (face->hasGlyph(c)) characters[face].insert(c);
        }
    }
    std::string list;
    for (std::size_t n = 0; n < order.size(); ++n) {
        const std::string name = "fonts/" + std::to_string(n + 1) + ".otf";
        pack.writeFile(name, subset(*order[n], order[n]->faceIndex(), characters[order[n]]));
        list += std::to_string(n + 1) + ".otf\n";
    }
    pack.writeFile(kTextFontList, list);
}

}  // namespace content
