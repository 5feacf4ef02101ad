// Key look-up and interpolation shared by every timeline.
#include "engine/skeleton/Timeline.h"

#include <algorithm>

namespace engine {

int keyAtOrBefore(const std::vector<float>& times, float time) {
    auto after = std::upper_bound(times.begin(), times.end(), time);
    return static_cast<int>(after - times.begin()) - 1;
}

bool KeyFrames::sample(float time, float* out) const {
    int key = keyAtOrBefore(times, time);
    if (key < 0) return false;
    auto k = static_cast<std::size_t>(key);
    auto n = static_cast<std::size_t>(channels);
    const float* from = &values[k * n];
    if (k + 1 == times.size()) {
        std::copy(from, from + n, out);
        return true;
    }
    // upper_bound puts `time` strictly before the next key, so the span is never zero.
    float fraction = (time - times[k]) / (times[k + 1] - times[k]);
    float eased = curves[k].apply(fraction);
    const float* to = from + n;
    for (std::size_t i = 0; i < n; ++i) out[i] = from[i] + (to[i] - from[i]) * eased;
    return true;
}

}  // namespace engine
