// Pack: the output side of the content generator. Every file of the asset pack is written through
// it, by relative name, so the pack's file list is known (for the integrity test and the update
// manifest) and nothing lands outside the pack's root.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace content {

class Pack {
public:
    // `contentVersion` is the content version the pack is written for (ContentVersions.h).
    Pack(std::string root, std::string contentVersion);

    const std::string& root() const { return root_; }  // ends in "/"
    const std::string& contentVersion() const { return contentVersion_; }

    // Writes the bytes to root/relativeName (creating folders), replacing what was there.
    void writeFile(const std::string& relativeName, const std::string& bytes);
    // A cairo image surface as PNG (straight alpha on disk, as every PNG is).
    void writePng(const std::string& relativeName, cairo_surface_t* surface);
    // JSON text as it is (per-picture data files are plain JSON).
    void writeJson(const std::string& relativeName, const std::string& jsonText);
    // JSON text in the game's scrambled form (catalogues, the unlock list, the text table).
    void writeScrambledJson(const std::string& relativeName, const std::string& jsonText);
    // Mono 16-bit samples at `sampleRate`, encoded as MP3.
    void writeMp3(const std::string& relativeName, const std::vector<std::int16_t>& samples, int sampleRate,
                  int kbitPerSecond = 64);

    // The unlock list gathers flags from several generators ("sp" + n, "fr" + n) and is written last.
    void setUnlockFlag(const std::string& key, int value) { unlockFlags_[key] = value; }
    const std::map<std::string, int>& unlockFlags() const { return unlockFlags_; }

    // Every relative name written so far, in the order written.
    const std::vector<std::string>& files() const { return files_; }
    bool has(const std::string& relativeName) const;

private:
    std::string root_;
    std::string contentVersion_;
    std::vector<std::string> files_;
    std::map<std::string, int> unlockFlags_;
};

}  // namespace content
