// SpriteSheet: trimming, shelf packing, page compositing and the plist text.
#include "content/common/SpriteSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <stdexcept>

#include "content/common/Pack.h"

namespace content {
namespace {

// Reads the ARGB32 pixel at (x, y); cairo stores premultiplied native-endian words.
std::uint32_t pixelAt(cairo_surface_t* surface, int x, int y) {
    // The stride counts bytes and may include padding after the last pixel, so the row is found on
    // the byte pointer and only then read as 32-bit words. The caller must flush the surface
    // first.
    const unsigned char* row =
        cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

// Numbers as the plist reader parses them: whole values without a fraction, halves as ".5".
std::string number(double v) {
    char text[32];
    // %.10g drops trailing zeros: 12.0 gives "12" and -3.5 gives "-3.5".
    std::snprintf(text, sizeof text, "%.10g", v);
    return text;
}

// Quotes stay as they are because the results only go between tags, never into an attribute.
std::string xmlEscaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string baseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Lists the frames in the order given. Width and height are those of the upright trimmed picture
// even when rotated is true; such a frame covers height x width pixels on the page.
std::string plistText(const std::vector<SheetFrame>& frames, const std::string& pageFile, int pageW,
                      int pageH) {
    std::string t =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n";
    for (const SheetFrame& f : frames) {
        t += "<key>" + xmlEscaped(f.name) + "</key>\n<dict>\n";
        t += "<key>frame</key><string>{{" + number(f.x) + "," + number(f.y) + "},{" + number(f.width) + "," +
             number(f.height) + "}}</string>\n";
        t += "<key>offset</key><string>{" + number(f.offsetX()) + "," + number(f.offsetY()) + "}</string>\n";
        t += std::string("<key>rotated</key>") + (f.rotated ? "<true/>" : "<false/>") + "\n";
        t += "<key>sourceColorRect</key><string>{{" + number(f.trimX) + "," + number(f.trimY) + "},{" +
             number(f.width) + "," + number(f.height) + "}}</string>\n";
        t += "<key>sourceSize</key><string>{" + number(f.sourceWidth) + "," + number(f.sourceHeight) +
             "}</string>\n</dict>\n";
    }
    t += "</dict>\n<key>metadata</key>\n<dict>\n<key>format</key><integer>2</integer>\n";
    t += "<key>size</key><string>{" + number(pageW) + "," + number(pageH) + "}</string>\n";
    t += "<key>textureFileName</key><string>" + xmlEscaped(pageFile) + "</string>\n";
    t += "</dict>\n</dict>\n</plist>\n";
    return t;
}

}  // namespace

// Finds the smallest box around the visible pixels by growing two corners from an inverted start
// (x0 = w, x1 = -1), so the first hit sets both. Visible columns 3 to 7 give x = 3 and width 5.
bool visibleBox(cairo_surface_t* picture, PixelBox& box) {
    cairo_surface_flush(picture);
    const int w = cairo_image_surface_get_width(picture);
    const int h = cairo_image_surface_get_height(picture);
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The top byte is alpha. Anything above zero counts, so faint antialiased edges stay
            // inside the box.
            if ((pixelAt(picture, x, y) >> 24) == 0) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    // x1 is still -1 only if no pixel was visible, which includes a picture of zero size.
    if (x1 < 0) {
        box = PixelBox{};
        return false;
    }
    box = PixelBox{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    return true;
}

SpriteSheet::SpriteSheet(SpriteSheetOptions options) : options_(options) {}

SpriteSheet::~SpriteSheet() {
    // Gives back the references taken in add(); the caller's own references are unaffected.
    for (Entry& e : entries_) cairo_surface_destroy(e.surface);
}

void SpriteSheet::add(const std::string& frameName, cairo_surface_t* picture) {
    // pixelAt() and the copy in write() assume 32-bit words with alpha on top, so other formats
    // are refused here.
    if (cairo_image_surface_get_format(picture) != CAIRO_FORMAT_ARGB32) {
        throw std::runtime_error("sprite sheet: " + frameName + " is not an ARGB32 image");
    }
    for (const Entry& e : entries_) {
        if (e.name == frameName) throw std::runtime_error("sprite sheet: frame added twice: " + frameName);
    }
    cairo_surface_flush(picture);
    // This takes a reference, not a copy: the caller may destroy its own at once, but anything
    // painted on the picture before write() will show on the page.
    entries_.push_back({frameName, cairo_surface_reference(picture)});
}

std::vector<SheetFrame> SpriteSheet::write(Pack& pack, const std::string& plistName) const {
    const std::string suffix = ".plist";
    // The length test comes first so the subtraction can't wrap around; it also refuses a bare
    // ".plist".
    if (plistName.size() <= suffix.size() ||
        plistName.compare(plistName.size() - suffix.size(), suffix.size(), suffix)) {
        throw std::runtime_error("sprite sheet: name must end in .plist: " + plistName);
    }
    if (entries_.empty()) throw std::runtime_error("sprite sheet: no frames for " + plistName);
    const std::string pageName = plistName.substr(0, plistName.size() - suffix.size()) + ".png";
    const int pad = options_.padding;

    // Trim and choose the orientation of every frame.
    std::vector<SheetFrame> frames;
    for (const Entry& e : entries_) {
        SheetFrame f;
        f.name = e.name;
        f.sourceWidth = cairo_image_surface_get_width(e.surface);
        f.sourceHeight = cairo_image_surface_get_height(e.surface);
        // Without trimming, the box stays the whole picture.
        PixelBox box{0, 0, f.sourceWidth, f.sourceHeight};
        if (options_.trim) visibleBox(e.surface, box);
        f.trimX = box.x, f.trimY = box.y;
        f.width = box.width, f.height = box.height;
        // Only frames taller than wide are turned, which lowers the shelves; squares stay upright.
        f.rotated = options_.allowRotation && f.height > f.width;
        frames.push_back(f);
    }
    // The size a frame takes on the page, with the sides swapped if it is turned. Packing must use
    // these, not width and height.
    auto storedW = [](const SheetFrame& f) { return f.rotated ? f.height : f.width; };
    auto storedH = [](const SheetFrame& f) { return f.rotated ? f.width : f.height; };

    // Shelf packing, tallest first, on a page about as wide as a square holding all frames.
    std::vector<std::size_t> order(frames.size());
    // Indices are sorted rather than the frames, because frames[i] must keep matching entries_[i]
    // for the copy below.
    std::iota(order.begin(), order.end(), 0);
    // Frames of equal stored size keep the order they were added in, so the same input gives the
    // same page.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (storedH(frames[a]) != storedH(frames[b])) return storedH(frames[a]) > storedH(frames[b]);
        return storedW(frames[a]) > storedW(frames[b]);
    });
    double area = 0;
    int widest = 0;
    for (const SheetFrame& f : frames) {
        area += double(storedW(f) + pad) * (storedH(f) + pad);
        widest = std::max(widest, storedW(f));
    }
    // The 1.1 leaves room for wasted space, and the first term guarantees that the widest frame
    // fits. Four 30x30 frames with padding 2 have area 4 * 32 * 32 = 4096, so the width is
    // ceil(sqrt(4505.6)) + 2 = 70.
    const int pageW = std::max(widest + 2 * pad, static_cast<int>(std::ceil(std::sqrt(area * 1.1))) + pad);
    int x = pad, y = pad, shelf = 0;
    for (std::size_t i : order) {
        SheetFrame& f = frames[i];
        // Starts a new shelf below the tallest frame of this one. In the 70-wide example, frames
        // go at x = 2 and 34; the third would need 66 + 30 + 2 = 98, so it moves to x = 2, y = 34,
        // and the page ends up 66 high.
        if (x + storedW(f) + pad > pageW) y += shelf + pad, x = pad, shelf = 0;
        f.x = x, f.y = y;
        x += storedW(f) + pad;
        shelf = std::max(shelf, storedH(f));
    }
    const int pageH = y + shelf + pad;
    // Checked before the page is created and before anything is written to the pack.
    if (pageW > options_.maxPageSize || pageH > options_.maxPageSize) {
        throw std::runtime_error("sprite sheet: " + plistName + " needs a page larger than the maximum");
    }

