/*
 * Adds a line drawing to the game's colouring catalogue as a new picture, or refuses with a
 * message saying why. The drawing becomes a darkness map, the region finder splits it into areas,
 * and the outline and region shapes are cut from that result before files are written. Refusals
 * over the name, the drawing or an unreadable catalogue come before the first write. From then on
 * a failure is kept in a string, so the cairo surfaces are released and the written picture files
 * removed before the refusal is returned.
 */
#include "content/import/ColouringImport.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <set>
#include <vector>

#include "content/colouring/ColouringPicture.h"
#include "content/common/Pack.h"
#include "game/core/JsonConfig.h"
#include "game/core/QzGlobal.h"
#include "content/import/LineDrawing.h"
#include "content/import/RegionFinder.h"

namespace content {
namespace {

// Paper noise lighter than this is not ink in the outline.
constexpr int kFaintest = 32;
constexpr std::size_t kMaxNameBytes = 80;

// The picture's tag: lower-case letters, digits and "_", from its name.
std::string tagFor(const std::string& name) {
    std::string tag = "my_";
    for (unsigned char c : name) {
        // Bytes from 128 up count as separators in any locale. "Tom's Cat!" gives "my_tom_s_cat_",
        // and the trailing "_" is dropped after the loop.
        if (std::isalnum(c) && c < 128)
            tag += static_cast<char>(std::tolower(c));
        else if (tag.back() != '_')
            tag += '_';
        if (tag.size() >= 32) break;
    }
    while (tag.size() > 3 && tag.back() == '_') tag.pop_back();
    return tag.size() > 3 ? tag : "my_picture";
}

// The outline in the ink colour, with the strength of the line as alpha. The caller destroys the
// surface.
cairo_surface_t* outlineOf(const std::vector<std::uint8_t>& darkness, const RegionMap& map) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, map.width, map.height);
    cairo_surface_flush(s);
    std::uint32_t* px = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
    const int stride = cairo_image_surface_get_stride(s) / 4;
    const Rgb ink = kInk;
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) {
            const std::size_t k = static_cast<std::size_t>(y) * map.width + x;
            // Darkness under kFaintest counts as none, and the stronger of that and the map's ink
            // wins: darkness 20 with ink 0 gives 0, darkness 90 with ink 255 gives 255.
            const int a = std::max<int>(darkness[k] >= kFaintest ? darkness[k] : 0, map.ink[k]);
            // ARGB32 holds premultiplied colour: a channel of 0.5 at alpha 128 is stored as 64.
            auto pre = [a](double c) { return static_cast<std::uint32_t>(c * 255 * a / 255 + 0.5); };
            px[y * stride + x] =
                static_cast<std::uint32_t>(a) << 24 | pre(ink.r) << 16 | pre(ink.g) << 8 | pre(ink.b);
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

// Each region's white shape, cut to its box, in region order.
std::vector<CutRegion> cutRegions(const RegionMap& map) {
    struct Box {
        int x0, y0, x1, y1;
    };
    // Boxes start inside out so a region's first pixel sets all four sides. Each number below
    // map.count must own a pixel, or its box keeps a negative size.
    std::vector<Box> boxes(map.count, Box{map.width, map.height, -1, -1});
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) {
            const int r = map.owner[static_cast<std::size_t>(y) * map.width + x];
            if (r < 0) continue;
            Box& b = boxes[r];
            b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y), b.x1 = std::max(b.x1, x),
            b.y1 = std::max(b.y1, y);
        }
    }
    std::vector<CutRegion> regions;
    for (int r = 0; r < map.count; ++r) {
        const Box& b = boxes[r];
        // Corners are inclusive: x from 10 to 14 makes a surface 5 wide.
        CutRegion cut{b.x0, b.y0,
                      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, b.x1 - b.x0 + 1, b.y1 - b.y0 + 1)};
        cairo_surface_flush(cut.surface);
        std::uint32_t* px = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(cut.surface));
        const int stride = cairo_image_surface_get_stride(cut.surface) / 4;
        for (int y = b.y0; y <= b.y1; ++y) {
            for (int x = b.x0; x <= b.x1; ++x)
                px[(y - b.y0) * stride + x - b.x0] =
                    map.owner[static_cast<std::size_t>(y) * map.width + x] == r ? 0xffffffffu : 0;
        }
        cairo_surface_mark_dirty(cut.surface);
        regions.push_back(cut);
    }
    return regions;
}

// `why` carries on the sentence that the file name starts, so it begins with a verb. `ok` stays
// false.
ImportResult refuse(const std::string& file, const std::string& why) {
    ImportResult result;
    result.message = file + " " + why + "; nothing was imported.";
    return result;
}

}  // namespace

