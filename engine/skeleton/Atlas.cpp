// Text atlas parser. A blank line (or the start of the file) is followed by a page name and the
// page's "key: value" lines; every later line without a colon starts a region, whose "key: value"
// lines follow it. Indentation does not matter, so the classic and the compact layout read alike.
#include "engine/skeleton/Atlas.h"

#include <cerrno>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

// Removing '\r' lets files with Windows line ends parse. A line of nothing but blanks becomes
// empty, which parse() treats as a blank line.
std::string trim(const std::string& s) {
    std::size_t begin = s.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return {};
    std::size_t end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

// Reads exactly `count` comma-separated integers.
bool parseInts(const std::string& value, int count, int* out) {
    std::size_t start = 0;
    for (int i = 0; i < count; ++i) {
        std::size_t comma = value.find(',', start);
        bool last = i == count - 1;
        // A comma must follow every item but the last. For a count of 2, "5" fails on the first
        // item and "5,6,7" on the second.
        if (last != (comma == std::string::npos)) return false;
        std::string item = trim(value.substr(start, last ? std::string::npos : comma - start));
        if (item.empty()) return false;
        char* end = nullptr;
        // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
        // otherwise reject a good number.
        errno = 0;
        long number = std::strtol(item.c_str(), &end, 10);
        // Text left after the digits fails the value. The limit of a million keeps sums such as x
        // plus width, made later in finish(), well inside an int.
        if (*end != '\0' || errno == ERANGE || number < -1000000 || number > 1000000) return false;
        out[i] = static_cast<int>(number);
        start = comma + 1;
    }
    return true;
}

// What a region block has said so far; the checks run once the whole file is read.
struct RegionSeen {
    // The line of the region's name, kept so that finish() can point to it.
    int line = 0;
    bool position = false;
    bool size = false;
    bool original = false;
};

// Fills the caller's page and region vectors in place, line by line, then checks them in finish().
// seen_ runs parallel to regions_: the two are pushed together and share their indices.
class AtlasParser {
public:
    AtlasParser(std::vector<AtlasPage>& pages, std::vector<AtlasRegion>& regions, std::string directory)
        : pages_(pages), regions_(regions), directory_(std::move(directory)) {}

    bool parse(const std::string& text) {
        // Skips a UTF-8 byte order mark, which would otherwise become part of the first page name.
        std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
        bool expectPage = true;
        // With <= the text after the last newline is handled too, even when it is empty; it then
        // counts as one more blank line.
        while (start <= text.size()) {
            std::size_t newline = text.find('\n', start);
            if (newline == std::string::npos) newline = text.size();
            ++line_;
            std::string line = trim(text.substr(start, newline - start));
            start = newline + 1;
            if (line.empty()) {
                expectPage = true;
                continue;
            }
            std::size_t colon = line.find(':');
            if (colon == std::string::npos) {
                // Only the first name after a blank line is a page. Since expectPage starts out
                // true, a page always precedes the first region, and the page index stored below
                // is never negative.
                if (expectPage) {
                    pages_.push_back(AtlasPage{line, directory_ + line, 0, 0, false});
                    expectPage = false;
                } else {
                    regions_.push_back(AtlasRegion{});
                    regions_.back().name = line;
                    regions_.back().page = static_cast<int>(pages_.size()) - 1;
                    seen_.push_back(RegionSeen{line_});
                }
                continue;
            }
            std::string key = trim(line.substr(0, colon));
            std::string value = trim(line.substr(colon + 1));
            // pageValue() writes to the last page, so there has to be one.
            if (pages_.empty()) return fail("a value comes before any page name");
            bool ok = inRegion() ? regionValue(key, value) : pageValue(key, value);
            if (!ok) return false;
        }
        return finish();
    }

    const std::string& error() const { return error_; }

private:
    bool inRegion() const {
        // When a second page begins, the last region still belongs to page 0 while the newest page
        // is 1, so values go to the page until its first region is named.
        return !regions_.empty() && regions_.back().page == static_cast<int>(pages_.size()) - 1;
    }

    bool fail(const std::string& message) {
        error_ = "line " + std::to_string(line_) + ": " + message;
        return false;
    }
    bool badValue(const std::string& key) { return fail("bad value for '" + key + "'"); }

    // Only the form of the numbers is checked here; finish() rejects a size that is missing or not
    // positive.
    bool pageValue(const std::string& key, const std::string& value) {
        AtlasPage& page = pages_.back();
        if (key == "size") {
            int size[2];
            if (!parseInts(value, 2, size)) return badValue(key);
            page.width = size[0];
            page.height = size[1];
        } else if (key == "pma") {
            if (value != "true" && value != "false") return badValue(key);
            page.premultipliedAlpha = value == "true";
        }
        // "format", "filter", "repeat" and any other page keys do not change how regions are cut.
        return true;
    }

    void setPosition(const int* n) {
        regions_.back().x = n[0];
        regions_.back().y = n[1];
        seen_.back().position = true;
    }
    void setSize(const int* n) {
        regions_.back().width = n[0];
        regions_.back().height = n[1];
        seen_.back().size = true;
    }
    // Sets no flag, because a region may leave its offset out and keep the initial one.
    void setOffset(const int* n) {
        regions_.back().offsetX = n[0];
        regions_.back().offsetY = n[1];
    }
    void setOriginal(const int* n) {
        regions_.back().originalWidth = n[0];
        regions_.back().originalHeight = n[1];
        seen_.back().original = true;
    }

    // Accepts the pairs "xy", "size", "offset", "orig" as well as the four-number forms "bounds"
    // and "offsets". Both end in the same setters, so later checks need not know which was used.
    bool regionValue(const std::string& key, const std::string& value) {
        AtlasRegion& region = regions_.back();
        int n[4];
        if (key == "xy" || key == "offset" || key == "size" || key == "orig") {
            if (!parseInts(value, 2, n)) return badValue(key);
            if (key == "xy") setPosition(n);
            if (key == "size") setSize(n);
            if (key == "offset") setOffset(n);
            if (key == "orig") setOriginal(n);
        } else if (key == "bounds") {
            if (!parseInts(value, 4, n)) return badValue(key);
            setPosition(n);
            // The second pair of the four numbers is the size.
            setSize(n + 2);
        } else if (key == "offsets") {
            if (!parseInts(value, 4, n)) return badValue(key);
            setOffset(n);
            setOriginal(n + 2);
        } else if (key == "rotate") {
            // Other angles, such as 180, are refused, since a region records only whether it is
            // rotated.
            if (value == "true" || value == "90") {
                region.rotated = true;
            } else if (value == "false" || value == "0") {
                region.rotated = false;
            } else {
                return badValue(key);
            }
        } else if (key == "index") {
            if (!parseInts(value, 1, n)) return badValue(key);
            region.index = n[0];
        }
        // "split", "pad" and other keys only matter to nine-slice drawing, which skeletons never use.
        return true;
    }

    // The checks wait until the end because the keys of a block can come in any order.
    bool finish() {
        for (const AtlasPage& page : pages_) {
            if (page.width <= 0 || page.height <= 0) {
                error_ = "page '" + page.name + "' has no valid size";
                return false;
            }
        }
        for (std::size_t i = 0; i < regions_.size(); ++i) {
            AtlasRegion& r = regions_[i];
            // Moves line_ back to the region's name, so that fail() reports that line and not the
            // end of the file.
            line_ = seen_[i].line;
            if (!seen_[i].position || !seen_[i].size) return fail("region '" + r.name + "' has no bounds");
            // Without an original size the region counts as untrimmed. The check further down then
            // lets only a zero offset through.
            if (!seen_[i].original) {
                r.originalWidth = r.width;
                r.originalHeight = r.height;
            }
            const AtlasPage& page = pages_[static_cast<std::size_t>(r.page)];
            // The place on the page is measured with the packed size, while the fit into the
            // original size below uses width and height. Keep the two apart when changing how
            // rotated regions work.
            if (r.width <= 0 || r.height <= 0 || r.x < 0 || r.y < 0 || r.x + r.packedWidth() > page.width ||
                r.y + r.packedHeight() > page.height) {
                return fail("region '" + r.name + "' does not lie on its page");
            }
            if (r.offsetX < 0 || r.offsetY < 0 || r.offsetX + r.width > r.originalWidth ||
                r.offsetY + r.height > r.originalHeight) {
                return fail("region '" + r.name + "' does not fit its original size");
            }
            // Pixels become fractions of the page: x 64 with packed width 32 on a page 256 wide
            // gives u 0.25 and u2 0.375. The first loop has already ruled out a division by zero.
            r.u = static_cast<float>(r.x) / static_cast<float>(page.width);
            r.v = static_cast<float>(r.y) / static_cast<float>(page.height);
            r.u2 = static_cast<float>(r.x + r.packedWidth()) / static_cast<float>(page.width);
            r.v2 = static_cast<float>(r.y + r.packedHeight()) / static_cast<float>(page.height);
        }
        return true;
    }

    std::vector<AtlasPage>& pages_;
    std::vector<AtlasRegion>& regions_;
    std::vector<RegionSeen> seen_;
    std::string directory_;
    std::string error_;
    int line_ = 0;
};

}  // namespace

