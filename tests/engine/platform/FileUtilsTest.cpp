// File utilities: name resolution order, whole-file reads, atomic writes that never lose the old
// file, and directory creation.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/EngineSandbox.h"
#include "tests/support/TempDir.h"

namespace {

using engine::FileUtils;

// Entries come back sorted because directory_iterator gives them in no fixed order, and the tests
// compare the result with a literal list. Only the top level is listed, folders included, so a
// stray temporary file beside a target shows up as one name too many.
std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// rfind with position 0 can match only at the very start of the line, so the comparison is a
// prefix test that adds 0 or 1. The total covers everything still captured, so a test that wants a
// count for each case must clear the capture first.
int fileLogLines() {
    int count = 0;
    for (const std::string& line : engine::capturedLogLines()) count += line.rfind("FILE: ", 0) == 0;
    return count;
}

// Each test gets a fresh engine, with its own roots and no search paths.
class FileUtilsTest : public ::testing::Test {
protected:
    // Capture is switched on before the roots are set, so a "FILE: " line caused by setting them
    // would count in the totals the tests expect.
    void SetUp() override {
        engine::setLogToStderr(false);
        engine::setLogCapture(true);
        files.setAssetsRoot(tmp.file("assets"));
        files.setWritablePath(tmp.file("writable"));
    }
    // The log switches are global to the process rather than part of the fixture, so they are set
    // back here for whatever test runs next.
    void TearDown() override {
        engine::setLogCapture(false);
        engine::setLogToStderr(true);
    }
    // Bytes go to disk through the test helper and not through FileUtils, so a fault in the write
    // path under test can't spoil the setup of the read tests. Missing parent folders are made on
    // the way.
    void put(const std::string& relative, const std::string& bytes) {
        std::filesystem::path path = tmp.file(relative);
        std::filesystem::create_directories(path.parent_path());
        qztest::writeRaw(path.string(), bytes);
    }

    qztest::TempDir tmp;
    qztest::EngineSandbox sandbox_;  // made before `files`, gone before its folders
    // Members are initialised in the order they are declared, so this reference is bound only
    // after the sandbox exists. Moving it above sandbox_ would bind it too early.
    FileUtils& files = FileUtils::instance();
};

// The name both.txt lies in all three places and must come from first/, the earliest entry.
// onlyupdate.txt is passed over in first/ and found in update/, while onlyassets.txt is in neither
// and falls through to the assets root.
TEST_F(FileUtilsTest, ResolvesThroughSearchPathsInOrderThenAssetsRoot) {
    // Each copy holds the name of the place it lies in, so a read shows which one was chosen.
    put("assets/first/both.txt", "first");
    put("update/both.txt", "update");
    put("assets/both.txt", "assets");
    put("update/onlyupdate.txt", "update");
    put("assets/onlyassets.txt", "assets");
    put("assets/sub/dir/file.txt", "assets");
    // A relative entry hangs off the assets root; an absolute one is taken as it is.
    files.setSearchPaths({"first", tmp.file("update")});

    // The root and both search paths were given without a final slash and are reported with one.
    // The relative entry is still reported as relative, "first/", not joined to the assets root.
    EXPECT_EQ(files.assetsRoot(), tmp.file("assets/"));
    EXPECT_EQ(files.searchPaths(), (std::vector<std::string>{"first/", tmp.file("update/")}));

    // An empty path means that the name resolves to nothing. The loop derives the expected
    // isFileExist result from it, so a new case needs no separate flag.
    struct Case {
        const char* name;
        std::string path;
        const char* content;
    };
    const std::vector<Case> cases = {
        {"both.txt", tmp.file("assets/first/both.txt"), "first"},
        {"onlyupdate.txt", tmp.file("update/onlyupdate.txt"), "update"},
        {"onlyassets.txt", tmp.file("assets/onlyassets.txt"), "assets"},
        {"sub/dir/file.txt", tmp.file("assets/sub/dir/file.txt"), "assets"},
        {"missing.txt", "", ""},
        {"", "", ""},
    };
    // The three calls must agree for each name. For missing.txt and for the empty name, that means
    // an empty path, no file and an empty string.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files.fullPathForFilename(c.name), c.path);
        EXPECT_EQ(files.isFileExist(c.name), !c.path.empty());
        EXPECT_EQ(files.getStringFromFile(c.name), c.content);
    }

