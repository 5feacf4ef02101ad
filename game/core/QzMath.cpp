// QzMath: the Bézier terms are evaluated in 32-bit floats in one fixed order, so a stroke samples to
// the same points on every build.
#include "game/core/QzMath.h"

#include <string_view>

// Samples cubic curves into stroke dabs, splits strings and XORs text with a repeating key,
// keeping no state between calls. For a stroke, TakeSmoothedCurve gets the number of dabs from the
// chord, ComputeBezier spreads that many values of t evenly, and PointOnCubicBezier evaluates each
// of them.
engine::Vec2 QzMath::PointOnCubicBezier(const engine::Vec2* controls, float t) {
    const engine::Vec2& p0 = controls[0];
    const engine::Vec2& p1 = controls[1];
    const engine::Vec2& p2 = controls[2];
    const engine::Vec2& p3 = controls[3];

    // Coefficients of p0 + c*t + b*t^2 + a*t^3. Evenly spaced x values 0, 1, 2, 3 give cx = 3, bx
    // = 0 and ax = 0, a straight run.
    float cx = 3.0f * (p1.x - p0.x);
    float bx = 3.0f * (p2.x - p1.x) - cx;
    float ax = p3.x - p0.x - cx - bx;
    float cy = 3.0f * (p1.y - p0.y);
    float by = 3.0f * (p2.y - p1.y) - cy;
    float ay = p3.y - p0.y - cy - by;

    float tSquared = t * t;
    float tCubed = tSquared * t;
    return {p0.x + ((ax * tCubed + bx * tSquared) + cx * t), p0.y + ((ay * tCubed + by * tSquared) + cy * t)};
}

void QzMath::ComputeBezier(const engine::Vec2* controls, int count, engine::Vec2* out) {
    // One sample has no spacing; 1 / 0 would turn it into NaN.
    if (count < 2) {
        if (count == 1) out[0] = controls[0];
        return;
    }
    // Five samples give a step of 0.25, so t runs 0, 0.25, 0.5, 0.75, 1.
    float step = static_cast<float>(1.0 / (count - 1));
    for (int i = 0; i < count; ++i) out[i] = PointOnCubicBezier(controls, step * static_cast<float>(i));
}

std::vector<engine::Vec2> QzMath::TakeSmoothedCurve(std::vector<engine::Vec2>& points, int (*dabCount)(float chord)) {
    if (points.size() < 4) return {};
    std::vector<engine::Vec2> dabs(static_cast<std::size_t>(dabCount(points[0].distance(points[3]))));
    ComputeBezier(points.data(), static_cast<int>(dabs.size()), dabs.data());
    // Each call takes one curve: seven points give one from points 0 to 3, then one from 3 to 6,
    // and leave the last point waiting.
    points.erase(points.begin(), points.begin() + 3);
    return dabs;
}

std::vector<std::string> QzMath::split(const char* text, const char* delimiters) {
    std::vector<std::string> tokens;
    if (text == nullptr) return tokens;
    std::string_view rest(text);
    std::string_view cuts(delimiters != nullptr ? delimiters : "");
    while (!rest.empty()) {
        // Skipping the whole run of delimiters is what prevents empty tokens: ",a,,b" cut at ","
        // gives "a" and "b".
        std::size_t start = rest.find_first_not_of(cuts);
        if (start == std::string_view::npos) break;
        std::size_t end = rest.find_first_of(cuts, start);
        tokens.emplace_back(rest.substr(start, end - start));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    }
    return tokens;
}

std::string& QzMath::XOREndcode(std::string& text, const unsigned char* key) {
    if (key == nullptr) return text;
    // The key index restarts at 0 on each call, so a text must be passed whole, not in arbitrary
    // pieces; the key needs seven bytes.
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char>(static_cast<unsigned char>(text[i]) ^ key[i % 7]);
    }
    return text;
}

std::string& QzMath::XORDecode(std::string& text, const unsigned char* key) { return XOREndcode(text, key); }
