// The "spine" + n keys come back from the saved pages on disk when the settings lost them, and
// only from pages that are saved drawings.
#include <string>
#include <vector>

#include "ToolkitFixture.h"
#include "game/core/SavedDrawingKeys.h"
#include "engine/render/PngCodec.h"

namespace {

std::string pngOf(std::uint8_t shade) {
    std::vector<std::uint8_t> rgba(4 * 4 * 4, shade);
    std::vector<unsigned char> png;
    EXPECT_TRUE(engine::encodePng(rgba.data(), 4, 4, png));
    return std::string(png.begin(), png.end());
}

class SavedDrawingKeysTest : public toolkit::ToolkitTest {
protected:
    // Picture n as opening it leaves the writable directory: its three files, with `page`.
    void working(int n, const std::string& page) {
        const std::string name = "writable/spine" + std::to_string(n);
        put(name + ".json", "{}");
        put(name + ".atlas", "atlas");
        put(name + ".png", page);
        put("assets/boss/spine" + std::to_string(n) + ".png", pngOf(10));
    }
};

TEST_F(SavedDrawingKeysTest, OnlySavedPagesWithoutAKeyGetItBack) {
    working(3, pngOf(200));                // drawn and saved: the key was lost
    working(4, pngOf(10));                 // opened, never finished: the shipped page
    working(5, pngOf(200).substr(0, 40));  // a page cut off
    working(6, pngOf(200));                // saved, but the key says it was deleted
    settings.setBool("spine6", false);
    working(7, pngOf(200));
    std::remove(tmp.file("writable/spine7.atlas").c_str());  // incomplete working files
    put("writable/spine08.png", pngOf(200));                 // not a name the game writes

    EXPECT_EQ(rebuildSavedDrawingKeys(), 1);
    EXPECT_TRUE(settings.getBool("spine3", false));
    EXPECT_TRUE(logged("SETTINGS: spine3 was lost; its saved drawing is on disk, so it is set again"));
    for (const char* untouched : {"spine4", "spine5", "spine7", "spine8"})
        EXPECT_FALSE(settings.has(untouched)) << untouched;
    EXPECT_FALSE(settings.getBool("spine6", true));
    EXPECT_EQ(rebuildSavedDrawingKeys(), 0) << "a key that exists is never changed";
}

}  // namespace
