#pragma once
// The stepping rule of the four difficulty arrows (menu and battle panel).
#include <optional>

#include "game/state/level_table.h"

namespace quorest::game {

enum class StepDirection { Left, Right };

// The difficulty an arrow gives at level `level` from difficulty `d`, or
// nothing when the arrow does nothing (and must not refresh):
// a level of all difficulties: left d-1 (below 1 wraps to 6), right d+1 (above
// 6 wraps to 1); a level of the tutorial's difficulties: 5 <-> 6 with either
// arrow, any other d unchanged; level <= 0: nothing. A number past the table
// follows the last level.
std::optional<int> stepDifficulty(const LevelTable& levels, int level, int d, StepDirection dir);

// The level allows only the tutorial's difficulties 5 and 6.
bool tutorialDifficulties(const LevelTable& levels, int level);

}  // namespace quorest::game
