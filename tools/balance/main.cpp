// balance: plays every level at every difficulty headless, idle and with a
// scripted player, and prints the health, result and stars of each battle.
//
//   balance                         the table of docs/balance.md (markdown)
//   balance --level N --difficulty D [--share S] [--model even|quick] [--gap SECONDS] [--curve]
//                                   one battle; --curve prints the health per clock tick
//   --content DIR --generated DIR   content folders (default: this build's)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "tools/balance/play.h"
#include "tools/balance/players.h"

using namespace quorest::balance;

namespace {

// Returns the status itself so that main can end with it: 2 for a bad command line, against 1 for
// a battle that threw.
int usage() {
    std::cerr << "usage: balance [--content DIR --generated DIR]\n"
                 "       balance --level N --difficulty D [--share S | --gap SECONDS] [--model even|quick] [--curve]\n";
    return 2;
}

// A defeat at tick 95 reads "defeated at 1:35"; a finished song gives its stars, with the singular
// for exactly one.
std::string outcome(const PlayResult& r) {
    char b[96];
    if (r.defeated) std::snprintf(b, sizeof b, "defeated at %d:%02d", r.endTick / 60, r.endTick % 60);
    else std::snprintf(b, sizeof b, "survives, %d star%s", r.stars, r.stars == 1 ? "" : "s");
    return b;
}

// A plan is matched to notes by counting them as they arrive, so a finished song with another
// count than the chart means the plan may not have met the notes it was made for. A defeat ends
// the song early and is exempt. The warning goes to standard error, which leaves the printed table
// intact.
PlayResult play(const Roots& roots, int level, int difficulty, double share, Model model) {
    const auto times = playerNoteTimes(roots.generated, level);
    PlayResult r = playLevel(roots, level, difficulty, planHits(times, share, model));
    if (!r.defeated && r.notes != static_cast<int>(times.size()))
        std::fprintf(stderr, "balance: level %d: %d notes reached their targets, the chart holds %zu\n", level, r.notes,
                     times.size());
    return r;
}

int table(const Roots& roots) {
    constexpr double kGap = 0.35;  // a beginner, who taps at most once every 0.35 s
    std::printf(
        "| Level | Notes | Taps every ... s for 70 %% | Difficulty | Idle | 70 %% of the notes | min / end health | "
        "Tapping every 0.35 s: hits | result | min / end health |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
    for (int level = 1; level <= levelCount(roots); ++level) {
        // The note times and the reachable notes depend on the level alone, so they are worked out
        // once and serve every difficulty row.
        const auto times = playerNoteTimes(roots.generated, level);
        const auto reach = planReach(times, kGap);
        // With 80 of 100 notes reachable this is 0.8, printed as 80 %. It is the share planned;
        // the battle may still end before all those notes arrive.
        const double reachShare = double(std::count(reach.begin(), reach.end(), true)) / double(times.size());
        // A level held to the tutorial's difficulties starts at 5 and gets a single row; the
        // others get five. Difficulty 6 is left to the single-battle form.
        for (int d = firstDifficulty(roots, level); d <= 5; ++d) {
            const PlayResult idle = play(roots, level, d, 0.0, Model::Even);
            const PlayResult p70 = play(roots, level, d, 0.7, Model::Even);
            const PlayResult slow = playLevel(roots, level, d, reach);
            std::printf("| %d | %zu | %.3f | %d | %s | %s | %.0f / %.0f | %.0f %% | %s | %.0f / %.0f |\n", level,
                        times.size(), gapForShare(times, 0.7), d, outcome(idle).c_str(), outcome(p70).c_str(),
                        p70.minHealth, p70.endHealth, reachShare * 100, outcome(slow).c_str(), slow.minHealth,
                        slow.endHealth);
            // Each row costs three whole battles, so it is pushed out as soon as it is ready, even
            // into a pipe.
            std::fflush(stdout);
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Roots roots{QUOREST_CONTENT_DIR, QUOREST_GENERATED_DIR};
    // Level 0 stands for no level given and selects the table. A level given without a difficulty
    // is played at 5.
    int level = 0, difficulty = 5;
    double share = 0, gap = 0;
    bool curve = false;
    Model model = Model::Even;
    std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        // An option that takes a value matches only when another argument follows. "--level" as
        // the last word therefore falls through the whole chain to the usage text.
        const bool more = i + 1 < args.size();
        if (args[i] == "--content" && more) roots.content = args[++i];
        else if (args[i] == "--generated" && more) roots.generated = args[++i];
        else if (args[i] == "--level" && more) level = std::atoi(args[++i].c_str());
        else if (args[i] == "--difficulty" && more) difficulty = std::atoi(args[++i].c_str());
        else if (args[i] == "--share" && more) share = std::atof(args[++i].c_str());
        else if (args[i] == "--gap" && more) gap = std::atof(args[++i].c_str());
        else if (args[i] == "--model" && more) {
            const std::string m = args[++i];
            if (m == "even") model = Model::Even;
            else if (m == "quick") model = Model::QuickFirst;
            else return usage();
        } else if (args[i] == "--curve") curve = true;
        else return usage();
    }
    try {
        if (level == 0) return table(roots);
        // Stays inside the try block because levelCount reads the level table, which can throw.
        // The level is checked first, so what follows deals only with levels the table holds.
        if (level < 1 || level > levelCount(roots) || difficulty < 1 || difficulty > 6 || share < 0 || share > 1)
            return usage();
        // A positive gap takes precedence: the plan then comes from the tapping limit, and share
        // and model have no part in it. This path also goes round play() and its check of the note
        // count.
        const PlayResult r =
            gap > 0 ? playLevel(roots, level, difficulty, planReach(playerNoteTimes(roots.generated, level), gap))
                    : play(roots, level, difficulty, share, model);
        if (gap > 0) std::printf("a player tapping at most every %.3f s: ", gap);
        std::printf(
            "level %d, difficulty %d, %s player hitting %.0f %%: %d notes, %d hits, %d misses; %s; health min "
            "%.1f, end %.1f\n",
            level, difficulty, modelName(model), share * 100, r.notes, r.hits, r.misses, outcome(r).c_str(),
            r.minHealth, r.endHealth);
        // Tick 125 prints as 2:05.
        if (curve)
            for (const auto& p : r.curve) std::printf("%d:%02d %.1f\n", p.tick / 60, p.tick % 60, p.health);
    } catch (const std::exception& e) {
        // Errors such as an unreadable chart or a missing battle component end here as one message
        // and status 1.
        std::cerr << "balance: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
