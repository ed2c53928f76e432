/*
 * Computes the difficulty an arrow press leads to without changing any state: the level's rule is
 * chosen first, then the value toggles or moves by one with wrap-around.
 */
#include "game/menus/difficulty_step.h"

namespace quorest::game {

bool tutorialDifficulties(const LevelTable& levels, int level) {
    // Levels below 1 are never looked up and count as not restricted.
    const LevelFacts* lv = level >= 1 ? levels.nearest(level) : nullptr;
    return lv && lv->tutorialDifficulties;
}

std::optional<int> stepDifficulty(const LevelTable& levels, int level, int d, StepDirection dir) {
    if (level <= 0) return std::nullopt;
    if (tutorialDifficulties(levels, level)) {
        // The tutorial allows only 5 and 6: either arrow toggles them.
        if (d == 6) return 5;
        if (d == 5) return 6;
        return std::nullopt;
    }
    if (dir == StepDirection::Left) {
        const int n = d - 1;
        return n < 1 ? 6 : n;
    }
    const int n = d + 1;
    return n > 6 ? 1 : n;
}

}  // namespace quorest::game
