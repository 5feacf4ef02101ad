// Text layout: paragraph splitting, greedy wrapping at spaces and line placement.
#include "engine/render/FontLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/render/FontFace.h"

namespace engine {
namespace {

struct Line {
    std::size_t begin, end;  // into the filtered text
    long width;              // 1/64 pixel
};

bool isSpace(char32_t c) { return c == U' ' || c == 0x3000; }

class LineBreaker {
public:
    LineBreaker(FontFace& face, const std::u32string& text, long maxWidth)
        : face_(face), text_(text), maxWidth_(maxWidth) {}

    // Appends the lines of text_[begin, end), which holds no "\n".
    void breakParagraph(std::size_t begin, std::size_t end, std::vector<Line>& lines) {
        if (maxWidth_ <= 0) {
            lines.push_back({begin, end, width(begin, end)});
            return;
        }
        Line line{begin, begin, 0};
        bool hasWord = false;
        std::size_t i = begin;
        // Leading spaces of a paragraph are kept as indentation.
        while (i < end && isSpace(text_[i])) ++i;
        line.end = i;
        line.width = width(begin, i);
        while (i < end) {
            std::size_t wordEnd = i;
            while (wordEnd < end && !isSpace(text_[wordEnd])) ++wordEnd;
            const long candidate = line.width + width(line.end, wordEnd, line.begin < line.end);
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
            const long next = line.width + width(line.end, i + 1, line.begin < line.end);
            if (next > maxWidth_ && line.end > line.begin) break;
            line.end = ++i, line.width = next;
        }
        return i;
    }

    // Width of text_[begin, end); with `continued`, kerning against the character before `begin`.
    long width(std::size_t begin, std::size_t end, bool continued = false) {
        long total = 0;
        for (std::size_t k = begin; k < end; ++k) {
            if (k > begin || continued) total += face_.kerning(text_[k - 1], text_[k]);
            total += face_.advance(text_[k]);
        }
        return total;
    }

    FontFace& face_;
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

TextLayout layoutText(FontFace& face, const std::u32string& text, const TextLayoutOptions& given) {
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

    std::vector<Line> lines;
    if (!kept.empty()) {
        LineBreaker breaker(face, kept, static_cast<long>(std::floor(options.box.width * 64.0f)));
        std::size_t start = 0;
        for (std::size_t i = 0; i <= kept.size(); ++i) {
            if (i < kept.size() && kept[i] != U'\n') continue;
            breaker.breakParagraph(start, i, lines);
            start = i + 1;
        }
    }

    int widest = 0;
    for (const Line& line : lines) widest = std::max(widest, pixelsCeil(line.width));
    const int textHeight = static_cast<int>(lines.size()) * face.lineHeight();
    layout.size.width = options.box.width > 0.0f ? options.box.width : static_cast<float>(widest);
    layout.size.height = options.box.height > 0.0f ? options.box.height : static_cast<float>(textHeight);
    layout.lineCount = static_cast<int>(lines.size());

    const int top = alignOffset(layout.size.height, textHeight, fraction(options.vertical));
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const Line& line = lines[n];
        const int left = alignOffset(layout.size.width, pixelsCeil(line.width), fraction(options.horizontal));
        const int baseline = top + static_cast<int>(n) * face.lineHeight() + face.ascender();
        long pen = 0;
        for (std::size_t k = line.begin; k < line.end; ++k) {
            if (k > line.begin) pen += face.kerning(kept[k - 1], kept[k]);
            layout.glyphs.push_back({kept[k], left + static_cast<int>(std::lround(pen / 64.0)), baseline});
            pen += face.advance(kept[k]);
        }
    }
    return layout;
}

}  // namespace engine
