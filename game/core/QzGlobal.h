// QzGlobal: the process-wide holder of the content catalogue (the guided-drawing catalogue and the
// text table), of the little state scenes hand to each other (the picked pictures, the music now
// playing), and of the names under which the game finds and saves its files.
//
// Files that the content update downloads land under writable path + "update/"; from initDataOnce
// on the file search looks there before the application assets, and the catalogue paths below
// prefer the update copy. Engine thread only.
#pragma once

#include <string>

#include "game/core/JsonConfig.h"

class QzGlobal {
public:
    // Created with the initial field values on first use, never destroyed.
    static QzGlobal* getInstance();

    bool init();
    // One-time set-up: the free-picture settings flags, the text table and the pack's fonts, the
    // update directory and the search path in front of the assets. Later calls do nothing.
    void initDataOnce();
    // (Re)loads the guided-drawing catalogue, preferring the update copy.
    void loadData();

    // The text of `key` in the language in force (else in English), owned by the table; "" when
    // the table lacks it.
    const char* getString(const std::string& key) const;
    // The sound that speaks the text of `key` in the language in force, else in English ("" when
    // the table lacks the key).
    std::string getVoice(const std::string& key) const;

    // The language the host asks for: a tag such as "fr" or "pt-BR", or a POSIX locale. It is in
    // force from the next change of scene (at once before the first one), so a scene never mixes
    // two languages. Unknown languages are English.
    void setLanguage(const std::string& requested);
    // At every change of scene: the language last asked for comes into force.
    void followLanguage();
    // The table's tag of the language in force ("en" until the table is loaded).
    const std::string& getLanguage() const { return language; }
    // The group (1 … 5) of guided-drawing picture `id` (1-based); 0 when the catalogue lacks it.
    int getSpineType(const int& id) const;
    // The "tip" tag of the current guided-drawing picture (followId); "" when the catalogue lacks it.
    std::string getCurAnimTip() const;

    // The writable unlock list when asked for writing or when it exists, else the shipped one.
    std::string getUnlockPath(bool forWrite) const;
    // The colouring catalogue: the update copy when there is one (always, for writing), else the
    // shipped one.
    std::string getFramePath(bool forWrite = false) const;
    // Where the content update's files live (writable path + "update/"), searched before the assets.
    std::string getUpdateDir() const;
    // kind 1: writable path + "savedraw" + n + ".png"; kind 2: writable path + "savefill" + n + ".png";
    // any other kind: "spine" + n (the settings key and base name of a saved guided drawing).
    std::string getSaveName(int n, int kind) const;
    // Free drawings are numbered 1 ... this; the gallery lists exactly those numbers.
    static constexpr int kLastDrawNumber = 99;

    int followId = 1;
    int fillId = 1;
    std::string drawPrefix = "savedraw";
    std::string fillPrefix = "savefill";
    std::string spinePrefix = "spine";
    std::string colorPrefix = "savecolor";
    // The background track now playing, so that a scene does not restart its own music.
    std::string curMusic;
    // The language last asked for, the one in force as it was asked for, and its tag in the table.
    std::string requestedLanguage;
    std::string languageInForce;
    std::string language = "en";
    // A change of scene has brought a language into force: later requests wait for the next one.
    bool followedOnce = false;

    static QzGlobal* s_pInstance;
    static bool bInit;
    static JsonConfig jsonAnim;
    static JsonConfig jsonStrCn;

private:
    QzGlobal() = default;
    // Matches the language in force against the table's languages and tells the text renderer.
    void resolveLanguage();
    // The fonts the pack ships for its texts ("fonts/list.txt"), for where the system has none.
    void addPackFonts();
};
