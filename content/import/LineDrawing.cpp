/*
 * Reads a PNG or SVG and turns it into a canvas-sized map of darkness, 0 for white and 255 for
 * black. The type is told from the bytes, and either kind ends up as an opaque picture on white
 * paper, so the later steps need not care where it came from. That picture is cropped to its dark
 * pixels, scaled and centred on the canvas, then measured pixel by pixel. A step that fails leaves
 * its reason in the result's error, phrased to follow the file's name, and `ok` turns true only at
 * the end.
 */
#include "content/import/LineDrawing.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "content/colouring/ColouringPicture.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"

namespace content {
namespace {

// Files larger than this are not read at all.
constexpr std::size_t kMaxFileBytes = 64u * 1024 * 1024;
// White kept around the drawing on the canvas, pixels; it also keeps the outside connected.
constexpr int kMargin = 12;
// SVG drawings are rendered at twice the canvas, then fitted like a PNG.
constexpr int kSvgScale = 2;
// Most of the picture dark is not a line drawing: nothing would be left to colour.
constexpr double kMostlyDark = 0.85;

// A surface owned here.
struct Surface {
    cairo_surface_t* s = nullptr;
    Surface() = default;
    explicit Surface(cairo_surface_t* surface) : s(surface) {}
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    // Clearing the source leaves one owner, so the surface is destroyed once.
    Surface(Surface&& o) noexcept : s(o.s) { o.s = nullptr; }
    Surface& operator=(Surface&& o) noexcept {
        // The surface held before goes to `o`, whose destructor releases it.
        std::swap(s, o.s);
        return *this;
    }
    ~Surface() {
        if (s) cairo_surface_destroy(s);
    }
};

Surface whitePage(int w, int h) {
    Surface page(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    cairo_t* cr = cairo_create(page.s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    return page;
}

std::uint8_t darknessOf(std::uint32_t argb) {  // of an opaque pixel
    const int r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff, b = argb & 0xff;
    // The weights add up to 1000, so white gives 0 and black 255. Pure red gives 179 and counts as
    // a line; pure yellow gives 30 and does not.
    return static_cast<std::uint8_t>(255 - (r * 299 + g * 587 + b * 114) / 1000);
}

bool isPng(const std::vector<unsigned char>& bytes) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return bytes.size() >= 8 && std::memcmp(bytes.data(), kSignature, 8) == 0;
}

bool looksLikeSvg(const std::vector<unsigned char>& bytes) {
    // Only the first 4096 bytes are searched, so the tag must come that early. This is just a
    // guess at the type; renderSvg does the parsing.
    const std::string head(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(
                                                              std::min<std::size_t>(bytes.size(), 4096)));
    return head.find("<svg") != std::string::npos;
}

// The PNG's size from its header, before anything is decoded: a huge one is refused unread.
bool pngSize(const std::vector<unsigned char>& bytes, long long& w, long long& h) {
    // After the 8 signature bytes come the chunk's length and, at 12, its type; width and height
    // follow at 16 and 20, so 24 bytes are needed.
    if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return false;
    auto be32 = [&](std::size_t at) {
        // Big-endian: 00 00 02 80 is 640. Widening the top byte first keeps values from 2^31 up
        // positive, so sizeProblem can refuse them as too large.
        return (static_cast<long long>(bytes[at]) << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) |
               bytes[at + 3];
    };
    w = be32(16), h = be32(20);
    return true;
}

std::string sizeProblem(long long w, long long h) {
    if (w < kMinImageSide || h < kMinImageSide)
        return "is too small (" + std::to_string(w) + " x " + std::to_string(h) + "; at least " +
               std::to_string(kMinImageSide) + " pixels each way)";
    // The product is worked out only once both sides are within the limit, so huge numbers in a
    // header cannot overflow it.
    if (w > kMaxImageSide || h > kMaxImageSide || w * h > kMaxImagePixels)
        return "is too large (" + std::to_string(w) + " x " + std::to_string(h) + "; at most " +
               std::to_string(kMaxImageSide) + " pixels each way)";
    return "";
}

// The PNG over white paper.
bool decodePng(const std::vector<unsigned char>& bytes, Surface& out, std::string& error) {
    long long w = 0, h = 0;
    if (!pngSize(bytes, w, h)) return error = "is not a readable PNG image", false;
    error = sizeProblem(w, h);
    if (!error.empty()) return false;
    engine::Image* image = new engine::Image();
    // Blending over white below needs straight alpha. The setting is shared by all images, so it
    // goes back on before the result is looked at, on failure too.
    engine::Image::setPNGPremultipliedAlphaEnabled(false);
    const bool decoded = image->initWithImageData(bytes.data(), bytes.size());
    engine::Image::setPNGPremultipliedAlphaEnabled(true);
    if (!decoded) {
        image->release();
        return error = "is not a readable PNG image", false;
    }
    out = whitePage(image->width(), image->height());
    std::uint32_t* dst = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(out.s));
    const int stride = cairo_image_surface_get_stride(out.s) / 4;
    cairo_surface_flush(out.s);
    for (int y = 0; y < image->height(); ++y) {
        for (int x = 0; x < image->width(); ++x) {
            const std::uint8_t* p = image->data() + (static_cast<std::size_t>(y) * image->width() + x) * 4;
            auto over = [&](int c) {
                // The 127 rounds to nearest: black at alpha 128 becomes (255 * 127 + 127) / 255 =
                // 127.
                return static_cast<std::uint32_t>((c * p[3] + 255 * (255 - p[3]) + 127) / 255);
            };
            dst[y * stride + x] = 0xff000000u | over(p[0]) << 16 | over(p[1]) << 8 | over(p[2]);
        }
    }
    cairo_surface_mark_dirty(out.s);
    image->release();
    return true;
}

// The SVG rendered over white paper, fitted into twice the canvas.
bool renderSvg(const std::vector<unsigned char>& bytes, Surface& out, std::string& error) {
    GError* gerror = nullptr;
    RsvgHandle* svg = rsvg_handle_new_from_data(bytes.data(), bytes.size(), &gerror);
    if (!svg) {
        if (gerror) g_error_free(gerror);
        return error = "is not a readable SVG drawing", false;
    }
    gdouble w = 0, h = 0;
    // An SVG without a pixel size of its own skips this check; it is drawn into the fixed viewport
    // either way.
    if (rsvg_handle_get_intrinsic_size_in_pixels(svg, &w, &h)) {
        error = sizeProblem(static_cast<long long>(w), static_cast<long long>(h));
        if (!error.empty()) {
            g_object_unref(svg);
            return false;
        }
    }
    out = whitePage(kPictureWidth * kSvgScale, kPictureHeight * kSvgScale);
    cairo_t* cr = cairo_create(out.s);
    const RsvgRectangle viewport{0, 0, static_cast<double>(kPictureWidth * kSvgScale),
                                 static_cast<double>(kPictureHeight * kSvgScale)};
    const bool drawn = rsvg_handle_render_document(svg, cr, &viewport, &gerror);
    cairo_destroy(cr);
    g_object_unref(svg);
    if (gerror) g_error_free(gerror);
    if (!drawn) return error = "is an SVG drawing that cannot be drawn", false;
    return true;
}

}  // namespace

LineDrawing readLineDrawing(const std::string& path) {
    LineDrawing result;
    engine::FileUtils& files = engine::FileUtils::instance();
    if (!files.isFileExist(path)) return result.error = "does not exist", result;
    std::error_code unreadable;
    const std::uintmax_t size = std::filesystem::file_size(path, unreadable);
    // A size that cannot be found out is no reason to refuse; the read below decides then.
    if (!unreadable && size > kMaxFileBytes) return result.error = "is too large a file", result;  // not read
    const std::vector<unsigned char> bytes = files.getDataFromFile(path);
    if (bytes.empty()) return result.error = "is empty", result;

    Surface source;
    if (isPng(bytes)) {
        if (!decodePng(bytes, source, result.error)) return result;
    } else if (looksLikeSvg(bytes)) {
        if (!renderSvg(bytes, source, result.error)) return result;
    } else {
        return result.error = "is not a PNG or SVG image", result;
    }

    // Crop to the lines.
    const int sw = cairo_image_surface_get_width(source.s), sh = cairo_image_surface_get_height(source.s);
    const int stride = cairo_image_surface_get_stride(source.s) / 4;
    const std::uint32_t* px = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(source.s));
    // Starts inside out, so x1 still being -1 after the loop means no dark pixel was found.
    int x0 = sw, y0 = sh, x1 = -1, y1 = -1;
    long long dark = 0;
    for (int y = 0; y < sh; ++y) {
        for (int x = 0; x < sw; ++x) {
            // Marks less than half dark do not widen the crop.
            if (darknessOf(px[y * stride + x]) < 128) continue;
            ++dark;
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) return result.error = "has no lines: the picture is blank", result;
    if (dark > kMostlyDark * sw * sh)
        return result.error = "is nearly all dark: there is nothing to colour", result;

    // Fit onto the canvas, keeping proportions.
    const double cw = x1 - x0 + 1, ch = y1 - y0 + 1;
    // The smaller ratio lets both sides fit within the margins. It may be above 1, so a small
    // drawing is enlarged.
    const double scale = std::min((kPictureWidth - 2 * kMargin) / cw, (kPictureHeight - 2 * kMargin) / ch);
    Surface canvas = whitePage(kPictureWidth, kPictureHeight);
    cairo_t* cr = cairo_create(canvas.s);
    // Moved before scaling, so the offset that centres the drawing is in canvas pixels.
    cairo_translate(cr, (kPictureWidth - cw * scale) / 2, (kPictureHeight - ch * scale) / 2);
    cairo_scale(cr, scale, scale);
    // The clip keeps faint marks outside the crop from being painted into the margin.
    cairo_rectangle(cr, 0, 0, cw, ch);
    cairo_clip(cr);
    cairo_set_source_surface(cr, source.s, -x0, -y0);
    // The filter belongs to the source pattern, so it has to be set after the source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(canvas.s);

    const int cstride = cairo_image_surface_get_stride(canvas.s) / 4;
    const std::uint32_t* cp = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(canvas.s));
    result.darkness.resize(static_cast<std::size_t>(kPictureWidth) * kPictureHeight);
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x)
            result.darkness[y * kPictureWidth + x] = darknessOf(cp[y * cstride + x]);
    }
    result.ok = true;
    return result;
}

}  // namespace content