ImportResult importColouring(const std::string& file, const std::string& givenName) {
    const std::string name = givenName.empty() ? std::filesystem::path(file).stem().string() : givenName;
    if (name.size() > kMaxNameBytes)
        return refuse(file,
                      "cannot be named so long a name (at most " + std::to_string(kMaxNameBytes) + " bytes)");

    // A relative name means the working directory here, not the game's file search.
    const LineDrawing drawing = readLineDrawing(std::filesystem::absolute(file).string());
    if (!drawing.ok) return refuse(file, drawing.error);
    const RegionMap map = findRegions(drawing.darkness, kPictureWidth, kPictureHeight);
    if (map.count == 0)
        return refuse(file, "has no closed shape to colour in (every area runs out to the edge)");
    if (map.count > kMaxImportedRegions)
        return refuse(file, "has " + std::to_string(map.count) + " areas to colour, more than " +
                                std::to_string(kMaxImportedRegions) +
                                " (is it a photograph or a shaded picture?)");

    QzGlobal* global = QzGlobal::getInstance();
    JsonConfig catalogue;
    catalogue.loadFile(global->getFramePath(), true);
    rapidjson::Document& doc = catalogue.document();
    if (!doc.IsObject() || !doc.HasMember("anims") || !doc["anims"].IsArray())
        return refuse(file, "could not be added: the colouring catalogue cannot be read");
    rapidjson::Value& anims = doc["anims"];
    // The number comes from the length of the list: 12 entries make this picture 13. Entries must
    // therefore stay in the list for numbers to stay unique.
    const int number = static_cast<int>(anims.Size()) + 1;
    int order = 0;
    std::set<std::string> tips;
    for (const rapidjson::Value& entry : anims.GetArray()) {
        if (entry.HasMember("order") && entry["order"].IsInt())
            order = std::max(order, entry["order"].GetInt());
        if (entry.HasMember("tip") && entry["tip"].IsString()) tips.insert(entry["tip"].GetString());
    }
    std::string tip = tagFor(name);
    // A tag already in use gets the picture number: "my_cat" becomes "my_cat_13".
    if (tips.count(tip)) tip += "_" + std::to_string(number);

    cairo_surface_t* outline = outlineOf(drawing.darkness, map);
    std::vector<CutRegion> regions = cutRegions(map);
    std::string failure;
    Pack area(global->getUpdateDir(), "");
    try {
        writeColouringFiles(area, number, outline, regions);
    } catch (const std::exception& e) {
        // Kept rather than returned at once, since the surfaces below still have to be destroyed.
        failure = "could not be written (" + std::string(e.what()) + ")";
    }
    cairo_surface_destroy(outline);
    for (const CutRegion& region : regions) cairo_surface_destroy(region.surface);

    // Made by a grown-up for the child: free from the start.
    JsonConfig unlocks;
    unlocks.loadFile(global->getUnlockPath(false), true);
    // A list that did not load as an object starts empty, so setKey has an object to write into.
    if (!unlocks.document().IsObject()) unlocks.document().SetObject();
    unlocks.setKey("fr" + std::to_string(number), 1);
    auto& alloc = doc.GetAllocator();
    rapidjson::Value entry(rapidjson::kObjectType);
    entry.AddMember("order", order + 1, alloc);
    // The allocator makes rapidjson copy the text into the document; without it the value would
    // only point at `tip`.
    entry.AddMember("tip", rapidjson::Value(tip.c_str(), alloc), alloc);
    entry.AddMember(
        "name", rapidjson::Value(name.c_str(), static_cast<rapidjson::SizeType>(name.size()), alloc), alloc);
    anims.PushBack(entry, alloc);
    std::error_code ignored;
    std::filesystem::create_directories(global->getUpdateDir() + "data/", ignored);
    // The order of the tests matters: neither list is saved after a failed picture write, and the
    // catalogue is saved only once the unlock list has been.
    if (failure.empty() && (!unlocks.saveFile(global->getUnlockPath(true), true) ||
                            !catalogue.saveFile(global->getFramePath(true), true)))
        failure = "could not be listed: the writable directory cannot be written";
    if (!failure.empty()) {  // take back the picture's files, so nothing half-made is left
        for (const std::string& written : area.files())
            std::filesystem::remove(area.root() + written, ignored);
        return refuse(file, failure);
    }

    ImportResult result;
    result.ok = true;
    result.number = number;
    result.regions = map.count;
    result.message = "Imported " + file + " as colouring picture " + std::to_string(number) + " \"" + name +
                     "\" with " + std::to_string(map.count) + (map.count == 1 ? " region." : " regions.");
    return result;
}

}  // namespace content
