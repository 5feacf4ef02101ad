// StrokeLog: how a work was made, kept beside it so the gallery can show it being made again.
//
// The log holds the edits in effect (strokes with their samples and timing, fills, fresh pages)
// and mirrors the scene's undo history: an undo steps back over the last edit, a redo steps forward,
// a new edit forgets what was undone. Only the edits in effect are saved.
//
// File ("savedraw<n>.strokes" beside "savedraw<n>.png"), little-endian:
//   "QZSL", u16 version (1), u16 canvas width, u16 canvas height, u64 fingerprint of the PNG file
//   it ends on, u32 edit count, the edits, u64 FNV-1a of every byte before it.
//   edit: u8 kind (1 stroke, 2 fill, 3 fresh page), u32 milliseconds since the previous edit;
//     stroke: u8 eraser (0 / 1), u8 red, green, blue, f32 nib scale, u32 sample count,
//             per sample f32 x, f32 y (scene points), u16 milliseconds since the previous sample;
//     fill: u16 region, u8 red, green, blue.
// A log whose fingerprint is not that of the PNG beside it describes another picture and is not
// shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"

struct StrokeLogEdit {
    enum class Kind : std::uint8_t { Stroke = 1, Fill = 2, FreshPage = 3 };
    Kind kind = Kind::Stroke;
    std::uint32_t pauseMs = 0;  // since the previous edit ended
    // Stroke
    bool eraser = false;
    engine::Color3B colour{0, 0, 0};
    float nibScale = 0;
    std::vector<engine::Vec2> points;
    std::vector<std::uint16_t> gapsMs;  // one per point, since the previous one
    // Fill
    int region = 0;
};

class StrokeLog {
public:
    static constexpr std::uint16_t kVersion = 1;

    int width = 0, height = 0;
    std::uint64_t pictureFingerprint = 0;

    // The edits in effect.
    std::vector<StrokeLogEdit> edits() const;
    // A new edit: what was undone is forgotten.
    void record(StrokeLogEdit edit);
    void undo();
    void redo();

    std::vector<std::uint8_t> encode() const;
    // False (and the log left empty) for anything that is not a whole, unchanged log.
    bool decode(const std::vector<std::uint8_t>& bytes);

    // FNV-1a, 64 bits: the fingerprint of a file's bytes and the log's own check.
    static std::uint64_t fingerprint(const std::uint8_t* data, std::size_t size);
    // The fingerprint of a file; 0 when it cannot be read.
    static std::uint64_t fileFingerprint(const std::string& path);
    // The log file beside a saved picture: "savedraw3.png" gives "savedraw3.strokes".
    static std::string pathFor(const std::string& picturePath);
    // Writes `log` beside the picture just saved, off the engine thread, fingerprinted with the
    // picture's bytes; no log (the making is not known) removes any older one instead.
    static void writeBeside(const std::optional<StrokeLog>& log, const std::string& picturePath);
    // The log of the picture, only when it is whole and ends on the picture as it is on disk.
    static bool loadFor(const std::string& picturePath, StrokeLog& log);

private:
    std::vector<StrokeLogEdit> edits_;
    std::size_t inEffect_ = 0;
};
