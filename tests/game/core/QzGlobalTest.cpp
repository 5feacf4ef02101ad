// QzGlobal: the one-time set-up (free-picture flags, text table, update directory and search order),
// catalogue paths that prefer the update copy, the unlock list round trip, and the save names.
#include <string>
#include <vector>

#include "ToolkitFixture.h"
#include "game/core/JavaApi.h"
#include "game/core/QzGlobal.h"
#include "engine/render/FontLookup.h"

namespace {

class QzGlobalTest : public toolkit::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // The singleton outlives every test; start each one from a process that has not set up yet.
        QzGlobal::bInit = false;
        QzGlobal::jsonAnim.document().SetNull();
        QzGlobal::jsonStrCn.document().SetNull();
        global->followId = 1;
        global->requestedLanguage.clear();
        global->languageInForce.clear();
        global->language = "en";
        global->followedOnce = false;
        JavaApi::adCallback = nullptr;
    }
    void TearDown() override {
        JavaApi::adCallback = nullptr;
        engine::setTextLanguage("");
        ToolkitTest::TearDown();
    }

    QzGlobal* global = QzGlobal::getInstance();
};

const char* const kFlags[] = {"unlockfollow1", "unlockfollow7", "unlockfollow9",
                              "unlockfill1",   "unlockfill4",   "unlockfill8"};

TEST_F(QzGlobalTest, FirstSetUpWritesFlagsMakesUpdateDirectoryAndSearchesItFirst) {
    putScrambled("assets/data/strings.json", R"({"en":{"saveok":"Saved!"}})");
    put("assets/data/frame.json", "shipped");
    ASSERT_FALSE(files.isDirectoryExist(writable() + "update/data/"));

    global->initDataOnce();

    for (const char* flag : kFlags) EXPECT_TRUE(settings.getBool(flag, false)) << flag;
    EXPECT_FALSE(settings.has("unlockfollow2"));
    EXPECT_FALSE(settings.has("unlockfill7"));
    EXPECT_STREQ(global->getString("saveok"), "Saved!");
    EXPECT_TRUE(files.isDirectoryExist(writable() + "update/data/"));
    EXPECT_EQ(files.searchPaths(), std::vector<std::string>{writable() + "update/"});

    // A downloaded file under update/ now wins over the shipped one of the same relative name.
    EXPECT_EQ(files.fullPathForFilename("data/frame.json"), tmp.file("assets/data/frame.json"));
    put("writable/update/data/frame.json", "downloaded");
    EXPECT_EQ(files.fullPathForFilename("data/frame.json"), writable() + "update/data/frame.json");

    // A second set-up does nothing: no flag is written again and the text table is not reloaded
    // (it would now come from the update copy).
    putScrambled("writable/update/data/strings.json", R"({"en":{"saveok":"Updated"}})");
    settings.remove("unlockfollow7");
    global->initDataOnce();
    EXPECT_FALSE(settings.has("unlockfollow7"));
    EXPECT_STREQ(global->getString("saveok"), "Saved!");
}

TEST_F(QzGlobalTest, TextTableComesFromTheAssetsEvenWithAnUpdateCopy) {
    putScrambled("assets/data/strings.json", R"({"en":{"update_ok":"Shipped"}})");
    putScrambled("writable/update/data/strings.json", R"({"en":{"update_ok":"Downloaded"}})");
    global->initDataOnce();
    EXPECT_STREQ(global->getString("update_ok"), "Shipped");
}

TEST_F(QzGlobalTest, TheHostsLanguageComesIntoForceAtTheNextSceneAndFallsBackToEnglish) {
    putScrambled(
        "assets/data/strings.json",
        R"({"en":{"saveok":"Saved!","fillall":"All done!"},"fr":{"saveok":"Enregistré !","fillall":"Fini !"},)"
        R"("ja":{"saveok":"ほぞんしたよ！"}})");
    bool answered = false;
    JavaApi::adCallback = [&answered](bool) { answered = true; };

    // Asked for before the first change of scene: in force at once, even before the table is read.
    JavaApi::javaCallback("language", "fr_FR.UTF-8", "");
    global->initDataOnce();
    EXPECT_STREQ(global->getString("saveok"), "Enregistré !");
    EXPECT_EQ(global->getVoice("saveok"), "voice/fr/saveok.mp3");
    EXPECT_EQ(engine::textLanguage(), "fr");
    global->followLanguage();  // a change of scene
    EXPECT_EQ(global->getLanguage(), "fr");

    // Later the scene keeps its language until the next change of scene.
    JavaApi::javaCallback("language", "ja", "");
    EXPECT_FALSE(answered) << "a language is no advertisement answer";
    EXPECT_STREQ(global->getString("saveok"), "Enregistré !");
    global->followLanguage();
    EXPECT_STREQ(global->getString("saveok"), "ほぞんしたよ！");
    EXPECT_EQ(engine::textLanguage(), "ja");
    // A text the language lacks is shown and spoken in English.
    EXPECT_STREQ(global->getString("fillall"), "All done!");
    EXPECT_EQ(global->getVoice("fillall"), "voice/en/fillall.mp3");
    EXPECT_EQ(global->getVoice("nokey"), "");

    for (const char* unknown : {"sw_KE", "", "C"}) {
        JavaApi::javaCallback("language", unknown, "");
        global->followLanguage();
        EXPECT_EQ(global->getLanguage(), "en") << unknown;
        EXPECT_STREQ(global->getString("saveok"), "Saved!") << unknown;
    }
}

