#include "platform/base/random.h"

#include <utility>

namespace quorest {

std::uint64_t Random::draw(std::uint64_t n) {
    // 2^64 mod n: the first `skip` values would make the low results more likely.
    const std::uint64_t skip = (0 - n) % n;
    for (;;) {
        const std::uint64_t x = gen_();
        if (x >= skip) return x % n;
    }
}

int Random::below(int n) {
    if (n <= 0) return 0;
    return static_cast<int>(draw(static_cast<std::uint64_t>(n)));
}

float Random::between(float a, float b) {
    if (b < a) std::swap(a, b);
    // Uniform on [a, b] with both ends reachable: a fine integer grid, ends included.
    constexpr std::uint64_t kGrid = 1u << 24;
    const float t = static_cast<float>(draw(kGrid + 1)) / static_cast<float>(kGrid);
    return a + (b - a) * t;
}

}  // namespace quorest
