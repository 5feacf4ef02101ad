// JsonConfig: one JSON document (its root an object of named members) with load and save, either as
// plain compact text or in the game's scrambled form, where every byte is XORed with JsonConfig::key.
// Catalogues, unlock lists, per-picture data and colour saves all go through it.
//
// A load that fails (no file, text that does not parse, a document nested deeper than 64 levels or
// holding a number beyond the double range) keeps the document as it was, so callers test with
// `has` or rely on defaults.
// Lookups on a root that is not an object (a fresh document, or a file holding an array) find nothing.
#pragma once

#include <rapidjson/document.h>

#include <functional>
#include <string>

#include "engine/base/Ref.h"

class JsonConfig : public engine::Ref {
public:
    // The scrambling key. The content generator scrambles the shipped catalogues with these bytes.
    static constexpr unsigned char key[7] = {0x5A, 0x71, 0x2E, 0xC3, 0x19, 0x8B, 0x64};

    // Fresh document with a null root.
    JsonConfig();
    // Loads the plain file `name`, resolved through the search paths.
    explicit JsonConfig(const std::string& name);
    ~JsonConfig() override;

    // `name` is resolved through the search paths and the assets; an absolute path is used as it is.
    void loadFile(const std::string& name, bool scrambled);

    bool has(const std::string& name) const;
    // The member's value; a null value when the member is missing.
    const rapidjson::Value& get(const std::string& name) const;
    // Element `index` of the array under `name`; a null value when that is no array or too short.
    const rapidjson::Value& get(const std::string& name, int index) const;

    void setKey(const std::string& name, int value);
    void setKey(const std::string& name, float value);
    void setKey(const std::string& name, const std::string& value);

    // The member's integer value; `defaultValue` when it is missing or holds no integer.
    int getKey(const char* name, int defaultValue) const;

    // Compact text, scrambled if asked, written atomically to exactly `path`. False (with a log
    // line) when nothing was written; the file that was there is then untouched.
    bool saveFile(const std::string& path, bool scrambled) const;
    // The same, with the write (and the wait for the disk) on the engine's background worker, so a
    // frame never waits for it; `done` (when set) gets the result on the engine thread. The text
    // is made at once: later changes to the document are not part of this save.
    void saveFileInBackground(const std::string& path, bool scrambled, std::function<void(bool saved)> done) const;

    // For readers that walk the root's members and writers that build arrays with its allocator.
    rapidjson::Document& document() { return doc_; }
    const rapidjson::Document& document() const { return doc_; }

private:
    // Finds or appends the member `name`, making the root an object first if it is not one.
    rapidjson::Value& memberForWrite(const std::string& name);
    // The text saveFile writes; false (with a log line) when the document cannot be written.
    bool fileText(const std::string& path, bool scrambled, std::string& text) const;

    rapidjson::Document doc_;
};
