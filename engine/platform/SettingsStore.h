// The settings store: typed values (bool, int, string) by key that survive a restart. The values
// live in one small JSON object file, rewritten atomically after every change, so the host
// process can read it with any JSON parser (format: docs/settings-store.md).
//
// A missing or corrupt file gives one "SETTINGS:" log line and empty settings. A value stored
// with another type than the one asked for reads as the caller's default. Used from the engine
// thread only.
#pragma once

#include <memory>
#include <string>

namespace engine {

class SettingsStore {
public:
    // The process-wide store. Unless open() was called on it first, the first use opens
    // "settings.json" in the writable directory, so the host sets the writable path before that.
    static SettingsStore& instance();

    // A plain store for tests and tools: empty until open().
    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Binds the store to `path` (used unchanged) and loads it. False when the file is missing or
    // corrupt: the store is then empty, and the next change writes a fresh file there.
    bool open(const std::string& path);
    const std::string& path() const { return path_; }

    bool getBool(const std::string& key, bool defaultValue) const;
    int getInt(const std::string& key, int defaultValue) const;
    std::string getString(const std::string& key, const std::string& defaultValue) const;
    bool has(const std::string& key) const;

    // Each change is saved at once; false when the file could not be written (the new value is
    // still seen by this process). Removing a missing key changes and writes nothing.
    bool setBool(const std::string& key, bool value);
    bool setInt(const std::string& key, int value);
    bool setString(const std::string& key, const std::string& value);
    bool remove(const std::string& key);

private:
    struct Values;
    bool save() const;

    std::unique_ptr<Values> values_;
    std::string path_;
    bool opened_ = false;
};

}  // namespace engine
