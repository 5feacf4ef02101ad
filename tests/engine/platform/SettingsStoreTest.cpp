// Settings store: values survive a restart (a new store reading the same file), the file is plain
// JSON another process can read, and a missing, corrupt or mistyped file never costs more than
// the values it held.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/BackgroundWork.h"
#include "engine/scene/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "tests/support/EngineSandbox.h"
#include "tests/support/TempDir.h"

namespace {

using engine::SettingsStore;

// Only lines that begin with "SETTINGS: " count, so lines with the "FILE: " prefix don't disturb
// the totals.
int settingsLogLines() {
    int count = 0;
    for (const std::string& line : engine::capturedLogLines()) count += line.rfind("SETTINGS: ", 0) == 0;
    return count;
}

// The stores are made inside the tests and not here, because a second store opened on the same
// path is what stands for a restart.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        engine::setLogCapture(true);
    }
    void TearDown() override {
        engine::setLogCapture(false);
        engine::setLogToStderr(true);
    }

    qztest::TempDir tmp;
    qztest::EngineSandbox sandbox_;  // a fresh engine for each test, gone before its folder
    // The initialiser uses tmp, so this member has to stay declared after it.
    const std::string path = tmp.file("settings.json");
};

TEST_F(SettingsStoreTest, ValuesSurviveARestart) {
    {
        // No flush is called in this block. Leaving the scope must be enough to bring every change
        // to disk, since the next store reads the file right afterwards.
        SettingsStore store;
        EXPECT_FALSE(store.open(path));  // the first launch finds no file
        EXPECT_TRUE(store.setBool("sound", false));
        EXPECT_TRUE(store.setBool("spine7", true));
        EXPECT_TRUE(store.setInt("musictype", 0));
        // The smallest int is written as a subtraction because 2147483648 doesn't fit in an int,
        // and the minus sign would be applied only after the literal had been given a wider type.
        EXPECT_TRUE(store.setInt("negative", -2147483647 - 1));
        EXPECT_TRUE(store.setString("name", "Zo\xc3\xab \"quoted\" \\ line\nbreak"));
        EXPECT_TRUE(store.setString("empty", ""));
        EXPECT_TRUE(store.setInt("retyped", 5));
        EXPECT_TRUE(store.setBool("retyped", true));  // a new type replaces the old value
        EXPECT_TRUE(store.setInt("gone", 1));
        EXPECT_TRUE(store.remove("gone"));
        // Removing a key that isn't there counts as success.
        EXPECT_TRUE(store.remove("never-there"));
    }
    // The first open found no file and logged that, so its line is dropped before the final count
    // of 0.
    engine::clearCapturedLog();
    SettingsStore restarted;
    EXPECT_TRUE(restarted.open(path));
    EXPECT_FALSE(restarted.getBool("sound", true));
    EXPECT_TRUE(restarted.getBool("spine7", false));
    EXPECT_EQ(restarted.getInt("musictype", 9), 0);
    EXPECT_EQ(restarted.getInt("negative", 0), -2147483647 - 1);
    EXPECT_EQ(restarted.getString("name", ""), "Zo\xc3\xab \"quoted\" \\ line\nbreak");
    EXPECT_TRUE(restarted.has("empty"));
    // A stored empty string is a value in its own right, so the default must not take its place.
    EXPECT_EQ(restarted.getString("empty", "default"), "");
    EXPECT_TRUE(restarted.getBool("retyped", false));
    // The key now holds a bool, so the int getter gives its default 3. A result of 5 would mean
    // that the old value had outlived the change of type.
    EXPECT_EQ(restarted.getInt("retyped", 3), 3);
    EXPECT_FALSE(restarted.has("gone"));
    EXPECT_TRUE(restarted.getBool("missing", true));
    EXPECT_EQ(settingsLogLines(), 0);
}

