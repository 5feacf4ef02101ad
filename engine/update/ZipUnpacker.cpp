// Zip unpacking with libzip: a checking pass over the central directory, then a writing pass.
#include "engine/update/ZipUnpacker.h"

#include <sys/stat.h>
#include <zip.h>

#include <memory>
#include <vector>

#include "engine/update/StagedFile.h"
#include "engine/update/StorageArea.h"

namespace engine {
namespace {

struct Entry {
    zip_uint64_t index;
    std::string name;  // relative to the storage path
};

// Owns the libzip handle for the length of one unpackZip call. zip_discard closes it without
// writing anything back.
class Archive {
public:
    explicit Archive(const std::string& path) {
        int code = 0;
        archive_ = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
        if (!archive_) {
            zip_error_t failure;
            zip_error_init_with_code(&failure, code);
            // The text belongs to `failure`, so it is copied before zip_error_fini releases it.
            error_ = zip_error_strerror(&failure);
            zip_error_fini(&failure);
        }
    }
    ~Archive() {
        if (archive_) zip_discard(archive_);
    }
    zip_t* get() const { return archive_; }
    const std::string& error() const { return error_; }

private:
    zip_t* archive_ = nullptr;
    std::string error_;
};

// Names and claimed sizes of the file entries; directory entries are only checked.
bool listEntries(zip_t* archive, const std::string& folder, const StorageArea& storage,
                 const UnpackLimits& limits, std::vector<Entry>& entries, std::string& error) {
    zip_int64_t count = zip_get_num_entries(archive, 0);
    // The sign is tested before the cast, which would turn -1 into a huge count.
    if (count < 0 || static_cast<zip_uint64_t>(count) > limits.maxEntries) {
        error = "too many entries";
        return false;
    }
    std::uint64_t claimed = 0;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t info;
        const char* raw = zip_get_name(archive, i, ZIP_FL_ENC_RAW);
        if (!raw || zip_stat_index(archive, i, 0, &info) != 0) {
            error = "unreadable entry " + std::to_string(i);
            return false;
        }
        // The check covers the joined name: folder "levels/" and entry "a/b.png" are tested as
        // "levels/a/b.png", the name later used for installing.
        std::string name = folder + raw;
        bool directory = !name.empty() && name.back() == '/';
        // Without this, "maps/" would end in an empty part, which is not an acceptable name.
        if (directory) name.pop_back();
        std::string path;
        if (!storage.pathFor(name, path, error)) {
            error = "entry \"" + std::string(raw) + "\": " + error;
            return false;
        }
        if (directory) continue;
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        // For Unix archives the file mode sits in the upper 16 bits. Attributes 0xA1FF0000 shift
        // to 0xA1FF, and masking with S_IFMT leaves 0xA000, which is S_IFLNK.
        if (zip_file_get_external_attributes(archive, i, 0, &system, &attributes) == 0 &&
            system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK) {
            error = "entry \"" + std::string(raw) + "\" is a symbolic link, refused";
            return false;
        }
        // An entry that states no size counts as 0. This sum only turns away an archive early by
        // its own figures; stageEntry counts the bytes that really come out.
        claimed += (info.valid & ZIP_STAT_SIZE) ? info.size : 0;
        if (claimed > limits.maxBytes) {
            error = "unpacks to more than " + std::to_string(limits.maxBytes) + " bytes";
            return false;
        }
        entries.push_back({i, name});
    }
    return true;
}

struct StagedEntry {
    std::string name;
    std::unique_ptr<StagedFile> file;
};

// Unpacks one entry into a staging file in 64 KiB steps. `total` runs on across the entries of an
// archive: with a limit of 256 MiB and two entries of 200 MiB, the second is stopped once it
// passes 56 MiB. The cancel flag is looked at after each step.
bool stageEntry(zip_t* archive, const Entry& entry, const StorageArea& storage, const UnpackLimits& limits,
                std::uint64_t& total, const std::atomic<bool>& cancelled, StagedFile& staged,
                std::string& error) {
    zip_file_t* file = zip_fopen_index(archive, entry.index, 0);
    if (!file || !staged.open(storage.stagingDirectory())) {
        if (file) zip_fclose(file);
        error = "cannot open " + entry.name;
        return false;
    }
    char buffer[64 * 1024];
    zip_int64_t got;
    bool ok = true;
    while (ok && (got = zip_fread(file, buffer, sizeof buffer)) > 0) {
        total += static_cast<std::uint64_t>(got);
        // Tested before the write, so the step that crosses the limit never reaches the disk.
        if (total > limits.maxBytes) {
            error = "unpacks to more than " + std::to_string(limits.maxBytes) + " bytes";
            ok = false;
        } else if (cancelled.load()) {
            error = "cancelled";
            ok = false;
        } else if (!staged.write(buffer, static_cast<std::size_t>(got))) {
            error = "cannot write " + entry.name;
            ok = false;
        }
    }
    // zip_fread gives 0 at the end and a negative value on an error such as a failed checksum. The
    // message is read from `file`, so this has to come before zip_fclose.
    if (ok && got < 0) {
        error = entry.name + ": " + zip_file_strerror(file);
        ok = false;
    }
    zip_fclose(file);
    std::string hex;
    // finish() has to succeed before the file is checked or committed. The hash it returns is not
    // compared here, because the archive as a whole was verified before unpacking.
    if (ok && !staged.finish(hex)) {
        error = "cannot store " + entry.name;
        ok = false;
    }
    return ok;
}

// Folders first, so that the renames, the only step left that touches installed files, follow
// one another with nothing in between that is likely to fail.
bool installStaged(std::vector<StagedEntry>& staged, const StorageArea& storage, std::string& error) {
    // Holds the target path for each staged entry at the same index; the second loop relies on
    // that match.
    std::vector<std::string> targets;
    for (const StagedEntry& entry : staged) {
        targets.emplace_back();
        if (!storage.preparePathFor(entry.name, targets.back(), error)) {
            error = entry.name + ": " + error;
            return false;
        }
    }
    for (std::size_t i = 0; i < staged.size(); ++i) {
        if (!staged[i].file->commit(targets[i])) {
            error = "cannot install " + staged[i].name;
            return false;
        }
    }
    return true;
}

}  // namespace

// Runs in three stages: listEntries vets the names and claimed sizes of the whole archive, then
// each entry is staged and shown to `check`, and installStaged comes last. A refusal in the first
// two stages returns before any installed file is touched.
bool unpackZip(const std::string& archivePath, const std::string& folder, const StorageArea& storage,
               const UnpackLimits& limits, const std::atomic<bool>& cancelled, const ContentCheck& check,
               std::string& error) {
    Archive archive(archivePath);
    if (!archive.get()) {
        error = "not a zip archive: " + archive.error();
        return false;
    }
    std::vector<Entry> entries;
    if (!listEntries(archive.get(), folder, storage, limits, entries, error)) return false;
    std::uint64_t total = 0;
    std::vector<StagedEntry> staged;
    for (const Entry& entry : entries) {
        // Added to the list before it is filled, so the file stays owned by `staged` until the
        // install step.
        staged.push_back({entry.name, std::make_unique<StagedFile>()});
        if (!stageEntry(archive.get(), entry, storage, limits, total, cancelled, *staged.back().file, error))
            return false;
        std::string why;
        // An empty `check` accepts everything. It is given the staged file's path but the entry's
        // storage-relative name, and runs only after stageEntry has finished the file.
        if (check && !check(entry.name, staged.back().file->path(), why)) {
            error = entry.name + ": " + why;
            return false;
        }
    }
    return installStaged(staged, storage, error);
}

}  // namespace engine