TEST_F(QzGlobalTest, CataloguePathsPreferTheUpdateCopy) {
    putScrambled("assets/data/follow.json",
                 R"({"anims":[{"type":2,"order":1,"tip":"cat"},{"type":5,"order":2,"tip":"dog"}]})");
    global->initDataOnce();
    global->loadData();
    EXPECT_EQ(global->getSpineType(1), 2);
    EXPECT_EQ(global->getSpineType(2), 5);
    EXPECT_EQ(global->getCurAnimTip(), "cat");
    global->followId = 2;
    EXPECT_EQ(global->getCurAnimTip(), "dog");
    EXPECT_EQ(global->getFramePath(), "data/frame.json");

    putScrambled("writable/update/data/follow.json", R"({"anims":[{"type":4,"order":1,"tip":"owl"}]})");
    put("writable/update/data/frame.json", "{}");
    global->loadData();
    global->followId = 1;
    EXPECT_EQ(global->getSpineType(1), 4);
    EXPECT_EQ(global->getCurAnimTip(), "owl");
    EXPECT_EQ(global->getFramePath(), writable() + "update/data/frame.json");

    // A broken download keeps the catalogue that was loaded before.
    put("writable/update/data/follow.json", "{\"anims\":");
    global->loadData();
    EXPECT_EQ(global->getCurAnimTip(), "owl");
}

TEST_F(QzGlobalTest, MissingContentGivesEmptyAnswers) {
    global->initDataOnce();
    global->loadData();
    EXPECT_STREQ(global->getString("saveok"), "");
    EXPECT_TRUE(logged("TEXT: no text for 'saveok'"));
    EXPECT_EQ(global->getSpineType(1), 0);
    EXPECT_EQ(global->getCurAnimTip(), "");

    // Entries without the asked member, or ids outside the catalogue.
    putScrambled("assets/data/follow.json", R"({"anims":[{"order":1},7]})");
    global->loadData();
    for (int id : {0, 1, 2, 3}) EXPECT_EQ(global->getSpineType(id), 0) << id;
    global->followId = 2;
    EXPECT_EQ(global->getCurAnimTip(), "");
}

TEST_F(QzGlobalTest, UnlockListMovesToTheWritableCopyAfterTheFirstUnlock) {
    putScrambled("assets/data/follow_check.json", R"({"sp1":1,"fr1":1})");
    global->initDataOnce();
    const std::string writeCopy = writable() + "update/data/follow_check.json";
    EXPECT_EQ(global->getUnlockPath(false), "data/follow_check.json");
    EXPECT_EQ(global->getUnlockPath(true), writeCopy);
    EXPECT_FALSE(files.isFileExist(writeCopy));

    // The guided-drawing list unlocks picture 4 ...
    JsonConfig follow;
    follow.loadFile(global->getUnlockPath(false), true);
    follow.setKey("sp4", 1);
    follow.saveFile(global->getUnlockPath(true), true);
    EXPECT_EQ(global->getUnlockPath(false), writeCopy);
    EXPECT_NE(qztest::readRaw(writeCopy).front(), '{');  // stored scrambled

    // ... and the colouring list, loading after it, keeps that flag when it unlocks its own.
    JsonConfig fill;
    fill.loadFile(global->getUnlockPath(false), true);
    fill.setKey("fr3", 1);
    fill.saveFile(global->getUnlockPath(true), true);

    JsonConfig reread;
    reread.loadFile(global->getUnlockPath(false), true);
    for (const char* key : {"sp1", "fr1", "sp4", "fr3"}) EXPECT_EQ(reread.getKey(key, 0), 1) << key;
    EXPECT_EQ(reread.getKey("sp2", 0), 0);
}

TEST_F(QzGlobalTest, SaveNames) {
    EXPECT_EQ(QzGlobal::getInstance(), global);
    struct Case {
        int n;
        int kind;
        std::string expected;
    };
    const std::string w = writable();
    const Case cases[] = {
        {3, 1, w + "savedraw3.png"}, {50, 1, w + "savedraw50.png"},
        {3, 2, w + "savefill3.png"}, {120, 2, w + "savefill120.png"},
        {12, 0, "spine12"},          {7, 9, "spine7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(global->getSaveName(c.n, c.kind), c.expected) << c.n << "/" << c.kind;
}

}  // namespace
