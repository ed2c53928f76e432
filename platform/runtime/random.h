#pragma once
// The one seeded random generator of a run.
#include <cstdint>
#include <random>

namespace quorest {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
    void reseed(std::uint64_t seed) { gen_.seed(seed); }
    // Whole number uniform in [0, n); 0 when n <= 0.
    int below(int n);
    // Real uniform in [a, b], both ends included.
    float between(float a, float b);

private:
    std::mt19937_64 gen_;
};

}  // namespace quorest