TEST_F(SettingsStoreTest, FileIsAPlainJsonObjectWithJsonTypes) {
    SettingsStore store;
    store.open(path);
    store.setBool("splash_over", true);
    store.setInt("gamescenetype", 1);
    store.setString("lang", "fr");
    ASSERT_TRUE(store.flush());

    // Read the bytes on their own, as the host process does.
    rapidjson::Document parsed;
    const std::string text = qztest::readRaw(path);
    parsed.Parse(text.c_str());
    ASSERT_FALSE(parsed.HasParseError()) << text;
    ASSERT_TRUE(parsed.IsObject());
    // Exactly the three members set above are present, so the store adds none of its own to the
    // file.
    EXPECT_EQ(parsed.MemberCount(), 3u);
    ASSERT_TRUE(parsed.HasMember("splash_over") && parsed["splash_over"].IsBool());
    EXPECT_TRUE(parsed["splash_over"].GetBool());
    ASSERT_TRUE(parsed.HasMember("gamescenetype") && parsed["gamescenetype"].IsInt());
    EXPECT_EQ(parsed["gamescenetype"].GetInt(), 1);
    ASSERT_TRUE(parsed.HasMember("lang") && parsed["lang"].IsString());
    EXPECT_STREQ(parsed["lang"].GetString(), "fr");
    // This pins the layout as well as the value: there is one space after the colon, which a
    // compact JSON writer would leave out.
    EXPECT_NE(text.find("\"splash_over\": true"), std::string::npos) << text;
}

// Changing one bool rewrites the file, so members the typed getters can't return, here a fraction
// and a nested object, have to be carried through from what was read.
TEST_F(SettingsStoreTest, MembersOfOtherTypesAreKeptAcrossWrites) {
    qztest::writeRaw(path, R"({"volume": 0.5, "host": {"id": [1, 2]}, "sound": true})");
    SettingsStore store;
    ASSERT_TRUE(store.open(path));
    store.setBool("sound", false);
    ASSERT_TRUE(store.flush());

    rapidjson::Document parsed;
    // The string is a temporary that ends with this statement. That is fine because Parse, unlike
    // ParseInsitu, copies the strings it keeps into the document.
    parsed.Parse(qztest::readRaw(path).c_str());
    ASSERT_TRUE(parsed.IsObject());
    EXPECT_DOUBLE_EQ(parsed["volume"].GetDouble(), 0.5);
    EXPECT_EQ(parsed["host"]["id"][1].GetInt(), 2);
    EXPECT_FALSE(parsed["sound"].GetBool());
}

TEST_F(SettingsStoreTest, MissingOrCorruptFileGivesEmptySettingsAndOneLogLine) {
    // Most of the broken texts still contain a readable "sound": false. If the parser kept the
    // part before the damage, has("sound") would give that away.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty file", ""},
        {"truncated object", R"({"sound": false, "spine3": tr)"},
        {"unclosed object", R"({"sound": false)"},
        {"not JSON", "sound=false\n"},
        {"array instead of object", "[false]"},
        {"bare value", "false"},
        {"garbage after the object", R"({"sound": false} x)"},
        {"invalid UTF-8", "{\"sound\": false, \"n\": \"\xff\xfe\"}"},
        {"binary", std::string("\0\x01\x02", 3)},
    };
    for (const auto& [what, content] : cases) {
        SCOPED_TRACE(what);
        qztest::writeRaw(path, content);
        // The store in the previous round left a copy behind, and open would fall back to it
        // instead of reporting the broken file.
        std::remove((path + ".bak").c_str());  // the last good copy is tested on its own
        engine::clearCapturedLog();
        SettingsStore store;
        EXPECT_FALSE(store.open(path));
        EXPECT_EQ(settingsLogLines(), 1);
        EXPECT_FALSE(store.has("sound"));
        // The default is the opposite of the false in the damaged texts, so a salvaged value would
        // show here as well.
        EXPECT_TRUE(store.getBool("sound", true));

        // The next change writes a sound file in place of the broken one.
        EXPECT_TRUE(store.setInt("musictype", 0));
        // The first store is still alive when the next one opens the file, so the flush is what
        // guarantees that the bytes are there to read.
        EXPECT_TRUE(store.flush());
        SettingsStore restarted;
        EXPECT_TRUE(restarted.open(path));
        EXPECT_EQ(restarted.getInt("musictype", 7), 0);
        EXPECT_FALSE(restarted.has("sound"));
    }

    engine::clearCapturedLog();
    SettingsStore fresh;
    EXPECT_FALSE(fresh.open(tmp.file("never-written.json")));
    // A file that never existed gives the same single line as a damaged one.
    EXPECT_EQ(settingsLogLines(), 1);
    EXPECT_FALSE(fresh.has("sound"));
}

