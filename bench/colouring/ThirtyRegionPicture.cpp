/*
 * Computes a picture of overlapping discs once, in the constructor, and offers it as a bitmap and
 * as files. One set of disc arithmetic serves every use: the constructor rasterises through
 * regionAt(), and write() places the pieces with the same centre() that regionAt() tests against.
 * The outline file is taken from the finished bitmap, so it needs no geometry of its own. Points
 * have y up from the canvas centre, while the bitmaps store rows from the top; pixelCentre()
 * converts between the two.
 */
#include "ThirtyRegionPicture.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/render/PngCodec.h"

namespace colouringbench {
namespace {

constexpr int kColumns = 6;
constexpr float kPitchX = 110, kPitchY = 120;
// These centre the grid on the origin: x runs from -275 to -275 + 5 * 110 = 275, y from 240 to 240
// - 4 * 120 = -240. With the radius added, the discs reach 349 and 314, inside the canvas halves
// of 360 and 340.
constexpr float kLeftX = -275, kTopY = 240;
constexpr int kFrame = 150;      // a region's square, in pixels
constexpr float kRadius = 74;    // of its disc
constexpr int kPageGap = 2;      // between frames on the sheet's page
// Both sides of a border are inked, so a straight line comes out 4 pixels wide: for a border
// between columns 10 and 11, columns 9 to 12.
constexpr int kInkReach = 2;     // an edge pixel inks its neighbours this far

// 0 gives the bare name used for the outline and the shared files; name(7) is "frame10_7".
std::string name(int k) { return "frame" + std::to_string(kPicture) + (k ? "_" + std::to_string(k) : ""); }

bool inDisc(engine::Vec2 point, engine::Vec2 centre) {
    const float dx = point.x - centre.x, dy = point.y - centre.y;
    return dx * dx + dy * dy <= kRadius * kRadius;
}

// The centre of canvas pixel (column, row) relative to the canvas centre, y up.
engine::Vec2 pixelCentre(int column, int row) {
    // The half steps sample the middle of a pixel: column 0, row 0 gives (-359.5, 339.5).
    return {column + 0.5f - kCanvasWidth / 2.0f, kCanvasHeight / 2.0f - (row + 0.5f)};
}

bool writePng(const std::string& path, const std::vector<std::uint32_t>& pixels, int width, int height) {
    std::vector<unsigned char> png;
    // The pixels go out as bytes in memory order. Both colours have equal red, green and blue
    // bytes, so swapping red and blue would not show.
    return engine::encodePng(reinterpret_cast<const std::uint8_t*>(pixels.data()), width, height, png) &&
           engine::FileUtils::instance().writeDataToFile(png.data(), png.size(), path);
}

}  // namespace

ThirtyRegionPicture::ThirtyRegionPicture() : bitmap_(static_cast<std::size_t>(kCanvasWidth) * kCanvasHeight, 0) {
    // Region ids are worked out first, so the edge search below looks up neighbours instead of
    // scanning the discs again for each one.
    std::vector<int> ids(bitmap_.size());
    for (int row = 0; row < kCanvasHeight; ++row) {
        for (int column = 0; column < kCanvasWidth; ++column)
            ids[static_cast<std::size_t>(row) * kCanvasWidth + column] = regionAt(pixelCentre(column, row));
    }
    auto idAt = [&](int column, int row) {
        // Outside the canvas counts as no region, which also keeps the edge search within the
        // array.
        if (column < 0 || row < 0 || column >= kCanvasWidth || row >= kCanvasHeight) return 0;
        return ids[static_cast<std::size_t>(row) * kCanvasWidth + column];
    };
    for (int row = 0; row < kCanvasHeight; ++row) {
        for (int column = 0; column < kCanvasWidth; ++column) {
            const int id = idAt(column, row);
            bool edge = false;
            for (int dy = -kInkReach; dy <= kInkReach && !edge; ++dy) {
                for (int dx = -kInkReach; dx <= kInkReach && !edge; ++dx) edge = idAt(column + dx, row + dy) != id;
            }
            std::uint32_t& pixel = bitmap_[static_cast<std::size_t>(row) * kCanvasWidth + column];
            // Ink is decided before the region, so background pixels close to a disc are inked
            // too. Pixels that are neither keep their initial 0, transparent.
            if (edge) {
                pixel = kInk;
            } else if (id) {
                pixel = kWhite;
            }
        }
    }
}

engine::Vec2 ThirtyRegionPicture::centre(int k) const {
    // Region 8 has index 7, so column 1 and row 1: (-275 + 110, 240 - 120) = (-165, 120). k must
    // be in 1 to kRegions; it is not checked.
    const int index = k - 1;
    return {kLeftX + kPitchX * (index % kColumns), kTopY - kPitchY * (index / kColumns)};
}

int ThirtyRegionPicture::regionAt(engine::Vec2 point) const {
    // Searching from the top of the stack makes the first hit the visible one: (-220, 200) lies in
    // discs 1 and 2, and 2 is returned.
    for (int k = kRegions; k >= 1; --k) {
        if (inDisc(point, centre(k))) return k;
    }
    return 0;
}

bool ThirtyRegionPicture::write(const std::string& folder) const {
    // The folder is joined as it stands, so it must end in a slash.
    const std::string dir = folder + "gaming/";
    std::filesystem::create_directories(dir);

    // The outline: the ink alone.
    std::vector<std::uint32_t> outline(bitmap_.size(), 0);
    for (std::size_t p = 0; p < bitmap_.size(); ++p) outline[p] = bitmap_[p] == kInk ? kInk : 0;
    if (!writePng(dir + name(0) + ".png", outline, kCanvasWidth, kCanvasHeight)) return false;

    // The sheet: every region's white disc in its square, on one page.
    const int cell = kFrame + kPageGap;
    // The row count is exact only while kRegions is a multiple of kColumns. Here 6 and 5 cells of
    // 152 make a page of 912 x 760.
    const int pageWidth = kColumns * cell, pageHeight = (kRegions / kColumns) * cell;
    std::vector<std::uint32_t> page(static_cast<std::size_t>(pageWidth) * pageHeight, 0);
    std::string frames;
    for (int k = 1; k <= kRegions; ++k) {
        const int left = ((k - 1) % kColumns) * cell, top = ((k - 1) / kColumns) * cell;
        for (int j = 0; j < kFrame; ++j) {
            for (int i = 0; i < kFrame; ++i) {
                const engine::Vec2 local{i + 0.5f - kFrame / 2.0f, kFrame / 2.0f - (j + 0.5f)};
                if (inDisc(local, {0, 0})) page[static_cast<std::size_t>(top + j) * pageWidth + left + i] = kWhite;
            }
        }
        const std::string size = std::to_string(kFrame) + "," + std::to_string(kFrame);
        // The frame rectangle is in page pixels from the top left. Frames are stored untrimmed and
        // upright, hence the zero offset and a source size equal to the frame.
        frames += "<key>" + name(k) + ".png</key>\n<dict>\n<key>frame</key><string>{{" + std::to_string(left) + "," +
                  std::to_string(top) + "},{" + size + "}}</string>\n<key>offset</key><string>{0,0}</string>\n"
                  "<key>rotated</key><false/>\n<key>sourceColorRect</key><string>{{0,0},{" + size +
                  "}}</string>\n<key>sourceSize</key><string>{" + size + "}</string>\n</dict>\n";
    }
    if (!writePng(dir + name(0) + "_list.png", page, pageWidth, pageHeight)) return false;
    const std::string plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n" +
        frames + "</dict>\n<key>metadata</key>\n<dict>\n<key>format</key><integer>2</integer>\n<key>size</key><string>{" +
        std::to_string(pageWidth) + "," + std::to_string(pageHeight) + "}</string>\n<key>textureFileName</key><string>" +
        name(0) + "_list.png</string>\n</dict>\n</dict>\n</plist>\n";
    engine::FileUtils& files = engine::FileUtils::instance();
    if (!files.writeStringToFile(plist, dir + name(0) + "_list.plist")) return false;

    // The configuration: the regions in stacking order, then the outline.
    std::string skin;
    // The extra turn, k = 31, appends the outline under name(0) with the canvas's size.
    for (int k = 1; k <= kRegions + 1; ++k) {
        const bool isOutline = k > kRegions;
        const std::string piece = name(isOutline ? 0 : k);
        const engine::Vec2 at = isOutline ? engine::Vec2{} : centre(k);
        const int width = isOutline ? kCanvasWidth : kFrame, height = isOutline ? kCanvasHeight : kFrame;
        skin += std::string(k > 1 ? "," : "") + "\"" + piece + "\":{\"" + piece + "\":{\"x\":" + std::to_string(at.x) +
                ",\"y\":" + std::to_string(at.y) + ",\"width\":" + std::to_string(width) +
                ",\"height\":" + std::to_string(height) + "}}";
    }
    return files.writeStringToFile("{\"skins\":{\"default\":{" + skin + "}}}", dir + name(0) + ".json");
}

}  // namespace colouringbench
