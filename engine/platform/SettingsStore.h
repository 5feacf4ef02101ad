// The settings store: typed values (bool, int, string) by key that survive a restart. The values
// live in one small JSON object file, rewritten atomically after changes, so the host process can
// read it with any JSON parser (format: docs/settings-store.md).
//
// Writes run on the engine's background worker and are coalesced: changes made while a write
// waits go out with it. flush() waits for them; a clean exit (Director::reset) and a switch to
// the background do so too. Each successful write also renews a last good copy ("NAME.bak"),
// which a damaged or missing file falls back to.
//
// A file that cannot be used at all gives a "SETTINGS:" log line and empty settings. A value
// stored with another type than the one asked for reads as the caller's default. Used from the
// engine thread only.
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
    // Waits for its pending write.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Binds the store to `path` (used unchanged) and loads it, or its last good copy when the file
    // is damaged or gone. False when neither could be used: the store is then empty, and the next
    // change writes a fresh file there.
    bool open(const std::string& path);
    const std::string& path() const { return path_; }
    bool isOpen() const { return opened_; }

    bool getBool(const std::string& key, bool defaultValue) const;
    int getInt(const std::string& key, int defaultValue) const;
    std::string getString(const std::string& key, const std::string& defaultValue) const;
    bool has(const std::string& key) const;

    // Each change is seen at once by this process and queued for writing. False when the value
    // was refused (not UTF-8, or the file could then no longer be written) or when the last write
    // of this store failed; flush() tells whether the queued ones reached the disk. Removing a
    // missing key changes and writes nothing.
    bool setBool(const std::string& key, bool value);
    bool setInt(const std::string& key, int value);
    bool setString(const std::string& key, const std::string& value);
    bool remove(const std::string& key);

    // Waits until every change made so far has been written; false (after a log line) when the
    // last write failed.
    bool flush();

private:
    struct Values;
    struct Writes;
    bool save();
    bool loadFile(const std::string& path, std::string& why);

    std::unique_ptr<Values> values_;
    std::shared_ptr<Writes> writes_;
    std::string path_;
    bool opened_ = false;
};

}  // namespace engine
