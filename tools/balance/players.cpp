#include "tools/balance/players.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/base/file_read.h"
#include "platform/base/json_checks.h"

namespace quorest::balance {

// Read as the game reads a chart: bounded, a regular file, no key twice and
// no nesting past the limit before the parse.
std::vector<double> playerNoteTimes(const std::string& generatedDir, int level) {
    const std::string path = generatedDir + "/charts/level" + std::to_string(level) + "_player.json";
    std::string error;
    const auto text = readWholeFile(path, error);
    if (!text) throw std::runtime_error(path + ": cannot read the chart: " + error);
    if (const auto p = json_checks::scan(*text)) throw std::runtime_error(path + ": " + json_checks::describe(*p));
    std::vector<double> times;
    try {
        const auto chart = nlohmann::json::parse(*text);
        for (const auto& n : chart.at("notes")) times.push_back(n.at("t").get<double>());
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
    std::sort(times.begin(), times.end());
    return times;
}

const char* modelName(Model m) { return m == Model::Even ? "even" : "quick notes missed first"; }

std::vector<bool> planHits(const std::vector<double>& noteTimes, double share, Model model) {
    const std::size_t n = noteTimes.size();
    share = std::clamp(share, 0.0, 1.0);
    const auto hits = static_cast<std::size_t>(std::lround(share * static_cast<double>(n)));
    std::vector<bool> plan(n, false);
    if (model == Model::Even) {
        // the k-th hit goes to note floor((k + 0.5) * n / hits): spread like a steady hand
        for (std::size_t k = 0; k < hits; ++k)
            plan[std::min(n - 1, static_cast<std::size_t>((static_cast<double>(k) + 0.5) * static_cast<double>(n) /
                                                          static_cast<double>(hits)))] = true;
        return plan;
    }
    // the notes with the shortest gap after the note before them are missed first;
    // among equal gaps the later note goes first (a tiring player)
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    auto gap = [&](std::size_t i) { return i == 0 ? 1e9 : noteTimes[i] - noteTimes[i - 1]; };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const double ga = std::round(gap(a) * 1000), gb = std::round(gap(b) * 1000);
        return ga != gb ? ga < gb : a > b;
    });
    for (std::size_t k = n - hits; k < n; ++k) plan[order[k]] = true;
    return plan;
}

// Takes each note as soon as the gap allows. Times 0, 0.2, 0.4 and 0.7 with a gap of 0.35 hit the
// first and third; the last comes only 0.3 after a hit.
std::vector<bool> planReach(const std::vector<double>& noteTimes, double gap) {
    std::vector<bool> plan(noteTimes.size(), false);
    double last = -1e9;
    for (std::size_t i = 0; i < noteTimes.size(); ++i)
        if (noteTimes[i] - last >= gap - 1e-9) {
            plan[i] = true;
            last = noteTimes[i];
        }
    return plan;
}

double gapForShare(const std::vector<double>& noteTimes, double share) {
    const double need = share * static_cast<double>(noteTimes.size());
    // Tries from the slowest player down, so the first gap that reaches the share is the largest.
    // If even 5 ms falls short, the result is 0.
    for (int ms = 2000; ms > 0; ms -= 5) {
        const auto plan = planReach(noteTimes, ms / 1000.0);
        if (static_cast<double>(std::count(plan.begin(), plan.end(), true)) >= need - 1e-9) return ms / 1000.0;
    }
    return 0;
}

}  // namespace quorest::balance
