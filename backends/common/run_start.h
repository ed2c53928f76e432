#pragma once
// How a run starts, the same on every frontend: the store seeded from `--set`,
// then the first scene.
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/runtime.h"

namespace quorest::common {

// Writes the keys into the store and saves it once, so the run starts from them
// whatever happens next. No keys: the store is left untouched (not even saved).
void seedStore(SettingsStore& store, const std::vector<std::pair<std::string, SettingsStore::Value>>& sets);

// Loads the first scene: the build's first when `scene` is empty, else a scene
// of the build by name or any scene file. The build list, when there is one,
// still gives scene names and indices to a run started elsewhere. Throws
// SceneError when there is neither a build list nor a scene.
void startFirstScene(Runtime& rt, const std::string& scene, const std::string& buildFile);

// The scene file startFirstScene would load (a content path or a file path),
// or "" when there is none: for a frontend that prepares the scene first.
std::string firstSceneFile(Runtime& rt, const std::string& scene, const std::string& buildFile);

}  // namespace quorest::common
