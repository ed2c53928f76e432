#pragma once
// Scripted players for the balance tool: which of a chart's player notes
// (in the order they reach their targets) the player hits.
#include <string>
#include <vector>

namespace quorest::balance {

// Times (seconds into the song) of a level's player notes, sorted, read from
// the generated chart charts/level<N>_player.json under `generatedDir`.
// Throws std::runtime_error naming the chart when it is missing, not a file,
// too large, holds a key twice, nests too deep or is no chart.
std::vector<double> playerNoteTimes(const std::string& generatedDir, int level);

// How a player who hits `share` (0..1) of the notes picks the ones missed.
enum class Model {
    Even,        // misses spread evenly over the song
    QuickFirst,  // misses the notes that follow their predecessor soonest: a player under pressure
};
const char* modelName(Model m);

// One entry per note, true for a hit; exactly round(share * n) hits.
std::vector<bool> planHits(const std::vector<double>& noteTimes, double share, Model model);

// A player who cannot tap again sooner than `gap` seconds after a tap: hits
// every note that comes at least `gap` after the last note hit.
std::vector<bool> planReach(const std::vector<double>& noteTimes, double gap);

// The slowest such player (largest gap, in steps of 5 ms) who still hits at
// least `share` of the notes: how quick a level asks the player to be.
double gapForShare(const std::vector<double>& noteTimes, double share);

}  // namespace quorest::balance
