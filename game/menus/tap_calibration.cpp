/*
 * Turns recorded tap and click times into one verdict on how late the player taps. Taps are
 * matched to clicks, the matched errors are reduced to a median, and the distances from that
 * median give the spread that decides whether the result can be used.
 */
#include "game/menus/tap_calibration.h"

#include <algorithm>
#include <cmath>

namespace quorest::game {

namespace {

// Takes a copy, so sorting leaves the caller's order alone. The list must not be empty: an even
// count reads the element before the middle.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

TapMeasure measureTaps(const std::vector<double>& clicks, const std::vector<double>& taps, const TapRules& rules) {
    std::vector<int> tapsOn(clicks.size(), 0);
    std::vector<double> errorOf(clicks.size(), 0);
    for (double t : taps) {
        std::size_t nearest = clicks.size();
        for (std::size_t i = 0; i < clicks.size(); ++i)
            if (nearest == clicks.size() || std::fabs(t - clicks[i]) < std::fabs(t - clicks[nearest])) nearest = i;
        if (nearest == clicks.size() || std::fabs(t - clicks[nearest]) > rules.window) continue;
        ++tapsOn[nearest];
        // A second tap overwrites this error, which does no harm because a click with two taps is
        // dropped below.
        errorOf[nearest] = t - clicks[nearest];
    }
    std::vector<double> errors;
    for (std::size_t i = 0; i < clicks.size(); ++i)
        if (tapsOn[i] == 1) errors.push_back(errorOf[i]);

    TapMeasure m;
    m.answered = static_cast<int>(errors.size());
    // The verdict is still TooFew here, its default.
    if (errors.empty()) return m;
    const double mid = median(errors);
    std::vector<double> distances;
    distances.reserve(errors.size());
    for (double e : errors) distances.push_back(std::fabs(e - mid));
    m.medianMs = static_cast<int>(std::lround(mid * 1000));
    m.spreadMs = static_cast<int>(std::lround(median(distances) * 1000));
    if (m.answered < rules.enough) m.verdict = TapMeasure::Verdict::TooFew;
    else if (m.spreadMs > rules.maxSpreadMs) m.verdict = TapMeasure::Verdict::TooScattered;
    else m.verdict = TapMeasure::Verdict::Measured;
    return m;
}

}  // namespace quorest::game
