#pragma once
// The note chart: a part kind of the game's scene data. A carrier object
// names a chart file; loading it makes one note object per entry under the
// carrier (its lane's tag, its local height, a trigger area), riding with it.
#include <set>
#include <string>

namespace quorest {
class ComponentRegistry;
}

namespace quorest::game {

// The tags of the notes: four lanes of each side, opponent (1) and player (2).
const std::set<std::string>& noteTags();

void registerNoteChart(ComponentRegistry& registry);

}  // namespace quorest::game
