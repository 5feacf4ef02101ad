// Scripted play-throughs: the real qzdraw executable, headless, playing an input script of this
// folder (docs/input-script.md) against a fresh writable directory. The tests then check what the
// run left behind: saved files, settings, the events sent to the host, the screenshots.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/render/PngCodec.h"
#include "tests/support/ProcessRun.h"
#include "tests/support/TempDir.h"

namespace qztest {

using HostEvent = std::array<std::string, 3>;

struct PlayResult {
    RunResult run;
    std::vector<HostEvent> events;  // in the order they were sent
    std::string log;                // the engine's log of the run

    // How many times the event was sent.
    int count(const HostEvent& event) const;
};

class PlayThroughTest : public ::testing::Test {
protected:
    // Plays tests/e2e/<script> headless with --data dataDir(); the script's screenshots land
    // under workDir(). `extra` options go after the defaults (e.g. {"--ads", "deny"}).
    PlayResult play(const std::string& script, const std::vector<std::string>& extra = {},
                    int limitSeconds = 120);

    // The run's writable directory (saves, settings.json); ends in "/".
    std::string dataDir() const { return tmp.file("data/"); }
    // The run's working directory, where relative screenshot names land; ends in "/".
    std::string workDir() const { return tmp.path(); }
    // The screenshot (or any PNG) at `path`, decoded; fails the test when it is missing.
    engine::DecodedPng loadPng(const std::string& path) const;
    // The value stored under `key` in the run's settings.json, as its JSON text ("" when absent).
    std::string setting(const std::string& key) const;
    // The "tip" of every entry of a scrambled catalogue of the pack ("data/follow.json",
    // "data/frame.json"), in picture-number order.
    static std::vector<std::string> catalogueTips(const std::string& catalogue);
    // A gallery view stepped through once round and one more by the script, a screenshot
    // "<prefix><i>.png" after each step i = 1 ... count + 1: `count` items, each with more than
    // `least` pixels of the middle item passing `shows` and more than `least` pixels differing from
    // the first, then the first again.
    template <class Shows>
    void expectGalleryRound(const std::string& prefix, int count, Shows shows, int least);

    TempDir tmp;
};

// Pixels of screenshots and saved pictures, for the checks on what a run showed and wrote.
struct Rgba {
    int r, g, b, a;
};
// Pixel (x, row) of a decoded PNG, rows top first.
Rgba pixelAt(const engine::DecodedPng& png, int x, int row);
// Pixel of a screenshot at design point (x, y), y up as the scripts' coordinates.
Rgba shotAt(const engine::DecodedPng& shot, int x, int y);
// A box of design points, edges included.
struct Box {
    int x0, y0, x1, y1;
};
// Pixels of the screenshot's box that pass the test.
template <class Test>
int countIn(const engine::DecodedPng& shot, const Box& box, Test test) {
    int n = 0;
    for (int y = box.y0; y <= box.y1; ++y) {
        for (int x = box.x0; x <= box.x1; ++x) n += test(shotAt(shot, x, y));
    }
    return n;
}
// Pixels of the box that differ clearly (by more than 60 in r + g + b) between two screenshots.
int changedIn(const engine::DecodedPng& a, const engine::DecodedPng& b, const Box& box);

constexpr Box kGalleryMiddle{500, 290, 830, 540};  // inside the frame of the gallery's middle item

// The guided drawings' line art is dark ink; the stage and the pens have none.
inline bool isInk(const Rgba& c) { return c.a > 200 && c.r < 100 && c.g < 100 && c.b < 100; }
// Ink pixels of guided-drawing picture n's line art on its shipped page: the skeleton atlas's
// regions named "line...".
int lineArtInk(const std::string& pack, int n);
// Unpainted cells of a scribbled piece in a saved guided drawing: 4 x 4 blocks of its page
// rectangle (x, y, width, height; y down) where the shipped artwork is wholly opaque and no saved
// pixel passes `painted`.
template <class Painted>
int unpaintedCells(const engine::DecodedPng& shipped, const engine::DecodedPng& saved, const Box& rect,
                   Painted painted) {
    int cells = 0;
    for (int y = rect.y0; y + 3 <= rect.y1; y += 2) {
        for (int x = rect.x0; x + 3 <= rect.x1; x += 2) {
            bool artwork = true, anyPaint = false;
            for (int j = 0; j < 4; ++j) {
                for (int i = 0; i < 4; ++i) {
                    artwork = artwork && pixelAt(shipped, x + i, y + j).a == 255;
                    anyPaint = anyPaint || painted(pixelAt(saved, x + i, y + j));
                }
            }
            cells += artwork && !anyPaint;
        }
    }
    return cells;
}

template <class Shows>
void PlayThroughTest::expectGalleryRound(const std::string& prefix, int count, Shows shows, int least) {
    auto shot = [&](int i) { return loadPng(workDir() + prefix + std::to_string(i) + ".png"); };
    const engine::DecodedPng first = shot(1);
    for (int i = 1; i <= count; ++i) {
        SCOPED_TRACE(prefix + std::to_string(i));
        const engine::DecodedPng item = i > 1 ? shot(i) : first;
        EXPECT_GT(countIn(item, kGalleryMiddle, shows), least);
        if (i > 1) {
            EXPECT_GT(changedIn(first, item, kGalleryMiddle), least) << "the first item again";
        }
    }
    EXPECT_LT(changedIn(first, shot(count + 1), kGalleryMiddle), 50) << "not back at the first item";
}

}  // namespace qztest
