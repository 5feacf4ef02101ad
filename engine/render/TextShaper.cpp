// TextShaper: font choice per character, bidi levels per paragraph, runs, HarfBuzz shaping, visual order.
#include "engine/render/TextShaper.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <numeric>

#include "engine/render/FontFace.h"
#include "engine/render/FontLookup.h"

namespace engine {
namespace {

// Characters that belong to no word of their own: they keep the font of the character before them.
bool followsPreviousFont(char32_t c) {
    // Letters, digits and symbols fall to the default and choose a font for themselves.
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
        case HB_UNICODE_GENERAL_CATEGORY_SPACE_SEPARATOR:
        case HB_UNICODE_GENERAL_CATEGORY_CONNECT_PUNCTUATION:
        case HB_UNICODE_GENERAL_CATEGORY_DASH_PUNCTUATION:
        case HB_UNICODE_GENERAL_CATEGORY_CLOSE_PUNCTUATION:
        case HB_UNICODE_GENERAL_CATEGORY_FINAL_PUNCTUATION:
        case HB_UNICODE_GENERAL_CATEGORY_INITIAL_PUNCTUATION:
        case HB_UNICODE_GENERAL_CATEGORY_OTHER_PUNCTUATION:
        case HB_UNICODE_GENERAL_CATEGORY_OPEN_PUNCTUATION:
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_FORMAT:
            return true;
        default:
            return false;
    }
}

// These values name no script to shape by: spaces, digits and most punctuation are common, many
// combining marks are inherited.
bool isScriptNeutral(hb_script_t script) {
    return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
}

// Embedding levels of one paragraph, its base direction taken from its first strong character.
void paragraphLevels(const char32_t* chars, std::size_t count, std::int8_t* levels) {
    const auto n = static_cast<FriBidiStrIndex>(count);
    std::vector<FriBidiChar> text(chars, chars + count);
    std::vector<FriBidiCharType> types(count);
    std::vector<FriBidiBracketType> brackets(count);
    std::vector<FriBidiLevel> resolved(count, 0);
    fribidi_get_bidi_types(text.data(), n, types.data());
    // Bracket types are worked out from the bidi types, so the order of these two calls matters.
    fribidi_get_bracket_types(text.data(), n, types.data(), brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_ON;
    // The return value is the highest level plus one, so 0 can only mean failure.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction, resolved.data()) ==
        0) {
        std::fill(resolved.begin(), resolved.end(), 0);  // out of memory: left to right
    }
    std::copy(resolved.begin(), resolved.end(), levels);
}

}  // namespace

// Fills three arrays parallel to the text, one pass each: face, script, bidi level. The text is
// held by reference and must outlive the shaper; the language is copied.
TextShaper::TextShaper(FontFace& primary, float size, const std::u32string& text, const std::string& language)
    : text_(text), language_(language), size_(size) {
    const std::size_t n = text.size();
    charFace_.assign(n, &primary);
    charScript_.assign(n, HB_SCRIPT_COMMON);
    charLevel_.assign(n, 0);
    faces_.push_back(&primary);
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();

    for (std::size_t i = 0; i < n; ++i) {
        const char32_t c = text[i];
        // A line break keeps the primary font and is never looked up in the fallback fonts.
        if (c == U'\n') continue;
        // Null at the start of a paragraph, so a font is not carried over a line break. Within
        // one, charFace_[i - 1] is already decided, so a series of spaces and marks passes the
        // same font along.
        FontFace* before = i > 0 && text[i - 1] != U'\n' ? charFace_[i - 1] : nullptr;
        FontFace* face = before && followsPreviousFont(c) && before->hasGlyph(c)
                             ? before
                             : &fontForCharacter(primary, c, language);
        charFace_[i] = face;
        // Each face is listed once, in order of first use.
        if (std::find(faces_.begin(), faces_.end(), face) == faces_.end()) faces_.push_back(face);
    }
    for (FontFace* face : faces_) face->setSize(size);

    // Neutral characters take the script of the characters before them, or else after them.
    hb_script_t last = HB_SCRIPT_COMMON;
    // In "1 אב 2" this pass gives the second space and the 2 the Hebrew script, but the leading "1
    // " has nothing before it and stays common.
    for (std::size_t i = 0; i < n; ++i) {
        const hb_script_t script = hb_unicode_script(unicode, text[i]);
        if (!isScriptNeutral(script)) last = script;
        charScript_[i] = isScriptNeutral(script) ? last : script;
    }
    hb_script_t next = HB_SCRIPT_COMMON;
    // The backward pass fills what is still common from the characters after it: the leading "1 "
    // above becomes Hebrew. Text with no script of its own anywhere stays common. The test on i--
    // lets the unsigned index reach 0 without wrapping.
    for (std::size_t i = n; i-- > 0;) {
        if (charScript_[i] == HB_SCRIPT_COMMON)
            charScript_[i] = next;
        else
            next = static_cast<hb_script_t>(charScript_[i]);
    }

    // Each paragraph gets its levels separately, so each has its own base direction. For
    // "ab\n\ncd" start is 0, 3, then 4; the empty paragraph at 3 is skipped, and line breaks keep
    // level 0.
    for (std::size_t start = 0; start < n;) {
        std::size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos) end = n;
        if (end > start) paragraphLevels(text.data() + start, end - start, charLevel_.data() + start);
        start = end + 1;
    }
}

