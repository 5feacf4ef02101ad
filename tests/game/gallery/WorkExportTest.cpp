// Where exports go, as a desktop names its pictures folder, and the names they take.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/gallery/WorkExport.h"
#include "tests/support/TempDir.h"

namespace {

// The variable, the home folder and the text of user-dirs.dirs are all passed in as arguments, so
// the cases need no change to the process environment.
TEST(WorkExportTest, ThePicturesFolderFollowsTheDesktopsRules) {
    const std::string dirs = "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                             "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    struct Case {
        const char* what;
        // Null stands for an unset variable, here and in home.
        const char* xdg;
        const char* home;
        std::string userDirs;
        std::string expected;
    };
    // Each non-empty result ends in exactly one slash, even for the home "/home/kim/". Without a
    // home, the $HOME in dirs cannot be expanded and the result is empty.
    const Case cases[] = {
        {"the variable first", "/data/pics", "/home/kim", dirs, "/data/pics/"},
        {"then user-dirs.dirs", nullptr, "/home/kim", dirs, "/home/kim/Bilder/"},
        {"an absolute entry", nullptr, "/home/kim", "XDG_PICTURES_DIR=\"/srv/photos\"\n", "/srv/photos/"},
        {"a relative variable is ignored", "pics", "/home/kim", "", "/home/kim/Pictures/"},
        {"then ~/Pictures", nullptr, "/home/kim/", "", "/home/kim/Pictures/"},
        {"a malformed entry is ignored", nullptr, "/home/kim", "XDG_PICTURES_DIR=Bilder\n", "/home/kim/Pictures/"},
        {"no home: nothing", nullptr, nullptr, dirs, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WorkExport::picturesFolder(c.xdg, c.home, c.userDirs), c.expected) << c.what;
    }
}

TEST(WorkExportTest, ANewNameNeverMeetsAnExistingOne) {
    qztest::TempDir tmp;
    // The trailing slash matters, since the expected paths append the file name directly.
    const std::string folder = tmp.file("out/");
    std::filesystem::create_directories(folder);
    EXPECT_EQ(WorkExport::uniqueName(folder, "drawing"), folder + "drawing-1.png");
    qztest::writeRaw(folder + "drawing-1.png", "x");
    // A directory holds a name just as a file does: with 1 and 2 taken, the next is 3.
    std::filesystem::create_directories(folder + "drawing-2.png");
    EXPECT_EQ(WorkExport::uniqueName(folder, "drawing"), folder + "drawing-3.png");
    // Numbers are counted per base name, so the drawings do not push this one past 1.
    EXPECT_EQ(WorkExport::uniqueName(folder, "colouring"), folder + "colouring-1.png");
}

}  // namespace
