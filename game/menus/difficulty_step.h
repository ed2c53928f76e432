#pragma once
// The stepping rule of the four difficulty arrows (menu and battle panel).
#include <optional>

namespace quorest::game {

enum class StepDirection { Left, Right };

// The difficulty an arrow gives at level `level` from difficulty `d`, or
// nothing when the arrow does nothing (and must not refresh):
// level >= 2: left d-1 (below 1 wraps to 6), right d+1 (above 6 wraps to 1);
// level 1: 5 <-> 6 with either arrow, any other d unchanged;
// level <= 0: nothing.
std::optional<int> stepDifficulty(int level, int d, StepDirection dir);

}  // namespace quorest::game