std::vector<TextShaper::Run> TextShaper::itemise(std::size_t begin, std::size_t end) const {
    std::vector<Run> runs;
    for (std::size_t i = begin; i < end; ++i) {
        // The check for an empty list comes first, so the character before `begin` is never
        // compared and a line always opens a new run.
        const bool sameRun = !runs.empty() && charFace_[i] == charFace_[i - 1] &&
                             charScript_[i] == charScript_[i - 1] && charLevel_[i] == charLevel_[i - 1];
        if (sameRun)
            runs.back().end = i + 1;
        else
            runs.push_back({i, i + 1});
    }
    return runs;
}

// Appends the run's glyphs to the line and moves `pen` on by their advances, so the next run
// starts where this one ends. All characters of a run share face, script and level, so its first
// one stands for them all.
void TextShaper::shapeRun(const Run& run, long& pen, ShapedLine& line) const {
    FontFace* face = charFace_[run.begin];
    face->setSize(size_);  // a face is shared by every label that uses it
    hb_buffer_t* buffer = hb_buffer_create();
    // The whole text is the context, so joining forms see the neighbours of the run.
    hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(text_.data()),
                        static_cast<int>(text_.size()), static_cast<unsigned>(run.begin),
                        static_cast<int>(run.end - run.begin));
    // Odd levels read right to left. HarfBuzz returns such a run's glyphs already in visual order,
    // so the pen moves rightwards in both cases.
    hb_buffer_set_direction(buffer, charLevel_[run.begin] % 2 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, static_cast<hb_script_t>(charScript_[run.begin]));
    hb_buffer_set_language(buffer, hb_language_from_string(language_.c_str(), -1));
    hb_shape(face->shapingFont(), buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, &count);
    for (unsigned k = 0; k < count; ++k) {
        // After shaping, `codepoint` holds a glyph index, and the count may differ from the number
        // of characters, as with ligatures. Offsets move only this glyph, not the pen.
        line.glyphs.push_back({face, info[k].codepoint, pen + position[k].x_offset, position[k].y_offset});
        pen += position[k].x_advance;
    }
    hb_buffer_destroy(buffer);
}

ShapedLine TextShaper::shape(std::size_t begin, std::size_t end) const {
    ShapedLine line;
    std::vector<Run> runs = itemise(begin, end);
    if (runs.empty()) return line;
    // Visual order (rule L2 of the bidi algorithm): from the highest level down to the lowest odd
    // one, reverse every sequence of runs at that level or above.
    std::vector<std::size_t> order(runs.size());
    std::iota(order.begin(), order.end(), 0);
    // With no odd level lowestOdd stays 127, above any bidi level, and the loop below does
    // nothing.
    int highest = 0, lowestOdd = 127;
    for (const Run& run : runs) {
        const int level = charLevel_[run.begin];
        highest = std::max(highest, level);
        if (level % 2) lowestOdd = std::min(lowestOdd, level);
    }
    // Runs 0 to 3 at levels 1, 2, 2, 1: level 2 turns the order into 0, 2, 1, 3, then level 1
    // reverses it all to 3, 1, 2, 0. The two left-to-right runs end up in reading order again
    // inside the right-to-left line.
    for (int level = highest; level >= lowestOdd; --level) {
        for (std::size_t i = 0; i < order.size();) {
            if (charLevel_[runs[order[i]].begin] < level) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < order.size() && charLevel_[runs[order[j]].begin] >= level) ++j;
            std::reverse(order.begin() + static_cast<long>(i), order.begin() + static_cast<long>(j));
            i = j;
        }
    }
    long pen = 0;
    // Shaping follows the visual order because each run's x positions depend on the pen left by
    // the run to its left.
    for (std::size_t index : order) shapeRun(runs[index], pen, line);
    line.width = pen;
    return line;
}

}  // namespace engine