    // Copy the texels: an upright frame as it is, a rotated one turned 90 degrees clockwise, so the
    // picture's pixel (px, py) lands at stored column (height - 1 - py), row px.
    cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pageW, pageH);
    // cairo needs a flush before its pixels are accessed directly and a mark_dirty afterwards. A
    // new ARGB32 surface starts transparent, so the padding needs no clearing.
    cairo_surface_flush(page);
    unsigned char* pageData = cairo_image_surface_get_data(page);
    const int pageStride = cairo_image_surface_get_stride(page);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const SheetFrame& f = frames[i];
        for (int py = 0; py < f.height; ++py) {
            for (int px = 0; px < f.width; ++px) {
                // For a turned frame 2 wide and 5 tall, pixel (0, 0) lands at column 4, row 0, and
                // pixel (1, 4) at column 0, row 1.
                const int sx = f.rotated ? f.height - 1 - py : px;
                const int sy = f.rotated ? px : py;
                // Whole premultiplied words are copied without blending, so the texels match the
                // source exactly.
                reinterpret_cast<std::uint32_t*>(pageData + (f.y + sy) * pageStride)[f.x + sx] =
                    pixelAt(entries_[i].surface, f.trimX + px, f.trimY + py);
            }
        }
    }
    cairo_surface_mark_dirty(page);
    pack.writePng(pageName, page);
    cairo_surface_destroy(page);
    pack.writeFile(plistName, plistText(frames, baseName(pageName), pageW, pageH));
    // The frames come back in the order they were added, now with their page positions.
    return frames;
}

}  // namespace content
