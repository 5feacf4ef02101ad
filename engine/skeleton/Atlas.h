// The text atlas that goes with a skeleton: which page images exist and where each named region
// lies on its page. Both the classic layout ("xy", "size", "orig", "offset") and the compact one
// ("bounds", "offsets") are read; docs/skeleton-format.md lists exactly what is accepted.
//
// Page coordinates are pixels with y counted down from the page's top edge, so texture v = 0 is
// the page's top row (the texture convention of engine/render).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AtlasPage {
    std::string name;  // as written in the atlas
    std::string path;  // the atlas file's directory + name: the key of the page's texture
    int width = 0;
    int height = 0;
    bool premultipliedAlpha = false;  // "pma: true"
};

struct AtlasRegion {
    std::string name;
    int page = 0;  // index into Atlas::pages()
    // Top-left corner of the packed pixels on the page.
    int x = 0;
    int y = 0;
    // Size of the stored image, upright (before any turn for packing).
    int width = 0;
    int height = 0;
    // True when the image is stored turned 90 degrees clockwise: it then covers height x width
    // pixels of the page, and its top-left pixel is at the top-right of that rectangle.
    bool rotated = false;
    // Size of the image before its transparent border was stripped, and where the stored pixels
    // sit inside it (x from the left, y from the bottom).
    int originalWidth = 0;
    int originalHeight = 0;
    int offsetX = 0;
    int offsetY = 0;
    int index = -1;
    // Texture coordinates of the packed rectangle: (u, v) top-left, (u2, v2) bottom-right.
    float u = 0, v = 0, u2 = 0, v2 = 0;

    int packedWidth() const { return rotated ? height : width; }
    int packedHeight() const { return rotated ? width : height; }
};

class Atlas {
public:
    // Parses atlas text; page paths are `directory` + page name. Null, with a "SKEL:" line naming
    // `sourceName`, when the text is malformed.
    static std::shared_ptr<Atlas> parse(const std::string& text, const std::string& directory,
                                        const std::string& sourceName);
    // Reads and parses the file at `path` (a full path); also null when a page image is missing.
    static std::shared_ptr<Atlas> load(const std::string& path);

    const std::vector<AtlasPage>& pages() const { return pages_; }
    const std::vector<AtlasRegion>& regions() const { return regions_; }
    // The first region with this name; null when there is none.
    const AtlasRegion* findRegion(const std::string& name) const;

private:
    std::vector<AtlasPage> pages_;
    std::vector<AtlasRegion> regions_;
};

}  // namespace engine
