#pragma once
// One battle played headless by a scripted player: the game's own battle
// scene, lanes and rules, with a bot that presses a lane's button when the
// lane raises its hit permission for a note the plan hits.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "backends/headless/null_frontend.h"
#include "platform/runtime/runtime.h"

namespace quorest::balance {

struct Roots {
    std::string content;    // the source content folder
    std::string generated;  // the build's generated content (sounds, charts)
};

struct HealthPoint {
    int tick;       // battle clock, ticks since 0:00
    double health;  // the player's share of all points, percent
};

struct PlayResult {
    int level = 0, difficulty = 0;
    int notes = 0;  // player notes that reached their targets
    int hits = 0, misses = 0;
    bool defeated = false;
    int endTick = 0;  // clock when the battle ended (defeat or song end)
    double minHealth = 50, endHealth = 50;
    int stars = 0;                   // stars recorded at the song's end (0 after a defeat)
    std::vector<HealthPoint> curve;  // one point per clock tick of the song
};

// The levels of the game's level table (content/levels.json).
int levelCount(const Roots& roots);
// The easiest difficulty the level menu offers on a level: 5 on a level held
// to the tutorial's difficulties (5 and 6), else 1.
int firstDifficulty(const Roots& roots, int level);

// Plays level `level` at `difficulty`; `hits[k]` says whether the k-th player
// note to reach its target is hit (notes past the plan's end are missed).
// `seed` drives the game's random draws (the opponent's misses).
PlayResult playLevel(const Roots& roots, int level, int difficulty, const std::vector<bool>& hits, unsigned seed = 1);

// A battle played as above with its sound heard: `sink` gets what a device
// would play (the null frontend's sound sink), after `ready` has seen the
// runtime set up; `sets` go into the store before the battle starts.
struct Listening {
    std::function<void(Runtime&)> ready;
    headless::SoundSink sink;
    std::vector<std::pair<std::string, SettingsStore::Value>> sets;
};
PlayResult playLevel(const Roots& roots, int level, int difficulty, const std::vector<bool>& hits, unsigned seed,
                     const Listening& listening);

}  // namespace quorest::balance
