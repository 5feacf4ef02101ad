// TileCodec: skip, run and literal words for the changed pixels of a rectangle.
#include "engine/render/TileCodec.h"

#include <algorithm>

namespace engine {
namespace {

// Both directions feed pixels through one ChangeWriter, which packs them into words:
// encodePixelChanges gives it the old values that differ, swapPixelChanges the values it is about
// to overwrite. The counts of a rectangle's words add up to its whole area, unchanged tail
// included, and the decoder refuses any other total. The output is complete only once the writer
// is destroyed, because the last run or literals stay pending until then.
constexpr std::uint32_t kKindShift = 30;
constexpr std::uint32_t kCountMask = (1u << kKindShift) - 1;
enum Kind : std::uint32_t { kLiterals = 0, kRun = 1, kSkip = 2 };
// A run shorter than this is cheaper kept among the literals around it.
constexpr std::uint32_t kMinRun = 3;

// `count` must not exceed kCountMask, or it would spill into the kind bits. For example,
// header(kRun, 5) is 0x40000005.
std::uint32_t header(Kind kind, std::size_t count) {
    return kind << kKindShift | static_cast<std::uint32_t>(count);
}

// Collects pixels one at a time (changed values, or skips) and writes the fewest words.
class ChangeWriter {
public:
    explicit ChangeWriter(std::vector<std::uint32_t>& out) : out_(out) {}
    ~ChangeWriter() { finish(); }

    // Only counts while the value repeats; a different value settles the run before it. Once
    // finished, A A B B B C has become literals 2 A A, run 3 B, literals 1 C.
    void value(std::uint32_t v) {
        if (runCount_ > 0 && v == runValue_ && runCount_ < kCountMask) {
            ++runCount_;
            return;
        }
        endRun();
        runValue_ = v;
        runCount_ = 1;
    }
    void skip(std::size_t count) {
        endRun();
        endLiterals();
        // Adjacent skips share a header while their sum fits 30 bits: a row's unchanged last 5
        // pixels and the next row's first 3 become one skip of 8.
        if (lastSkip_ != npos && (out_[lastSkip_] & kCountMask) + count <= kCountMask) {
            out_[lastSkip_] += static_cast<std::uint32_t>(count);
        } else {
            lastSkip_ = out_.size();
            out_.push_back(header(kSkip, count));
        }
    }
    void finish() {
        endRun();
        endLiterals();
    }

private:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    void endRun() {
        if (runCount_ == 0) return;
        if (runCount_ >= kMinRun) {
            // Must come before the run's header is appended, since endLiterals counts every word
            // up to the end of out_.
            endLiterals();
            out_.push_back(header(kRun, runCount_));
            out_.push_back(runValue_);
            lastSkip_ = npos;
        } else {
            if (literalsAt_ == npos) {
                literalsAt_ = out_.size();
                out_.push_back(header(kLiterals, 0));
                lastSkip_ = npos;
            }
            out_.insert(out_.end(), runCount_, runValue_);
        }
        runCount_ = 0;
    }
    void endLiterals() {
        if (literalsAt_ == npos) return;
        out_[literalsAt_] = header(kLiterals, out_.size() - literalsAt_ - 1);
        literalsAt_ = npos;
    }

    std::vector<std::uint32_t>& out_;
    std::uint32_t runValue_ = 0;
    std::uint32_t runCount_ = 0;
    // Indices rather than pointers, since out_ may move its storage as it grows. Both start at
    // npos, so a skip is never merged into words that were in out_ beforehand.
    std::size_t literalsAt_ = npos;  // the header of the literals being written
    std::size_t lastSkip_ = npos;    // the last word written is this skip header
};

}  // namespace

void encodePixelChanges(const std::uint32_t* before, const std::uint32_t* after, int stride, PixelRect rect,
                        std::vector<std::uint32_t>& out) {
    ChangeWriter writer(out);
    const int width = rect.x1 - rect.x0;
    for (int row = rect.y0; row < rect.y1; ++row) {
        const std::size_t start = static_cast<std::size_t>(row) * stride + rect.x0;
        const std::uint32_t* b = before + start;
        const std::uint32_t* a = after + start;
        int x = 0;
        while (x < width) {
            int same = x;
            while (same < width && b[same] == a[same]) ++same;
            if (same > x) {
                writer.skip(static_cast<std::size_t>(same - x));
                x = same;
                continue;
            }
            // The old value is stored, so swapping the words into `after` brings `before` back.
            writer.value(b[x]);
            ++x;
        }
    }
}

// Walks a rectangle's pixels in order without a division per pixel.
class RectCursor {
public:
    RectCursor(std::uint32_t* pixels, int stride, PixelRect rect)
        : row_(pixels + static_cast<std::size_t>(rect.y0) * stride + rect.x0), stride_(stride), width_(rect.x1 - rect.x0) {}
    std::uint32_t& pixel() { return row_[column_]; }
    void next() {
        if (++column_ == width_) {
            column_ = 0;
            row_ += stride_;
        }
    }
    // At column 7 of width 10, a skip of 15 gives at = 22: two rows down, column 2.
    void skip(std::size_t count) {
        const std::size_t at = column_ + count;
        row_ += static_cast<std::ptrdiff_t>(at / width_) * stride_;
        column_ = static_cast<int>(at % width_);
    }

private:
    std::uint32_t* row_;
    std::ptrdiff_t stride_;
    int width_;
    int column_ = 0;
};

// `words` must not point into `reverse`, whose growth could move them while they are read. On
// failure `reverse` covers just the stretches already swapped.
bool swapPixelChanges(const std::uint32_t* words, std::size_t count, std::uint32_t* pixels, int stride,
                      PixelRect rect, std::vector<std::uint32_t>& reverse) {
    const std::size_t total = static_cast<std::size_t>(rect.area());
    std::size_t done = 0, w = 0;
    ChangeWriter writer(reverse);
    RectCursor cursor(pixels, stride, rect);
    while (w < count) {
        const std::uint32_t word = words[w++];
        const std::uint32_t kind = word >> kKindShift;
        const std::size_t length = word & kCountMask;
        // Tested before the cursor moves, which keeps every write inside the rectangle.
        if (length == 0 || done + length > total) return false;
        if (kind == kSkip) {
            writer.skip(length);
            cursor.skip(length);
        } else if (kind == kRun || kind == kLiterals) {
            const bool run = kind == kRun;
            // A run needs one value word, literals need `length`; tested before this stretch
            // changes a pixel.
            if (w + (run ? 1 : length) > count) return false;
            const std::uint32_t* values = words + w;
            for (std::size_t i = 0; i < length; ++i, cursor.next()) {
                std::uint32_t& pixel = cursor.pixel();
                writer.value(pixel);
                pixel = values[run ? 0 : i];
            }
            w += run ? 1 : length;
        } else {
            return false;
        }
        done += length;
    }
    return done == total;
}

}  // namespace engine
