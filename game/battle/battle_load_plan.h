#pragma once
// What the battle's load leaves out: the charts and song clips of every level
// but the one about to be played.
#include "platform/loader/load_plan.h"

namespace quorest::game {

class LevelTable;

// The plan for playing `level` (nothing left out when the table has no such level).
LoadPlan battleLoadPlan(const LevelTable& levels, int level);

// The plan for the level the settings name (level 1 when none is stored).
LoadPlan battleLoadPlan(Services& services);

}  // namespace quorest::game
