// Random: r / 2^31 scaled to the range and rounded, all in 32-bit floats, so a given seed yields the
// same sequence of picks everywhere.
#include "game/core/Random.h"

#include <sys/time.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

bool Random::seeded = false;

int Random::get(int a, int b) {
    if (!seeded) {
        struct timeval now;
        gettimeofday(&now, nullptr);
        long long millis = static_cast<long long>(now.tv_sec) * 1000 + now.tv_usec / 1000;
        srand48(static_cast<long>(static_cast<std::uint32_t>(millis)));
        seeded = true;
    }
    return random(a, b);
}

int Random::get(int a) { return get(0, a); }

int Random::random(int a, int b) {
    int lo = std::min(a, b);
    int hi = std::max(a, b);
    // The span in 64 bits: hi - lo overflows an int for ranges wider than INT_MAX.
    float span = static_cast<float>(static_cast<long long>(hi) - lo);
    float r = static_cast<float>(lrand48());
    float pick = std::round(r * 0x1p-31f * span) + static_cast<float>(lo);
    // Past 2^24 the float sum can round beyond an end, even beyond INT_MAX, where converting it
    // would be undefined; clamp first.
    double clamped = std::clamp(static_cast<double>(pick), static_cast<double>(lo), static_cast<double>(hi));
    return static_cast<int>(clamped);
}
