#pragma once
// The one seeded random generator of a run. Its draws are our own fixed
// algorithm over the 64-bit Mersenne Twister (whose output the language
// fixes), so a seed gives the same sequence with every standard library and
// every frontend: the window, the headless runner and the web build.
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
    // Uniform in [0, n) for n >= 1, without bias: draws that fall in the
    // short last run of 2^64 mod n values are drawn again.
    std::uint64_t draw(std::uint64_t n);

    std::mt19937_64 gen_;
};

}  // namespace quorest