// The parser writes straight into the new atlas, so on failure the half-filled object is dropped
// and the caller gets null. `directory` is put before page names as it is and must be empty or end
// in a slash.
std::shared_ptr<Atlas> Atlas::parse(const std::string& text, const std::string& directory,
                                    const std::string& sourceName) {
    auto atlas = std::make_shared<Atlas>();
    AtlasParser parser(atlas->pages_, atlas->regions_, directory);
    if (!parser.parse(text)) {
        logWarning("SKEL: atlas %s: %s", sourceName.c_str(), parser.error().c_str());
        return nullptr;
    }
    // Empty text passes the parser without an error, so this case needs its own test.
    if (atlas->pages_.empty()) {
        logWarning("SKEL: atlas %s: no page", sourceName.c_str());
        return nullptr;
    }
    return atlas;
}

std::shared_ptr<Atlas> Atlas::load(const std::string& path) {
    const FileUtils& files = FileUtils::instance();
    std::string text;
    if (!files.readFileAt(path, text)) {
        logWarning("SKEL: cannot read atlas '%s'", path.c_str());
        return nullptr;
    }
    // Keeps the slash: "a/b/hero.atlas" gives "a/b/", and a path without a slash gives an empty
    // directory.
    std::size_t slash = path.find_last_of('/');
    std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::shared_ptr<Atlas> atlas = parse(text, directory, path);
    if (!atlas) return nullptr;
    // Page images are looked for only here, so parse() can be used on text whose images do not
    // exist.
    for (const AtlasPage& page : atlas->pages_) {
        if (!files.isFileExist(page.path)) {
            logWarning("SKEL: atlas %s: page image '%s' not found", path.c_str(), page.path.c_str());
            return nullptr;
        }
    }
    return atlas;
}

// A linear search in file order. When several regions share a name, the first is returned,
// whatever their index. The pointer leads into regions_ and is valid only while the atlas lives.
const AtlasRegion* Atlas::findRegion(const std::string& name) const {
    for (const AtlasRegion& region : regions_) {
        if (region.name == name) return &region;
    }
    return nullptr;
}

}  // namespace engine
