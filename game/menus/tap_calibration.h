#pragma once
// The calibration's measure: taps against the clicks they answer. Each tap
// belongs to its nearest click, and only within `window` seconds of it; a
// click answered by exactly one tap counts (two or more taps on one click
// are a guess, not an answer). The result is the median of the counted
// errors, with their spread (the median distance of a counted error from
// that median); too few answered clicks or too wide a spread are refused.
#include <vector>

namespace quorest::game {

struct TapMeasure {
    enum class Verdict { Measured, TooFew, TooScattered };
    Verdict verdict = Verdict::TooFew;
    int answered = 0;  // clicks answered by exactly one tap
    int medianMs = 0;  // taps after the clicks (early: negative), milliseconds
    int spreadMs = 0;  // median distance of a counted tap from medianMs
};

struct TapRules {
    double window = 0.45;  // seconds either side of a click: a tap further off answers none
    int enough = 8;        // answered clicks needed
    int maxSpreadMs = 45;  // a wider spread is refused
};

// `clicks` and `taps` in seconds of game time, in any order.
TapMeasure measureTaps(const std::vector<double>& clicks, const std::vector<double>& taps, const TapRules& rules = {});

}  // namespace quorest::game
