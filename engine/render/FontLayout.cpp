// Text layout: paragraph splitting, greedy wrapping at spaces and line placement.
#include "engine/render/FontLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/render/FontFace.h"
#include "engine/render/TextShaper.h"

namespace engine {
namespace {

struct Line {
    std::size_t begin, end;  // into the filtered text
    long width;              // 1/64 pixel
};

bool isSpace(char32_t c) { return c == U' ' || c == 0x3000; }

class LineBreaker {
public:
    LineBreaker(const TextShaper& shaper, const std::u32string& text, long maxWidth)
        : shaper_(shaper), text_(text), maxWidth_(maxWidth) {}

    // Appends the lines of text_[begin, end), which holds no "\n".
    void breakParagraph(std::size_t begin, std::size_t end, std::vector<Line>& lines) {
        if (maxWidth_ <= 0) {
            lines.push_back({begin, end, shaper_.width(begin, end)});
            return;
        }
        Line line{begin, begin, 0};
        bool hasWord = false;
        std::size_t i = begin;
        // Leading spaces of a paragraph are kept as indentation.
        while (i < end && isSpace(text_[i])) ++i;
        line.end = i;
        line.width = shaper_.width(begin, i);
        while (i < end) {
            std::size_t wordEnd = i;
            while (wordEnd < end && !isSpace(text_[wordEnd])) ++wordEnd;
            // Measured as a whole: shaping across the join can change the width.
            const long candidate = shaper_.width(line.begin, wordEnd);
            if (candidate <= maxWidth_) {
                line.end = wordEnd, line.width = candidate;
            } else if (hasWord) {
                lines.push_back(line);
                line = {i, i, 0};
                hasWord = false;
                continue;  // the word again, on a line of its own
            } else {
                i = fitPartOfWord(line, i, wordEnd);
                if (i < wordEnd) {
                    lines.push_back(line);
                    line = {i, i, 0};
                    continue;
                }
            }
            hasWord = true;
            i = wordEnd;
            while (i < end && isSpace(text_[i])) ++i;
        }
        // Every break leaves content for the next line, so the last line is never a stray empty one;
        // an empty paragraph is one empty line.
        lines.push_back(line);
    }

private:
    // Adds as much of text_[i, wordEnd) to the line as fits (at least one character on an empty
    // line) and returns where the rest of the word starts.
    std::size_t fitPartOfWord(Line& line, std::size_t i, std::size_t wordEnd) {
        while (i < wordEnd) {
            const long next = shaper_.width(line.begin, i + 1);
            if (next > maxWidth_ && line.end > line.begin) break;
            line.end = ++i, line.width = next;
        }
        return i;
    }

    const TextShaper& shaper_;
    const std::u32string& text_;
    long maxWidth_;
};

int pixelsCeil(long width26) { return static_cast<int>((width26 + 63) >> 6); }

float fraction(TextHAlign align) {
    return align == TextHAlign::Left ? 0.0f : align == TextHAlign::Center ? 0.5f : 1.0f;
}
float fraction(TextVAlign align) {
    return align == TextVAlign::Top ? 0.0f : align == TextVAlign::Center ? 0.5f : 1.0f;
}

constexpr float kMaxTextBox = 1.0e6f;

// Whole pixels from the area's start to content placed at `fraction` of the free space.
int alignOffset(float area, int content, float fraction) {
    return static_cast<int>(std::floor((area - static_cast<float>(content)) * fraction));
}

}  // namespace

TextLayout layoutText(FontFace& face, const std::u32string& text, const TextLayoutOptions& given,
                      const std::string& language) {
    // Boxes beyond any screen are laid out as the largest one, so every pixel position fits an int.
    TextLayoutOptions options = given;
    options.box.width = std::min(options.box.width, kMaxTextBox);
    options.box.height = std::min(options.box.height, kMaxTextBox);
    TextLayout layout;
    if (!face.setSize(options.fontSize)) {
        layout.size = options.box;
        return layout;
    }
    layout.fontSize = options.fontSize;
    std::u32string kept;
    kept.reserve(text.size());
    for (char32_t c : text) {
        if (c == U'\n' || (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0))) kept.push_back(c);
    }

    const TextShaper shaper(face, options.fontSize, kept, language);
    std::vector<Line> lines;
    if (!kept.empty()) {
        LineBreaker breaker(shaper, kept, static_cast<long>(std::floor(options.box.width * 64.0f)));
        std::size_t start = 0;
        for (std::size_t i = 0; i <= kept.size(); ++i) {
            if (i < kept.size() && kept[i] != U'\n') continue;
            breaker.breakParagraph(start, i, lines);
            start = i + 1;
        }
    }

    // Lines are spaced for the tallest font in the text, so marks of another script never overlap.
    int ascender = 0, lineHeight = 0;
    for (const FontFace* used : shaper.faces()) {
        ascender = std::max(ascender, used->ascender());
        lineHeight = std::max(lineHeight, used->lineHeight());
    }
    int widest = 0;
    for (const Line& line : lines) widest = std::max(widest, pixelsCeil(line.width));
    const int textHeight = static_cast<int>(lines.size()) * lineHeight;
    layout.size.width = options.box.width > 0.0f ? options.box.width : static_cast<float>(widest);
    layout.size.height = options.box.height > 0.0f ? options.box.height : static_cast<float>(textHeight);
    layout.lineCount = static_cast<int>(lines.size());

    const int top = alignOffset(layout.size.height, textHeight, fraction(options.vertical));
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const Line& line = lines[n];
        const int left = alignOffset(layout.size.width, pixelsCeil(line.width), fraction(options.horizontal));
        const long baseline = static_cast<long>(top + static_cast<int>(n) * lineHeight + ascender) * 64;
        for (const ShapedGlyph& glyph : shaper.shape(line.begin, line.end).glyphs) {
            layout.glyphs.push_back({glyph.face, glyph.glyph, left * 64L + glyph.x, baseline - glyph.y});
        }
    }
    return layout;
}

}  // namespace engine
