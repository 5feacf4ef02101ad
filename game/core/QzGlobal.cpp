// QzGlobal: catalogue loading, the update-directory rules and the save-name scheme.
#include "game/core/QzGlobal.h"

#include <sstream>

#include "game/core/QzTextTable.h"
#include "game/core/SavedDrawingKeys.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/FontLookup.h"

// Builds the one shared instance on demand and answers lookups from two static JSON documents, the
// picture catalogue and the text table. initDataOnce loads the texts and settles the language
// before it puts the update directory on the search path, while loadData fills the catalogue
// separately and can be repeated. A language request passes through requestedLanguage and
// languageInForce to language, the tag that the text lookups use.
QzGlobal* QzGlobal::s_pInstance = nullptr;
bool QzGlobal::bInit = false;
JsonConfig QzGlobal::jsonAnim;
JsonConfig QzGlobal::jsonStrCn;

namespace {

const char* const kUpdateDir = "update/";

// Names are appended to this directly, so the path has to end with its separator already.
std::string writablePath() { return engine::FileUtils::instance().writablePath(); }

// The update copy of a shipped data file, e.g. "data/frame.json" -> writable + "update/data/frame.json".
std::string updateCopyOf(const std::string& shipped) { return writablePath() + kUpdateDir + shipped; }

bool fileExists(const std::string& path) { return engine::FileUtils::instance().isFileExist(path); }

}  // namespace

QzGlobal* QzGlobal::getInstance() {
    if (!s_pInstance) {
        s_pInstance = new QzGlobal();
        s_pInstance->init();
    }
    return s_pInstance;
}

bool QzGlobal::init() { return true; }

void QzGlobal::initDataOnce() {
    if (bInit) return;
    bInit = true;

    // The pictures that are free from the start; the host reads these flags, the library does not.
    engine::SettingsStore& settings = engine::SettingsStore::instance();
    for (int n : {1, 7, 9}) settings.setBool("unlockfollow" + std::to_string(n), true);
    for (int n : {1, 4, 8}) settings.setBool("unlockfill" + std::to_string(n), true);

    // Loaded before the update directory joins the search, so the texts always come from the assets.
    jsonStrCn.loadFile("data/strings.json", true);
    // Problems are only logged: the table stays in use, and the lookups fall back key by key.
    for (const std::string& problem : QzTextTable::check(jsonStrCn.document())) {
        engine::log("TEXT: %s", problem.c_str());
    }
    // A language asked for before the table was loaded was matched against an empty list and came
    // out as English, so it is matched again now that the tags are known.
    resolveLanguage();
    addPackFonts();

    engine::FileUtils& files = engine::FileUtils::instance();
    const std::string updateDir = writablePath() + kUpdateDir;
    if (!files.isDirectoryExist(updateDir + "data/")) files.createDirectory(updateDir + "data/");
    files.setSearchPaths({updateDir});
    // After a settings file lost beyond its last good copy, the saved guided drawings come back.
    rebuildSavedDrawingKeys();
}

void QzGlobal::addPackFonts() {
    engine::FileUtils& files = engine::FileUtils::instance();
    std::istringstream list(files.getStringFromFile("fonts/list.txt"));
    for (std::string name; std::getline(list, name);) {
        // An empty line would otherwise look up the bare "fonts/"; a name that resolves to nothing
        // is skipped too.
        const std::string path = name.empty() ? "" : files.fullPathForFilename("fonts/" + name);
        if (!path.empty()) engine::addPackFont(path);
    }
}

void QzGlobal::loadData() {
    const std::string updated = updateCopyOf("data/follow.json");
    jsonAnim.loadFile(fileExists(updated) ? updated : "data/follow.json", true);
}

const char* QzGlobal::getString(const std::string& key) const {
    const char* text = QzTextTable::text(jsonStrCn.document(), language, key);
    if (!text) {
        engine::log("TEXT: no text for '%s'", key.c_str());
        return "";
    }
    return text;
}

std::string QzGlobal::getVoice(const std::string& key) const {
    const rapidjson::Value& root = jsonStrCn.document();
    // text() tries English after the language in force, so null means that neither has the text
    // and there is nothing to speak.
    if (!QzTextTable::text(root, language, key)) return "";
    // A key that the language lacks is shown in English, so it is spoken in English too.
    const rapidjson::Value& texts = jsonStrCn.get(language);
    const bool inLanguage = texts.IsObject() && texts.HasMember(key.c_str());
    return QzTextTable::voicePath(inLanguage ? language : QzTextTable::kFallbackLanguage, key);
}

void QzGlobal::setLanguage(const std::string& requested) {
    requestedLanguage = requested;
    engine::log("TEXT: language '%s' asked for", requested.c_str());
    // Once followLanguage has run, a request is only noted: with "en" in force, asking for "fr"
    // changes nothing on screen until the next followLanguage call.
    if (!followedOnce) {
        languageInForce = requested;
        resolveLanguage();
    }
}

void QzGlobal::followLanguage() {
    // Set even when the language stays the same, because it is the first change of scene that ends
    // immediate switching.
    followedOnce = true;
    if (languageInForce == requestedLanguage) return;
    languageInForce = requestedLanguage;
    resolveLanguage();
}

void QzGlobal::resolveLanguage() {
    // languageInForce keeps the host's spelling and only language holds a table tag: "pt_PT"
    // against a table with just "en" and "pt-BR" gives "pt-BR".
    language = QzTextTable::matchLanguage(languageInForce, QzTextTable::languages(jsonStrCn.document()));
    engine::setTextLanguage(language);
}

int QzGlobal::getSpineType(const int& id) const {
    // Picture ids start at 1 and array elements at 0, so picture 1 is element 0.
    const rapidjson::Value& anim = jsonAnim.get("anims", id - 1);
    if (!anim.IsObject()) return 0;
    auto type = anim.FindMember("type");
    return type != anim.MemberEnd() && type->value.IsInt() ? type->value.GetInt() : 0;
}

std::string QzGlobal::getCurAnimTip() const {
    const rapidjson::Value& anim = jsonAnim.get("anims", followId - 1);
    if (!anim.IsObject()) return "";
    auto tip = anim.FindMember("tip");
    return tip != anim.MemberEnd() && tip->value.IsString() ? tip->value.GetString() : "";
}

std::string QzGlobal::getUnlockPath(bool forWrite) const {
    const std::string updated = updateCopyOf("data/follow_check.json");
    // For writing, the update path is returned even while no such file exists, so that a first
    // save creates it there.
    return forWrite || fileExists(updated) ? updated : "data/follow_check.json";
}

std::string QzGlobal::getFramePath(bool forWrite) const {
    const std::string updated = updateCopyOf("data/frame.json");
    return forWrite || fileExists(updated) ? updated : "data/frame.json";
}

std::string QzGlobal::getUpdateDir() const { return writablePath() + kUpdateDir; }

// Kinds 1 and 2 give full file paths, any other kind a bare name without directory or extension:
// with the initial prefixes, (12, 2) ends in "savefill12.png" and (12, 0) is just "spine12".
std::string QzGlobal::getSaveName(int n, int kind) const {
    const std::string number = std::to_string(n);
    switch (kind) {
        case 1:
            return writablePath() + drawPrefix + number + ".png";
        case 2:
            return writablePath() + fillPrefix + number + ".png";
        default:
            return spinePrefix + number;
    }
}
