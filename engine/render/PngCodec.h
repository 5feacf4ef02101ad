// PNG decoding and encoding with libpng, to and from tightly packed RGBA rows, top row first.
//
// Decoding accepts every PNG colour type and bit depth (expanded to 8-bit RGBA) up to
// kMaxPngDimension pixels in each direction. Anything else (truncated or corrupt data, a bad CRC,
// an oversized header) logs one "PNG: ..." line and fails; libpng's error jumps never cross C++
// frames with live objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

constexpr int kMaxPngDimension = 8192;
// The largest file such an image can need: 16-bit RGBA rows, each with its filter byte, stored
// uncompressed (5 bytes of deflate framing per 64 KiB), and room for the other chunks.
constexpr std::size_t kMaxPngFileBytes =
    static_cast<std::size_t>(kMaxPngDimension) * (1 + kMaxPngDimension * 8) / 65535 * 65540 + (1u << 20);

// Text chunks (tEXt) by keyword. Files this engine writes from premultiplied pixels carry
// kStraightAlphaKeyword = kStraightAlphaValue: their colours were un-premultiplied exactly, as a
// standard PNG holds them. Earlier versions wrote premultiplied colours without it.
using PngTexts = std::map<std::string, std::string>;
constexpr const char* kStraightAlphaKeyword = "qzdraw-alpha";
constexpr const char* kStraightAlphaValue = "straight";

struct DecodedPng {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width · height · 4 bytes, as stored
    PngTexts texts;
};

// `label` names the source in the log line (a file name, or "memory").
bool decodePng(const unsigned char* data, std::size_t size, const std::string& label, DecodedPng& out);

// The image's size from its header, without decoding it: the data must be a PNG whose chunks run
// whole, within the data, from the header to the end chunk (so a truncated file is refused here).
// Whatever else decoding would refuse (a CRC, the compressed pixels) is only found by decoding.
// Logs a "PNG: ..." line, naming `label`, when it fails.
bool readPngSize(const unsigned char* data, std::size_t size, const std::string& label, int& width, int& height);

// Encodes 8-bit RGBA (with alpha) as PNG; the bytes are written as they are, the texts as tEXt
// chunks before the image data.
bool encodePng(const std::uint8_t* rgba, int width, int height, std::vector<unsigned char>& out,
               const PngTexts& texts = {});

}  // namespace engine