TEST_F(SettingsStoreTest, ValueOfAnotherTypeReadsAsTheDefault) {
    qztest::writeRaw(path, R"({"sound": 1, "count": true, "name": 5, "flag": "true",
                              "big": 3000000000, "fraction": 2.5, "nothing": null, "list": [1]})");
    SettingsStore store;
    ASSERT_TRUE(store.open(path));
    EXPECT_TRUE(store.getBool("sound", true));
    // The text "true" is not converted; with a default of false, a conversion would be seen.
    EXPECT_FALSE(store.getBool("flag", false));
    EXPECT_EQ(store.getInt("count", 7), 7);
    // 3000000000 is above the int maximum of 2147483647, so it reads as the default and is not
    // wrapped. In the same way 2.5 is not cut to 2 on the next line.
    EXPECT_EQ(store.getInt("big", -1), -1);
    EXPECT_EQ(store.getInt("fraction", -1), -1);
    EXPECT_EQ(store.getInt("nothing", -1), -1);
    EXPECT_EQ(store.getString("name", "d"), "d");
    EXPECT_EQ(store.getString("list", "d"), "d");
    // has() reports whether the key is present, whatever its type, so it can be true for a key
    // that each getter answers with its default.
    EXPECT_TRUE(store.has("nothing"));
    EXPECT_EQ(settingsLogLines(), 0);
}

TEST_F(SettingsStoreTest, FailedSaveKeepsTheValueForThisRunAndTheOldFile) {
    SettingsStore unwritable;
    // The parent folder doesn't exist and a save doesn't create it, so every write of this store
    // fails.
    unwritable.open(tmp.file("no-such-dir/settings.json"));
    // The result is ignored because writing happens in the background, so this call may return
    // before the failure is known. The flush below waits for the outcome and reports it.
    unwritable.setBool("spine2", true);
    EXPECT_FALSE(unwritable.flush());
    EXPECT_FALSE(unwritable.setBool("spine2", true)) << "a store whose last write failed says so";
    EXPECT_TRUE(unwritable.getBool("spine2", false));

    // Text the host could not parse is refused before it reaches the file.
    SettingsStore store;
    store.open(path);
    ASSERT_TRUE(store.setString("name", "ok"));
    // The byte 0xFF never occurs in UTF-8, and 0xC3 in the key below opens a two-byte sequence
    // that has no second byte. Unlike a failed save, a refused value leaves the old one in memory,
    // so "ok" remains.
    EXPECT_FALSE(store.setString("name", "bad \xff"));
    EXPECT_FALSE(store.setInt("bad key \xc3", 1));
    EXPECT_EQ(store.getString("name", ""), "ok");
    ASSERT_TRUE(store.flush());
    SettingsStore restarted;
    EXPECT_TRUE(restarted.open(path));
    EXPECT_EQ(restarted.getString("name", ""), "ok");
}

TEST_F(SettingsStoreTest, SharedStoreLivesInTheWritableDirectory) {
    // The engine's own store: its first use binds it to the file.
    engine::FileUtils::instance().setWritablePath(tmp.file("app"));
    SettingsStore& shared = SettingsStore::instance();
    EXPECT_EQ(&shared, &SettingsStore::instance());
    EXPECT_EQ(shared.path(), tmp.file("app/settings.json"));
    EXPECT_TRUE(shared.setInt("gamescenetype", 1));
    ASSERT_TRUE(shared.flush());

    // A separate store proves that the value reached the file and isn't just held by the shared
    // one.
    SettingsStore reader;
    EXPECT_TRUE(reader.open(tmp.file("app/settings.json")));
    EXPECT_EQ(reader.getInt("gamescenetype", 0), 1);
}