    // A search path added in front wins over the earlier ones.
    files.addSearchPath(tmp.file("update"), true);
    // The same name read "first" in the loop above, so the change of result comes from the new
    // front entry alone.
    EXPECT_EQ(files.getStringFromFile("both.txt"), "update");

    // A directory is neither a file nor a match for a file name.
    EXPECT_TRUE(files.isDirectoryExist("sub/dir"));
    EXPECT_FALSE(files.isFileExist("sub/dir"));
    EXPECT_FALSE(files.isDirectoryExist("onlyassets.txt"));
}

// The copy in assets/elsewhere is a decoy that shares its base name with the absolute path. If
// lookup cut an absolute name down to a.txt and searched for that, the read would return "shadow".
TEST_F(FileUtilsTest, AbsoluteNamesAreUsedUnchanged) {
    put("assets/elsewhere/a.txt", "shadow");
    put("outside/a.txt", "outside");
    files.setSearchPaths({"elsewhere"});
    const std::string absolute = tmp.file("outside/a.txt");

    EXPECT_EQ(files.fullPathForFilename(absolute), absolute);
    EXPECT_EQ(files.getStringFromFile(absolute), "outside");
    // An absolute name comes back unchanged even when nothing is there, whereas a missing relative
    // name gives an empty string. A non-empty result is therefore no proof that the file exists;
    // isFileExist is needed for that.
    EXPECT_EQ(files.fullPathForFilename(tmp.file("outside/none.txt")), tmp.file("outside/none.txt"));
    EXPECT_FALSE(files.isFileExist(tmp.file("outside/none.txt")));
    EXPECT_TRUE(files.isDirectoryExist(tmp.file("outside")));
}

TEST_F(FileUtilsTest, ReadsBytesExactlyAndLogsWhatItCannotRead) {
    // The length is passed because the literal holds a NUL as its fifth byte. Built from the
    // pointer alone, the string would end after four bytes and the test would miss the part that
    // text handling could damage.
    const std::string bytes("\x89PNG\0\r\n\x1a\xff", 9);
    put("assets/image.bin", bytes);
    std::vector<unsigned char> data = files.getDataFromFile("image.bin");
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
    EXPECT_EQ(files.getStringFromFile("image.bin"), bytes);
    EXPECT_EQ(fileLogLines(), 0);

    // A missing file and a directory both read as empty, with one log line each, which makes the
    // two lines counted below. The successful reads before them added none.
    EXPECT_TRUE(files.getDataFromFile("nothing.bin").empty());
    EXPECT_TRUE(files.getStringFromFile(tmp.file("assets")).empty());  // a directory
    EXPECT_EQ(fileLogLines(), 2);
}

TEST_F(FileUtilsTest, OnlyRegularFilesWithinTheLimitAreRead) {
    put("writable/fine.json", "{}");
    put("writable/big.json", std::string(2000, 'x'));
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here. A reader
    // that opened it that way would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(tmp.file("writable/fifo.json").c_str(), 0600), 0);
    // The device behind this link never reaches an end of file, so a reader that went on until the
    // end would not return.
    std::filesystem::create_symlink("/dev/zero", tmp.file("writable/zero.json"));
    std::filesystem::create_symlink("/dev/urandom", tmp.file("writable/random.png"));
    std::filesystem::create_symlink(tmp.file("writable/fine.json"), tmp.file("writable/link.json"));
    // A null `says` stands for a silent success. Otherwise it is a part of the single log line
    // that must explain the refusal, so a file refused for the wrong reason fails too.
    struct Case {
        const char* name;
        bool read;
        const char* says;
    } cases[] = {
        {"fine.json", true, nullptr},
        {"link.json", true, nullptr},  // a link to a regular file is that file
        {"fifo.json", false, "not a regular file"},
        {"zero.json", false, "not a regular file"},
        {"random.png", false, "not a regular file"},
        {"big.json", false, "more than 1000 bytes"},
    };
    for (const Case& c : cases) {
        engine::clearCapturedLog();
        std::string text;
        EXPECT_EQ(files.readFileAt(tmp.file("writable/") + c.name, text, 1000), c.read) << c.name;
        // Emptiness can stand for failure only because both readable names lead to the non-empty
        // content "{}". An empty regular file added to the table would break this check.
        EXPECT_EQ(text.empty(), !c.read) << c.name;
        std::vector<std::string> lines = engine::capturedLogLines();
        EXPECT_EQ(lines.size(), c.says ? 1u : 0u) << c.name;
        if (c.says && !lines.empty()) {
            EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
        }
    }
    // These two calls pass no limit of their own, and they must turn away devices and FIFOs just
    // as readFileAt does.
    EXPECT_TRUE(files.getDataFromFile(tmp.file("writable/zero.json")).empty());
    EXPECT_TRUE(files.getStringFromFile(tmp.file("writable/fifo.json")).empty());
}

