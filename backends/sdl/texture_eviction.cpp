/*
 * Picks which cached textures to give up, without freeing anything itself: the result lists
 * indices into `cached`, in the order chosen. Nothing is dropped while the total is within the
 * budget. Otherwise up to three passes run over the entries, least recently used first, each
 * sparing those used within its own number of frames.
 */
#include "backends/sdl/texture_eviction.h"

#include <algorithm>
#include <numeric>

namespace quorest::sdl {

std::vector<TextureDrop> texturesToDrop(const std::vector<CachedUse>& cached, long long total, long long frame,
                                        const TextureLimits& limits) {
    std::vector<TextureDrop> out;
    if (total <= limits.budget) return out;
    std::vector<std::size_t> order(cached.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return cached[a].lastUsed < cached[b].lastUsed; });
    std::vector<long long> left(cached.size());  // pixels each still holds
    for (std::size_t i = 0; i < cached.size(); ++i) left[i] = cached[i].pixels;
    std::vector<bool> sourceGone(cached.size(), false);
    auto pass = [&](long long target, long long keepFrames, bool sources) {
        for (std::size_t i : order) {
            if (total <= target) return;
            if (left[i] == 0 || cached[i].lastUsed >= frame - keepFrames) continue;
            if (sources) {
                if (sourceGone[i] || cached[i].sourcePixels <= 0) continue;
                sourceGone[i] = true;
                total -= cached[i].sourcePixels;
                // Taking the source off here keeps a later full drop from counting it twice: of
                // 100 pixels with 40 in the source, 60 remain. Such an entry can be listed twice,
                // source first.
                left[i] -= cached[i].sourcePixels;
                out.push_back({i, true});
            } else {
                total -= left[i];
                left[i] = 0;
                out.push_back({i, false});
            }
        }
    };
    pass(limits.budget * 3 / 4, limits.staleFrames, false);
    if (total > limits.bound) pass(limits.bound, limits.holdSourceFrames, true);
    if (total > limits.bound) pass(limits.bound, limits.holdFrames, false);
    return out;
}

}  // namespace quorest::sdl
