/*
 * Encodes pictures, sound and JSON in memory and puts the result on disk under one root folder.
 * The format writers all end in writeFile, which checks the name, writes a temporary file, renames
 * it and records the name. A file that cannot be encoded or written raises an exception and is not
 * recorded.
 */
#include "content/common/Pack.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <lame/lame.h>

#include "game/core/JsonConfig.h"

namespace content {
namespace fs = std::filesystem;

Pack::Pack(std::string root, std::string contentVersion)
    : root_(std::move(root)), contentVersion_(std::move(contentVersion)) {
    // The root always ends in a slash, whichever way the caller gave it.
    if (root_.empty() || root_.back() != '/') root_ += '/';
    fs::create_directories(root_);
}

bool Pack::has(const std::string& relativeName) const {
    return std::find(files_.begin(), files_.end(), relativeName) != files_.end();
}

void Pack::writeFile(const std::string& relativeName, const std::string& bytes) {
    // The name must stay below the root. Two dots are refused anywhere, so even "a..b.png" throws.
    if (relativeName.empty() || relativeName[0] == '/' || relativeName.find("..") != std::string::npos) {
        throw std::runtime_error("pack: bad relative name '" + relativeName + "'");
    }
    // Each name may be written once per Pack object; a file left on disk by an earlier run is
    // simply replaced.
    if (has(relativeName)) throw std::runtime_error("pack: written twice: " + relativeName);
    fs::path target = fs::path(root_) / relativeName;
    fs::create_directories(target.parent_path());
    fs::path temp = target;
    temp += ".part";
    {
        // The inner block closes the stream before the rename, so the final name never shows a
        // file that is still being written.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("pack: cannot write " + temp.string());
    }
    fs::rename(temp, target);
    // Recorded last, so a write that threw is not listed and its name stays free.
    files_.push_back(relativeName);
}

namespace {
// cairo hands over the PNG in pieces; closure is the string that collects them.
cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}
}  // namespace

void Pack::writePng(const std::string& relativeName, cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    std::string bytes;
    if (cairo_surface_write_to_png_stream(surface, appendToString, &bytes) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("pack: cannot encode " + relativeName);
    }
    writeFile(relativeName, bytes);
}

void Pack::writeJson(const std::string& relativeName, const std::string& jsonText) {
    writeFile(relativeName, jsonText);
}

void Pack::writeScrambledJson(const std::string& relativeName, const std::string& jsonText) {
    std::string bytes = jsonText;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // XOR with a repeating seven-byte key that starts afresh in each file, so applying the
        // same step again gives back the text.
        bytes[i] = static_cast<char>(static_cast<unsigned char>(bytes[i]) ^ JsonConfig::key[i % 7]);
    }
    writeFile(relativeName, bytes);
}

void Pack::writeMp3(const std::string& relativeName, const std::vector<std::int16_t>& samples, int sampleRate,
                    int kbitPerSecond) {
    lame_t lame = lame_init();
    lame_set_num_channels(lame, 1);
    lame_set_in_samplerate(lame, sampleRate);
    lame_set_out_samplerate(lame, sampleRate);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, kbitPerSecond);
    lame_set_quality(lame, 5);
    lame_set_bWriteVbrTag(lame, 0);  // no encoder tag: the same samples always give the same bytes
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        throw std::runtime_error("pack: cannot start the MP3 encoder for " + relativeName);
    }
    // LAME's worst case is 1.25 times the samples plus 7200 bytes, with 16384 to spare: 48000
    // samples give 83584. The flush below reuses the buffer.
    std::vector<unsigned char> buffer(samples.size() * 5 / 4 + 7200 + 16384);
    std::string bytes;
    std::vector<short> pcm(samples.begin(), samples.end());
    // With one input channel the right-hand buffer is not used, hence the null.
    int n = lame_encode_buffer(lame, pcm.data(), nullptr, static_cast<int>(pcm.size()), buffer.data(),
                               static_cast<int>(buffer.size()));
    if (n < 0) {
        lame_close(lame);
        throw std::runtime_error("pack: MP3 encoding failed for " + relativeName);
    }
    bytes.append(reinterpret_cast<char*>(buffer.data()), static_cast<std::size_t>(n));
    // The encoder holds back its last frames; without the flush the end of the sound would be
    // missing.
    n = lame_encode_flush(lame, buffer.data(), static_cast<int>(buffer.size()));
    if (n > 0) bytes.append(reinterpret_cast<char*>(buffer.data()), static_cast<std::size_t>(n));
    lame_close(lame);
    writeFile(relativeName, bytes);
}

}  // namespace content