TEST_F(FileUtilsTest, TemporaryFilesOfKilledWritesAreRemoved) {
    // A process id no process has: the highest the kernel would hand out, plus one.
    const std::string gone = std::to_string(4194304 + 1);
    const std::string mine = std::to_string(::getpid());
    // Just the first two names qualify: .tmp, a process id that is not running, a dash and a
    // number. The others stay because their process is this one, the dash part is absent, or what
    // follows the dash is not a number, and savedraw2.png has no such suffix at all.
    const std::vector<std::string> names = {"settings.json.tmp" + gone + "-3",
                                            "savedraw2.png.tmp" + gone + "-0",
                                            "savedraw3.png.tmp" + mine + "-1",
                                            "notes.tmp" + gone,
                                            "plain.tmp12-x",
                                            "savedraw2.png"};
    for (const std::string& name : names) put("writable/" + name, "bytes");
    // This folder has a name that fits the pattern in full, so only its being a directory keeps
    // it.
    std::filesystem::create_directory(tmp.file("writable/folder.tmp" + gone + "-1"));
    // Seven entries exist at this point and two are removed, which leaves the five listed below.
    EXPECT_EQ(files.removeLeftoverTemporaryFiles(tmp.file("writable")), 2);
    EXPECT_EQ(namesIn(tmp.file("writable")),
              (std::vector<std::string>{"folder.tmp" + gone + "-1", "notes.tmp" + gone, "plain.tmp12-x",
                                        "savedraw2.png", "savedraw3.png.tmp" + mine + "-1"}));
}

TEST_F(FileUtilsTest, WritesReplaceTheFileAndLeaveNoTemporaryFiles) {
    const std::string target = files.writablePath() + "save.json";
    ASSERT_TRUE(files.writeStringToFile("first version", target));
    // The second text is shorter than the first, so writing over the old bytes without cutting the
    // file would leave a tail of "first version" behind.
    ASSERT_TRUE(files.writeStringToFile("second", target));
    EXPECT_EQ(qztest::readRaw(target), "second");

    const unsigned char pixels[] = {0, 255, 0, 128};
    ASSERT_TRUE(files.writeDataToFile(pixels, sizeof pixels, files.writablePath() + "pixels.raw"));
    // The expected bytes begin with a NUL, so the length of 4 has to be given; without it the
    // string would be empty.
    EXPECT_EQ(qztest::readRaw(files.writablePath() + "pixels.raw"), std::string("\0\xff\0\x80", 4));
    // A null pointer is accepted together with size 0 and gives an existing, empty file.
    ASSERT_TRUE(files.writeDataToFile(nullptr, 0, files.writablePath() + "empty"));
    EXPECT_EQ(qztest::readRaw(files.writablePath() + "empty"), "");

    EXPECT_EQ(namesIn(files.writablePath()), (std::vector<std::string>{"empty", "pixels.raw", "save.json"}));
}

TEST_F(FileUtilsTest, FailedWritesKeepTheOldFileAndCleanUp) {
    const std::string dir = files.writablePath();
    put("writable/old.txt", "old content");
    put("writable/plainfile", "x");
    // The folder has content, so the check after the loop can tell whether a failed rename harmed
    // what was already there.
    std::filesystem::create_directories(dir + "busy/inner");

    struct Case {
        const char* what;
        std::string path;
    };
    // writablePath ends in "/", so `dir` on its own is a path with an empty file name, which the
    // last case uses.
    const std::vector<Case> cases = {
        {"parent directory missing", dir + "missing/sub/new.txt"},
        {"parent is a regular file", dir + "plainfile/new.txt"},
        // The temporary file is made here and the rename fails: it must be removed again.
        {"target is a directory", dir + "busy"},
        {"no file name", dir},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::clearCapturedLog();
        EXPECT_FALSE(files.writeStringToFile("new content", c.path));
        EXPECT_EQ(fileLogLines(), 1);
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir + "busy/inner"));
    EXPECT_EQ(qztest::readRaw(dir + "old.txt"), "old content");
    EXPECT_EQ(qztest::readRaw(dir + "plainfile"), "x");
    // The list also shows that no "missing" folder appeared: a write doesn't create the parents of
    // its target.
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"busy", "old.txt", "plainfile"}));
}

