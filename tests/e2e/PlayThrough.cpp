/*
 * Runs the game as a child process and turns what it leaves behind into values a test can compare.
 * A play starts the executable with its data, event and log files inside the fixture's temporary
 * directory, waits for it to finish, then parses the events and reads the log. The fixture's other
 * readers look into the same directory, so they show a run's results only after play has returned.
 * The pixel helpers work on decoded pictures, and those taking design points go through one flip
 * from y up to rows counted from the top.
 */
#include "PlayThrough.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "game/core/JsonConfig.h"
#include "engine/skeleton/Atlas.h"
#include "rapidjson/document.h"
#include "rapidjson/stringbuffer.h"
#include "rapidjson/writer.h"

#ifndef QZDRAW_BINARY
#error "QZDRAW_BINARY must name the qzdraw executable"
#endif
#ifndef QZ_E2E_SCRIPTS
#error "QZ_E2E_SCRIPTS must name the folder of the play-through scripts"
#endif
#ifndef QZ_PACK_DIR
#error "QZ_PACK_DIR must name the content pack"
#endif

namespace qztest {

// All three strings must match, so {"level", "fd_fish", "1"} doesn't count an event that ends in
// "2".
int PlayResult::count(const HostEvent& event) const {
    int n = 0;
    for (const HostEvent& e : events) n += e == event;
    return n;
}

namespace {

// FRAME<tab>A<tab>B<tab>C lines.
std::vector<HostEvent> parseEvents(const std::string& text) {
    std::vector<HostEvent> events;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        // Empty fields between tabs are kept, so positions don't shift.
        // "12<tab>level<tab>fd_fish<tab>1" gives four fields.
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            fields.push_back(line.substr(start, tab - start));
        fields.push_back(line.substr(start));
        // The frame number is dropped, so events compare equal whenever they were sent. A line
        // with any other number of fields is skipped.
        if (fields.size() == 4) events.push_back({fields[1], fields[2], fields[3]});
    }
    return events;
}

}  // namespace

PlayResult PlayThroughTest::play(const std::string& script, const std::vector<std::string>& extra,
                                 int limitSeconds) {
    std::vector<std::string> args{"--headless",       "--script", std::string(QZ_E2E_SCRIPTS) + "/" + script,
                                  "--data",           dataDir(),  "--events",
                                  tmp.file("events.txt"), "--log", tmp.file("engine.log")};
    // The CPU backend unless QZ_E2E_RENDERER names another: the same play-throughs run with gl too.
    const char* renderer = std::getenv("QZ_E2E_RENDERER");
    // A variable that is set but empty counts as unset.
    args.insert(args.end(), {"--renderer", renderer && *renderer ? renderer : "cpu"});
    args.insert(args.end(), extra.begin(), extra.end());
    const std::string output = tmp.file("qzdraw-output.txt");
    PlayResult result;
    // The event and log files are read only after this returns, when the child has had its time to
    // write them.
    result.run = finishProgram(startProgram(QZDRAW_BINARY, args, {}, output, workDir()), output, limitSeconds);
    result.events = parseEvents(readRaw(tmp.file("events.txt")));
    result.log = readRaw(tmp.file("engine.log"));
    return result;
}

engine::DecodedPng PlayThroughTest::loadPng(const std::string& path) const {
    engine::DecodedPng png;
    std::string bytes = readRaw(path);
    // The failure is recorded without ending the test, and the caller still gets a picture object
    // back.
    if (bytes.empty() ||
        !engine::decodePng(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), path, png))
        ADD_FAILURE() << "no PNG at " << path;
    return png;
}

std::string PlayThroughTest::setting(const std::string& key) const {
    rapidjson::Document doc;
    doc.Parse(readRaw(dataDir() + "settings.json").c_str());
    // A missing or unparsable file ends here too, since the document is then no object.
    if (!doc.IsObject() || !doc.HasMember(key.c_str())) return "";
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    // Written back as JSON, so true gives "true" while a string keeps its quotes.
    doc[key.c_str()].Accept(writer);
    return text.GetString();
}

std::vector<std::string> PlayThroughTest::catalogueTips(const std::string& catalogue) {
    JsonConfig doc;
    doc.loadFile(std::string(QZ_PACK_DIR) + "/" + catalogue, true);
    std::vector<std::string> tips;
    const rapidjson::Value& anims = doc.get("anims");
    if (!anims.IsArray()) return tips;
    for (const rapidjson::Value& entry : anims.GetArray()) {
        const auto tip = entry.FindMember("tip");
        // An entry without a text tip still takes a place, so picture n stays at index n - 1.
        tips.push_back(tip != entry.MemberEnd() && tip->value.IsString() ? tip->value.GetString() : "");
    }
    return tips;
}

// The caller keeps x and row inside the picture. At width 1334, pixel (5, 2) starts at byte (2 *
// 1334 + 5) * 4 = 10692.
Rgba pixelAt(const engine::DecodedPng& png, int x, int row) {
    const std::uint8_t* p = &png.rgba[(static_cast<std::size_t>(row) * png.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// In a shot 750 high, y = 0 is row 749 and y = 720 is row 29.
Rgba shotAt(const engine::DecodedPng& shot, int x, int y) { return pixelAt(shot, x, shot.height - 1 - y); }

int changedIn(const engine::DecodedPng& a, const engine::DecodedPng& b, const Box& box) {
    int changed = 0;
    for (int y = box.y0; y <= box.y1; ++y) {
        for (int x = box.x0; x <= box.x1; ++x) {
            const Rgba p = shotAt(a, x, y), q = shotAt(b, x, y);
            // Alpha is ignored. Differences of 20, 20 and 20 add up to 60 and don't count; 21, 20
            // and 20 do.
            changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60;
        }
    }
    return changed;
}

// Gives 0 when the atlas or its page can't be loaded.
int lineArtInk(const std::string& pack, int n) {
    const std::string base = pack + "boss/spine" + std::to_string(n);
    const std::shared_ptr<engine::Atlas> atlas = engine::Atlas::load(base + ".atlas");
    if (!atlas) return 0;
    std::ifstream in(base + ".png", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::DecodedPng page;
    if (!engine::decodePng(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), base, page))
        return 0;
    int ink = 0;
    for (const engine::AtlasRegion& region : atlas->regions()) {
        // rfind from position 0 can match only at the start, which makes this a prefix test.
        if (region.name.rfind("line", 0) != 0) continue;
        // A rotated region lies on its side on the page, so its sides swap: 40 wide and 100 high
        // covers 100 by 40 page pixels.
        const int w = region.rotated ? region.height : region.width,
                  h = region.rotated ? region.width : region.height;
        for (int y = region.y; y < region.y + h; ++y) {
            for (int x = region.x; x < region.x + w; ++x) ink += isInk(pixelAt(page, x, y));
        }
    }
    return ink;
}

}  // namespace qztest
