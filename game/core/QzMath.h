// QzMath: cubic Bézier sampling and the smoothing of strokes, string splitting, and the XOR scrambling of the
// game's scrambled JSON files. All static.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Math.h"

class QzMath {
public:
    // The curve of the 4 control points at parameter t, in 32-bit floats.
    static engine::Vec2 PointOnCubicBezier(const engine::Vec2* controls, float t);
    // out[i] = the curve at t = i / (count - 1), for i = 0 ... count - 1; both ends included.
    static void ComputeBezier(const engine::Vec2* controls, int count, engine::Vec2* out);
    // The smoothing of a stroke's points, shared by free drawing and the guided steps: once
    // `points` holds four, the dabCount(chord) dabs along the cubic of the first four (the chord
    // runs from the first to the fourth), and the first three are dropped so that the fourth
    // begins the next curve and curves join. Empty, with `points` unchanged, while fewer than four.
    static std::vector<engine::Vec2> TakeSmoothedCurve(std::vector<engine::Vec2>& points, int (*dabCount)(float chord));

    // The tokens of `text` cut at any character of `delimiters`; no empty tokens. Null text: none.
    static std::vector<std::string> split(const char* text, const char* delimiters);

    // byte i ^= key[i mod 7], in place, over the whole string; returns `text`. Its own inverse.
    static std::string& XOREndcode(std::string& text, const unsigned char* key);
    static std::string& XORDecode(std::string& text, const unsigned char* key);
};
