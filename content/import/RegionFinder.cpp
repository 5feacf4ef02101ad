#include "content/import/RegionFinder.h"

#include <algorithm>
#include <cstddef>

namespace content {
namespace {

using Mask = std::vector<std::uint8_t>;

// A 3 x 3 dilation (grow = true) or erosion of a mask; outside the picture counts as unset for
// growing and as set for shrinking, so lines touching the border do not shrink away.
Mask morph(const Mask& in, int w, int h, bool grow) {
    Mask out(in.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            bool any = false, all = true;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    const bool set = nx < 0 || ny < 0 || nx >= w || ny >= h ? !grow : in[ny * w + nx] != 0;
                    any |= set;
                    all &= set;
                }
            }
            out[y * w + x] = grow ? any : all;
        }
    }
    return out;
}

// Labels the 4-connected areas where `line` is unset; returns the label per pixel (-1 on lines)
// and fills `sizes`.
std::vector<int> labelAreas(const Mask& line, int w, int h, std::vector<int>& sizes) {
    std::vector<int> label(line.size(), -1);
    std::vector<int> stack;
    for (int start = 0; start < w * h; ++start) {
        if (line[start] || label[start] >= 0) continue;
        const int id = static_cast<int>(sizes.size());
        sizes.push_back(0);
        label[start] = id;
        stack.push_back(start);
        while (!stack.empty()) {
            const int k = stack.back();
            stack.pop_back();
            ++sizes[id];
            const int x = k % w, y = k / w;
            const int next[4] = {x > 0 ? k - 1 : -1, x + 1 < w ? k + 1 : -1, y > 0 ? k - w : -1,
                                 y + 1 < h ? k + w : -1};
            for (int n : next) {
                if (n < 0 || line[n] || label[n] >= 0) continue;
                label[n] = id;
                stack.push_back(n);
            }
        }
    }
    return label;
}

}  // namespace

RegionMap findRegions(const std::vector<std::uint8_t>& darkness, int w, int h) {
    RegionMap map;
    map.width = w, map.height = h;
    const std::size_t n = static_cast<std::size_t>(w) * h;
    Mask line(n);
    for (std::size_t k = 0; k < n; ++k) line[k] = darkness[k] >= kLineDarkness;
    const Mask closed = morph(morph(line, w, h, true), w, h, false);
    map.ink.assign(n, 0);
    for (std::size_t k = 0; k < n; ++k) map.ink[k] = closed[k] && !line[k] ? 255 : 0;

    std::vector<int> sizes;
    const std::vector<int> area = labelAreas(closed, w, h, sizes);

    // The outside: every area that touches the border.
    std::vector<bool> outside(sizes.size(), false);
    for (int x = 0; x < w; ++x) {
        for (int y : {0, h - 1}) {
            if (area[y * w + x] >= 0) outside[area[y * w + x]] = true;
        }
    }
    for (int y = 0; y < h; ++y) {
        for (int x : {0, w - 1}) {
            if (area[y * w + x] >= 0) outside[area[y * w + x]] = true;
        }
    }
    // Regions in reading order of their first pixel; the outside becomes the owner "outside" (-2).
    constexpr int kOutside = -2;
    std::vector<int> regionOf(sizes.size(), -1);
    for (std::size_t k = 0; k < n; ++k) {
        const int a = area[k];
        if (a < 0 || regionOf[a] != -1) continue;
        regionOf[a] = outside[a] ? kOutside : sizes[a] >= kSpeckArea ? map.count++ : -1;
    }

    // Everything that is not yet owned (lines, specks) goes to the nearest owner, breadth first.
    std::vector<int> owner(n, -1), distance(n, -1);
    std::vector<int> queue;
    queue.reserve(n);
    for (std::size_t k = 0; k < n; ++k) {
        if (area[k] < 0 || regionOf[area[k]] == -1) continue;
        owner[k] = regionOf[area[k]];
        distance[k] = 0;
        queue.push_back(static_cast<int>(k));
    }
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int k = queue[head];
        const int x = k % w, y = k / w;
        const int next[4] = {x > 0 ? k - 1 : -1, x + 1 < w ? k + 1 : -1, y > 0 ? k - w : -1,
                             y + 1 < h ? k + w : -1};
        for (int m : next) {
            if (m < 0 || distance[m] >= 0) continue;
            owner[m] = owner[k];
            distance[m] = distance[k] + 1;
            queue.push_back(m);
        }
    }
    map.owner.assign(n, -1);
    for (std::size_t k = 0; k < n; ++k) {
        const bool speck = area[k] >= 0 && regionOf[area[k]] == -1;
        if (owner[k] >= 0 && (speck || distance[k] <= kReachUnderInk)) map.owner[k] = owner[k];
    }
    return map;
}

}  // namespace content
