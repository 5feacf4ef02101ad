// The stroke log's file form: every kind of edit comes back as it was written, only the edits in
// effect are kept (undone ones are forgotten by the next edit), and any cut or changed byte makes
// the whole file refused rather than half read.
#include <gtest/gtest.h>

#include "fuzz/entries/StrokeLogEntry.h"
#include "game/shared/StrokeLog.h"

namespace {

StrokeLog sampleLog() {
    StrokeLog log;
    log.width = 1334;
    log.height = 750;
    log.pictureFingerprint = 0x1234567890abcdefull;
    StrokeLogEdit pen;
    pen.pauseMs = 1500;
    pen.colour = {10, 20, 30};
    pen.nibScale = 0.3f;
    pen.points = {{1.5f, 2.25f}, {-3, 700.125f}, {1333.9f, 0}};
    pen.gapsMs = {0, 16, 65000};
    log.record(pen);
    StrokeLogEdit page;
    page.kind = StrokeLogEdit::Kind::FreshPage;
    page.pauseMs = 7;
    log.record(page);
    StrokeLogEdit eraser = pen;
    eraser.eraser = true;
    log.record(eraser);
    StrokeLogEdit fill;
    fill.kind = StrokeLogEdit::Kind::Fill;
    fill.region = 12;
    fill.colour = {255, 0, 128};
    log.record(fill);
    return log;
}

TEST(StrokeLog, EditsComeBackAsWrittenAndOnlyThoseInEffect) {
    StrokeLog log = sampleLog();
    StrokeLog back;
    ASSERT_TRUE(back.decode(log.encode()));
    ASSERT_EQ(back.edits().size(), 4u);
    EXPECT_EQ(back.width, 1334);
    EXPECT_EQ(back.height, 750);
    EXPECT_EQ(back.pictureFingerprint, log.pictureFingerprint);
    const std::vector<StrokeLogEdit> edits = back.edits();
    EXPECT_EQ(edits[0].points, log.edits()[0].points);
    EXPECT_EQ(edits[0].gapsMs, log.edits()[0].gapsMs);
    EXPECT_EQ(edits[0].colour, (engine::Color3B{10, 20, 30}));
    EXPECT_FLOAT_EQ(edits[0].nibScale, 0.3f);
    EXPECT_EQ(edits[1].kind, StrokeLogEdit::Kind::FreshPage);
    EXPECT_TRUE(edits[2].eraser);
    EXPECT_EQ(edits[3].region, 12);
    EXPECT_EQ(back.encode(), log.encode());

    // Two undone: not saved; a redo brings one back; a new edit forgets the other.
    log.undo();
    log.undo();
    ASSERT_TRUE(back.decode(log.encode()));
    EXPECT_EQ(back.edits().size(), 2u);
    log.redo();
    EXPECT_EQ(log.edits().size(), 3u);
    log.record(StrokeLogEdit());
    log.redo();
    EXPECT_EQ(log.edits().size(), 4u);
    EXPECT_EQ(log.edits()[3].kind, StrokeLogEdit::Kind::Stroke);
}

TEST(StrokeLog, ACutOrChangedFileIsRefusedWhole) {
    const std::vector<std::uint8_t> bytes = sampleLog().encode();
    StrokeLog back;
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        ASSERT_FALSE(back.decode({bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)})) << size;
        EXPECT_TRUE(back.edits().empty());
    }
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        std::vector<std::uint8_t> changed = bytes;
        changed[at] ^= 0x10;
        ASSERT_FALSE(back.decode(changed)) << at;
    }
    // With its check made right, structure that does not hold up is refused too (the fuzz entry's
    // promise): a sample count beyond the file, an unknown kind, another version.
    const std::vector<std::uint8_t> body(bytes.begin(), bytes.end() - 8);
    auto withCount = body;
    withCount[4 + 2 + 2 + 2 + 8 + 4 + 1 + 4 + 1 + 3 + 4] = 0xff;  // the first stroke's sample count
    auto withKind = body;
    withKind[4 + 2 + 2 + 2 + 8 + 4] = 9;
    auto withVersion = body;
    withVersion[4] = 2;
    for (const auto& spoilt : {withCount, withKind, withVersion}) {
        const std::string input(spoilt.begin(), spoilt.end());
        EXPECT_EQ(qzfuzz::feedStrokeLog(input), "");
        std::vector<std::uint8_t> file = spoilt;
        const std::uint64_t check = StrokeLog::fingerprint(file.data(), file.size());
        const auto* raw = reinterpret_cast<const std::uint8_t*>(&check);
        file.insert(file.end(), raw, raw + 8);
        EXPECT_FALSE(back.decode(file));
    }
    EXPECT_EQ(qzfuzz::feedStrokeLog(std::string(body.begin(), body.end())), "");
}

}  // namespace