// A write that runs out of room part-way (what a full disk does) fails after the temporary file
// exists. The file size limit produces exactly that, and it holds for root too.
TEST_F(FileUtilsTest, WriteThatRunsOutOfRoomKeepsTheOldFile) {
    const std::string target = files.writablePath() + "drawing.png";
    put("writable/drawing.png", "the previous drawing");

    // The limit applies to the whole process, so the old value is saved here and put back straight
    // after the one write under test.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered. An unprivileged process may raise it again up to the hard
    // limit, so the restore below works without root.
    small.rlim_cur = 1024;
    // Ignoring the signal matters because its default action ends the process.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The text is 65536 bytes against a limit of 1024, so the write can start but not finish. The
    // result is kept in a variable and checked only once the limit is back, so that reporting a
    // failure isn't subject to it.
    bool written = files.writeStringToFile(std::string(64 * 1024, 'p'), target);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(fileLogLines(), 1);
    EXPECT_EQ(qztest::readRaw(target), "the previous drawing");
    EXPECT_EQ(namesIn(files.writablePath()), std::vector<std::string>{"drawing.png"});
}

TEST_F(FileUtilsTest, WriteIntoReadOnlyDirectoryFails) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only directories; the other failure tests cover this";
    const std::string dir = tmp.file("readonly/");
    put("readonly/kept.txt", "kept");
    // Without write permission a directory can still be listed and entered, but no entry can be
    // created or renamed in it. The mode of kept.txt is not touched, so this tests the replacing
    // of a file through its folder, not writing into the file itself.
    std::filesystem::permissions(dir,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_FALSE(files.writeStringToFile("new", dir + "kept.txt"));
    // Deleting a file needs write permission on its folder, so the permission is given back for
    // the cleanup.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    EXPECT_EQ(qztest::readRaw(dir + "kept.txt"), "kept");
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"kept.txt"});
}

TEST_F(FileUtilsTest, CreatesDirectoriesWithTheirParents) {
    const std::string base = files.writablePath();
    // A final slash here and a doubled one in the next path are both accepted, and missing parents
    // are made along the way.
    EXPECT_TRUE(files.createDirectory(base + "update/data/"));
    EXPECT_TRUE(std::filesystem::is_directory(base + "update/data"));
    EXPECT_TRUE(files.createDirectory(base + "update//data/deeper"));
    EXPECT_TRUE(std::filesystem::is_directory(base + "update/data/deeper"));
    EXPECT_TRUE(files.createDirectory(base + "update"));  // already there

    put("writable/afile", "x");
    // A regular file blocks the path both as the last part and as a parent. Each failure logs one
    // line, and the total of 2 shows that the successful calls before logged nothing.
    EXPECT_FALSE(files.createDirectory(base + "afile"));
    EXPECT_FALSE(files.createDirectory(base + "afile/below"));
    EXPECT_EQ(fileLogLines(), 2);

    // The writable path is created on demand and always ends in "/".
    files.setWritablePath(tmp.file("fresh/app"));
    EXPECT_EQ(files.writablePath(), tmp.file("fresh/app/"));
    EXPECT_TRUE(std::filesystem::is_directory(tmp.file("fresh/app")));
}

TEST_F(FileUtilsTest, RemovesAndRenamesFiles) {
    const std::string dir = files.writablePath();
    put("writable/a.txt", "a");
    EXPECT_TRUE(files.renameFile(dir + "a.txt", dir + "b.txt"));
    EXPECT_EQ(qztest::readRaw(dir + "b.txt"), "a");
    EXPECT_FALSE(files.isFileExist(dir + "a.txt"));
    // The file has already moved to b.txt, so this rename has no source. It is the source of the
    // one log line counted at the end.
    EXPECT_FALSE(files.renameFile(dir + "a.txt", dir + "c.txt"));

    EXPECT_TRUE(files.removeFile(dir + "b.txt"));
    EXPECT_FALSE(files.isFileExist(dir + "b.txt"));
    EXPECT_FALSE(files.removeFile(dir + "b.txt"));
    EXPECT_EQ(fileLogLines(), 1);  // only the failed rename; a missing file to remove is not an error
}

}  // namespace