// What a host or an older version may have left: nesting far deeper than anything the game
// writes, and lone surrogate escapes, which the parser turns into bytes that are not UTF-8.
TEST_F(SettingsStoreTest, DeepNestingAndBrokenCharactersCostOnlyTheirOwnMembers) {
    // nested(3) gives "[[[]]]", which is valid JSON however deep it goes.
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // A lone surrogate has no UTF-8 form, so each one is expected back as U+FFFD, the bytes EF BF
    // BD. The expected text with "b" after it is split into two literals because b is a hex digit
    // and would be read as part of the escape before it.
    struct Case {
        const char* what;
        std::string file;
        std::string name;  // what "name" reads back as
    } cases[] = {
        {"nested 100000 deep", R"({"spine3": true, "host": )" + nested(100000) + R"(, "name": "a"})", "a"},
        {"nested 10000 deep", R"({"spine3": true, "host": )" + nested(10000) + R"(, "name": "a"})", "a"},
        {"a lone low surrogate", R"({"spine3": true, "name": "a\udc00b"})",
         "a\xef\xbf\xbd"
         "b"},
        {"two of them", R"({"spine3": true, "name": "\udc00\udfff"})", "\xef\xbf\xbd\xef\xbf\xbd"},
        {"in a key", R"({"spine3": true, "k\udc01": 1, "name": "x"})", "x"},
        {"a proper pair stays", R"({"spine3": true, "name": "\ud83d\ude00"})", "\xf0\x9f\x98\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qztest::writeRaw(path, c.file);
        // With the copy gone, the values checked below can come only from the file just written.
        std::remove((path + ".bak").c_str());
        {
            SettingsStore store;
            ASSERT_TRUE(store.open(path));
            // In the nested cases spine3 stands before the deep member and name after it, so the
            // two checks show that reading goes on past the member that is dropped.
            EXPECT_TRUE(store.getBool("spine3", false));
            EXPECT_EQ(store.getString("name", "?"), c.name);
            EXPECT_FALSE(store.has("host"));
            // This change makes the store write the file again, and the end of the scope brings it
            // to disk for the checks that follow.
            ASSERT_TRUE(store.setBool("sound", false));
        }
        // Written back small and as UTF-8 the strict parser takes; the next start keeps it all.
        const std::string written = qztest::readRaw(path);
        // The deepest case alone is over 200000 bytes of brackets, so a size below 200 shows that
        // the dropped member isn't written back.
        EXPECT_LT(written.size(), 200u) << written;
        rapidjson::Document strict;
        // By default rapidjson doesn't check the encoding of strings. With this flag, bytes that
        // are not UTF-8 become a parse error.
        strict.Parse<rapidjson::kParseValidateEncodingFlag>(written.c_str());
        EXPECT_FALSE(strict.HasParseError()) << written;
        SettingsStore restarted;
        ASSERT_TRUE(restarted.open(path));
        EXPECT_TRUE(restarted.getBool("spine3", false));
        EXPECT_EQ(restarted.getString("name", "?"), c.name);
    }
    // Nesting within the limit is kept as it is.
    qztest::writeRaw(path, R"({"host": )" + nested(60) + "}");
    SettingsStore store;
    ASSERT_TRUE(store.open(path));
    EXPECT_TRUE(store.has("host"));
}

TEST_F(SettingsStoreTest, ADamagedFileFallsBackToItsLastGoodCopy) {
    {
        SettingsStore store;
        store.open(path);
        store.setBool("spine3", true);
        store.setBool("sound", false);
    }
    const std::string good = qztest::readRaw(path);
    // The copy holds the latest saved state, not the one before it, so falling back to it loses
    // neither of the two values.
    ASSERT_EQ(qztest::readRaw(path + ".bak"), good);
    // std::string(good) makes a copy, so the replace turns the first colon into "#" without
    // changing `good`, which is compared again after each repair.
    const std::pair<const char*, std::string> damage[] = {
        {"cut in half", good.substr(0, good.size() / 2)},
        {"one byte flipped", std::string(good).replace(good.find(':'), 1, "#")},
        {"emptied", ""},
        {"a FIFO in its place", ""},  // opened for reading, it would wait for a writer for ever
    };
    for (const auto& [what, bytes] : damage) {
        SCOPED_TRACE(what);
        qztest::writeRaw(path, bytes);
        // `what` is a const char*, so one side is made a std::string to compare the text and not
        // the pointers. The regular file must be removed first because mkfifo fails on a path that
        // exists.
        if (std::string(what) == "a FIFO in its place") {
            std::remove(path.c_str());
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        }
        engine::clearCapturedLog();
        SettingsStore store;
        EXPECT_TRUE(store.open(path));
        EXPECT_TRUE(store.getBool("spine3", false));
        EXPECT_FALSE(store.getBool("sound", true));
        EXPECT_EQ(settingsLogLines(), 1);
        // Only the last captured line is searched, so the message about the copy has to come after
        // anything else that open logs.
        EXPECT_NE(engine::capturedLogLines().back().find("using its last good copy"), std::string::npos);
        // No value was set in this round, yet the flush has to leave a whole file at `path`. The
        // next round and the read below rely on that, since reading a FIFO here would block.
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(qztest::readRaw(path), good) << "the good file is put back for the host";
    }
    // With the copy damaged too, the settings start empty, with one line.
    qztest::writeRaw(path, "{");
    qztest::writeRaw(path + ".bak", "");
    engine::clearCapturedLog();
    SettingsStore store;
    EXPECT_FALSE(store.open(path));
    EXPECT_FALSE(store.has("spine3"));
    EXPECT_EQ(settingsLogLines(), 1);
}

// Writes leave the engine thread and are coalesced: changes made while the worker is busy go out
// in one write, and nothing is lost at a clean exit.
TEST_F(SettingsStoreTest, ChangesAreWrittenInTheBackgroundTogether) {
    SettingsStore store;
    store.open(path);
    // This first value is on disk before the watch is added, so its own write is not among the
    // events counted later.
    ASSERT_TRUE(store.setInt("round", 0));
    ASSERT_TRUE(store.flush());
    const std::string before = qztest::readRaw(path);

    // Non-blocking mode lets the read loop at the end stop once the queue is empty instead of
    // waiting for another event.
    int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    // The folder is watched and not the file, because a rename puts a new file in place of the old
    // one. Each replacement arrives as one moved-to event that carries the target's name.
    ASSERT_GE(inotify_add_watch(watch, tmp.path().c_str(), IN_MOVED_TO), 0);
    std::mutex mutex;
    std::condition_variable opened;
    bool go = false;
    // This job holds the worker until `go` is set, so the saves queue up behind it. It captures
    // the mutex, the condition and the flag by reference, so it has to finish before they go out
    // of scope; the reset below waits for it.
    engine::runInBackground(
        [&] {
            std::unique_lock<std::mutex> lock(mutex);
            // The condition is checked before waiting, so the job doesn't hang if `go` was set
            // before it got this far.
            opened.wait(lock, [&] { return go; });
            return true;
        },
        nullptr);
    // True means here that the change was accepted, not that it is on disk; the check after the
    // loop finds the old bytes.
    for (int round = 1; round <= 200; ++round) ASSERT_TRUE(store.setInt("round", round));
    EXPECT_EQ(qztest::readRaw(path), before) << "the engine thread wrote the file itself";
    {
        std::lock_guard<std::mutex> lock(mutex);
        go = true;
    }
    opened.notify_all();
    engine::Director::instance().reset();  // a clean exit waits for the writes
    SettingsStore restarted;
    ASSERT_TRUE(restarted.open(path));
    EXPECT_EQ(restarted.getInt("round", -1), 200);

    int renamedOver = 0;
    // The buffer is read through inotify_event pointers, so it needs that type's alignment, which
    // a plain char array doesn't promise.
    alignas(inotify_event) char events[4096];
    for (ssize_t got; (got = ::read(watch, events, sizeof events)) > 0;) {
        // One read can return several events of different lengths. Each is a fixed header followed
        // by `len` bytes of name with padding, so the step to the next one has to add both.
        for (char* at = events; at < events + got;) {
            auto* event = reinterpret_cast<inotify_event*>(at);
            // The exact name leaves out other files renamed in the same folder. An event with
            // `len` 0 carries no name to compare.
            if (event->len && std::string(event->name) == "settings.json") ++renamedOver;
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    EXPECT_EQ(renamedOver, 1) << "200 changes made while the worker was busy";
}

}  // namespace
