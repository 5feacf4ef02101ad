// QzMath: Bézier sampling, splitting and the XOR scrambling pattern.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/QzMath.h"

namespace {

using engine::Vec2;

// The arch's control points are all 0 or 100, so each coordinate is 100 times a sum of weights. At
// t = 1/2 the weights are 1/8, 3/8, 3/8, 1/8: x takes P2 and P3 (1/2, so 50) and y takes P1 and P2
// (3/4, so 75).
TEST(QzMathBezier, PointMatchesTheBernsteinForm) {
    const Vec2 arch[4] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
    Vec2 mid = QzMath::PointOnCubicBezier(arch, 0.5f);
    EXPECT_FLOAT_EQ(mid.x, 50.0f);
    EXPECT_FLOAT_EQ(mid.y, 75.0f);
    Vec2 quarter = QzMath::PointOnCubicBezier(arch, 0.25f);
    // (1-t)^3 P0 + 3(1-t)^2 t P1 + 3(1-t) t^2 P2 + t^3 P3 at t = 1/4.
    EXPECT_FLOAT_EQ(quarter.x, 100.0f * (9.0f / 64 + 1.0f / 64));
    EXPECT_FLOAT_EQ(quarter.y, 100.0f * (27.0f / 64 + 9.0f / 64));
}

TEST(QzMathBezier, SmoothingTakesOneCurvePerThreeNewPointsAndJoinsThem) {
    // The dab count is the caller's: here one dab per 10 points of chord.
    const auto perTen = [](float chord) { return static_cast<int>(chord / 10); };
    // Three points are one short of a cubic's four controls, so the call must return nothing and
    // keep them for later.
    std::vector<Vec2> points = {{0, 0}, {10, 0}, {20, 0}};
    EXPECT_TRUE(QzMath::TakeSmoothedCurve(points, perTen).empty());
    EXPECT_EQ(points.size(), 3u) << "fewer than four points wait for more";

    points.push_back({60, 0});
    points.push_back({70, 5});
    // The first four points form the curve. Its chord from (0,0) to (60,0) is 60 long, so the
    // callback asks for 6 dabs. The fourth point stays in the list as the start of the next curve,
    // which then needs only three more.
    const std::vector<Vec2> dabs = QzMath::TakeSmoothedCurve(points, perTen);
    ASSERT_EQ(dabs.size(), 6u);
    EXPECT_EQ(dabs.front(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(dabs.back().x, 60.0f);
    EXPECT_EQ(points, (std::vector<Vec2>{{60, 0}, {70, 5}})) << "the curve's end begins the next one";
}

TEST(QzMathBezier, TwoSamplesAreTheEndPoints) {
    const Vec2 controls[4] = {{3, -7}, {40, 90}, {-15, 12}, {250, 31}};
    Vec2 out[2];
    QzMath::ComputeBezier(controls, 2, out);
    EXPECT_EQ(out[0], controls[0]);
    EXPECT_FLOAT_EQ(out[1].x, controls[3].x);
    EXPECT_FLOAT_EQ(out[1].y, controls[3].y);
}

TEST(QzMathBezier, EvenlySpacedCollinearControlsGiveEvenlySpacedSamples) {
    // With controls a third of the way apart the cubic reduces to a straight line at constant
    // speed. The line is 150 long, so 3 samples lie 75 apart and 7 samples 25 apart.
    const Vec2 line[4] = {{10, 20}, {40, 60}, {70, 100}, {100, 140}};
    for (int count : {3, 7, 100}) {
        SCOPED_TRACE(count);
        std::vector<Vec2> out(count);
        QzMath::ComputeBezier(line, count, out.data());
        float spacing = line[0].distance(line[3]) / static_cast<float>(count - 1);
        for (int i = 1; i < count; ++i) {
            EXPECT_NEAR(out[i - 1].distance(out[i]), spacing, 1e-3f) << "sample " << i;
        }
        EXPECT_NEAR(out[count - 1].x, 100.0f, 1e-3f);
        EXPECT_NEAR(out[count - 1].y, 140.0f, 1e-3f);
    }
}

TEST(QzMathBezier, OneSampleIsTheStartNotNaN) {
    const Vec2 controls[4] = {{5, 6}, {7, 8}, {9, 10}, {11, 12}};
    // The -1 values are sentinels that show a write past the requested count. One sample is the
    // edge case because a step of 1 / (count - 1) would divide by zero.
    Vec2 out[2] = {{-1, -1}, {-1, -1}};
    QzMath::ComputeBezier(controls, 1, out);
    EXPECT_EQ(out[0], controls[0]);
    EXPECT_EQ(out[1], Vec2(-1, -1));
    QzMath::ComputeBezier(controls, 0, out + 1);
    EXPECT_EQ(out[1], Vec2(-1, -1));
}

TEST(QzMathSplit, CutsAtAnyDelimiterWithoutEmptyTokens) {
    struct Case {
        const char* text;
        const char* delimiters;
        std::vector<std::string> tokens;
    };
    // The delimiters are a set of single characters, not one separator string. Null text gives no
    // tokens, while null or empty delimiters give the whole text as one token.
    const Case cases[] = {
        {"a,,b", ",", {"a", "b"}},
        {"", ",", {}},
        {nullptr, ",", {}},
        {",,,", ",", {}},
        {",a,", ",", {"a"}},
        {"frame12_7", "_", {"frame12", "7"}},
        {"a b;;c d", " ;", {"a", "b", "c", "d"}},
        {"abc", "", {"abc"}},
        {"abc", nullptr, {"abc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        EXPECT_EQ(QzMath::split(c.text, c.delimiters), c.tokens);
    }
}

TEST(QzMathXor, KeyIndexRunsZeroToSixThenStartsAgain) {
    // Each key byte has a different single bit, so a wrong key index changes the result. The
    // eighth letter shows the wrap back to byte 0.
    const unsigned char key[7] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40};
    std::string text = "ABCDEFGH";
    std::string& result = QzMath::XOREndcode(text, key);
    EXPECT_EQ(&result, &text);
    // 'A'^01 'B'^02 'C'^04 'D'^08 'E'^10 'F'^20 'G'^40 'H'^01
    EXPECT_EQ(text, std::string("\x40\x40\x47\x4C\x55\x66\x07\x49", 8));
    // Every call starts at key byte 0, so a second call restores the text.
    EXPECT_EQ(QzMath::XORDecode(text, key), "ABCDEFGH");

    std::string empty;
    EXPECT_EQ(QzMath::XOREndcode(empty, key), "");
}

TEST(QzMathXor, BytesThatBecomeZeroOrHighSurviveTheRoundTrip) {
    const unsigned char key[7] = {'{', 0xFF, 0x80, 0x00, 0x7F, 0x01, 0xAA};
    // The explicit length keeps the zero byte at index 1 from ending the literal. The first byte
    // equals the first key byte and so encodes to zero, which is why the size is checked too.
    std::string original("{\x00\x80\xFFz\x01\xAA{", 8);
    std::string text = original;
    QzMath::XOREndcode(text, key);
    EXPECT_EQ(text[0], '\0');
    EXPECT_EQ(text.size(), original.size());
    EXPECT_EQ(QzMath::XORDecode(text, key), original);
}

}  // namespace
