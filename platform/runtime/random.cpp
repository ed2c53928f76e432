#include "platform/runtime/random.h"

namespace quorest {

int Random::below(int n) {
    if (n <= 0) return 0;
    std::uniform_int_distribution<int> d(0, n - 1);
    return d(gen_);
}

float Random::between(float a, float b) {
    if (b < a) std::swap(a, b);
    // Uniform on [a, b] with both ends reachable: draw on a fine integer grid.
    std::uniform_int_distribution<std::uint32_t> d(0, 1u << 24);
    const float t = static_cast<float>(d(gen_)) / static_cast<float>(1u << 24);
    return a + (b - a) * t;
}

}  // namespace quorest
