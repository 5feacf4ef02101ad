// File copies into the writable directory (through the file search, over an older copy, from a
// missing source, to destinations that cannot or must not be written) and free save numbers.
#include <filesystem>

#include <string>

#include "ToolkitFixture.h"
#include "game/core/QzGlobal.h"
#include "game/core/VkHelper.h"

namespace {

using namespace std::string_literals;
using VkHelperFilesTest = toolkit::ToolkitTest;

TEST_F(VkHelperFilesTest, CopyReadsThroughTheSearchAndReplacesTheDestination) {
    const std::string page = "\x89PNG\r\n\x1a\n\0\0\xff binary"s;
    put("assets/boss/spine3.png", page);
    put("assets/boss/spine3.atlas", "shipped atlas");
    put("writable/update/boss/spine3.atlas", "downloaded atlas");
    files.setSearchPaths({writable() + "update/"});
    put("writable/spine3.png", "an older and much longer working copy of the page");

    EXPECT_TRUE(VkHelper::copyFile("spine3.png", "boss/spine3.png"));
    EXPECT_TRUE(VkHelper::copyFile("spine3.atlas", "boss/spine3.atlas"));
    EXPECT_EQ(qztest::readRaw(writable() + "spine3.png"), page);
    EXPECT_EQ(qztest::readRaw(writable() + "spine3.atlas"), "downloaded atlas");

    put("assets/empty.json", "");
    EXPECT_TRUE(VkHelper::copyFile("empty.json", "empty.json"));
    EXPECT_TRUE(files.isFileExist(writable() + "empty.json"));
}

TEST_F(VkHelperFilesTest, MissingSourceLeavesTheDestinationUntouched) {
    put("writable/spine5.json", "kept");
    EXPECT_FALSE(VkHelper::copyFile("spine5.json", "boss/spine5.json"));
    EXPECT_FALSE(VkHelper::copyFile("spine6.json", "boss/spine6.json"));
    EXPECT_EQ(qztest::readRaw(writable() + "spine5.json"), "kept");
    EXPECT_FALSE(files.isFileExist(writable() + "spine6.json"));
    EXPECT_FALSE(logged("save file error."));
}

TEST_F(VkHelperFilesTest, DestinationThatCannotOrMustNotBeWrittenFails) {
    put("assets/boss/spine1.json", "{}");
    // Only names inside the writable directory are written; a missing folder cannot be opened.
    const std::string destinations[] = {
        "../escaped.json",     "update/../../escaped.json", "..", tmp.file("escaped.json"), "",
        "nofolder/spine1.json"};
    for (const std::string& destination : destinations) {
        SCOPED_TRACE(destination);
        engine::clearCapturedLog();
        EXPECT_FALSE(VkHelper::copyFile(destination, "boss/spine1.json"));
        EXPECT_TRUE(logged("save file error."));
    }
    EXPECT_FALSE(files.isFileExist(tmp.file("escaped.json")));

    // Sub-folders and names that merely contain dots are fine.
    put("writable/update/data/.keep", "");
    EXPECT_TRUE(VkHelper::copyFile("update/data/spine1..json", "boss/spine1.json"));
    EXPECT_EQ(qztest::readRaw(writable() + "update/data/spine1..json"), "{}");
}

TEST_F(VkHelperFilesTest, NewIndexIsTheFirstFreeNumberAndNeverATakenOne) {
    EXPECT_EQ(VkHelper::getNewIndex("savedraw"), 1);
    put("writable/savedraw1.png", "x");
    put("writable/savedraw2.png", "x");
    put("writable/savedraw4.png", "x");
    put("writable/savefill3.png", "x");
    EXPECT_EQ(VkHelper::getNewIndex("savedraw"), 3);
    EXPECT_EQ(VkHelper::getNewIndex("savefill"), 1);
    // Something that is not a file in the way (a directory, a dangling link) is skipped.
    std::filesystem::create_directories(writable() + "savedraw3.png");
    std::filesystem::create_symlink(writable() + "nowhere", writable() + "savedraw5.png");
    EXPECT_EQ(VkHelper::getNewIndex("savedraw"), 6);

    // Numbers run as far as the gallery lists; with all taken there is none, not a reused one.
    for (int n = 1; n < QzGlobal::kLastDrawNumber; ++n) {
        if (n != 3 && n != 5) put("writable/savedraw" + std::to_string(n) + ".png", "x");
    }
    EXPECT_EQ(VkHelper::getNewIndex("savedraw"), QzGlobal::kLastDrawNumber);
    put("writable/savedraw" + std::to_string(QzGlobal::kLastDrawNumber) + ".png", "x");
    EXPECT_EQ(VkHelper::getNewIndex("savedraw"), -1);
    // Only the writable directory counts, not the assets.
    put("assets/savefill1.png", "x");
    EXPECT_EQ(VkHelper::getNewIndex("savefill"), 1);
}

}  // namespace
