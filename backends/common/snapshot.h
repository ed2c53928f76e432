#pragma once
// The state of a run, as JSON: the report a headless run prints (and any
// frontend can give), and the end state a recording keeps and a replay must
// reach. Both read the same things: scene, time, store, labels.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/runtime/runtime.h"

namespace quorest::common {

// Reads OBJECT.Component.field through the registry; null when unknown.
// Object names may contain dots: the path splits from the right.
nlohmann::ordered_json readField(Runtime& rt, const std::string& path);

// The report: scene, scene index, scenes visited, fixed steps, frames, game
// time, time scale, every store key ({"type","value"}), every label's text,
// the watched fields and the warnings logged.
nlohmann::ordered_json report(Runtime& rt, const std::vector<std::string>& scenesVisited,
                              const std::vector<std::string>& watch);

// Every store key, in byte order: typed {"type":"int","value":2}, else
// {"int":2}. Linear in the keys (the store's keys are unique already).
nlohmann::ordered_json storeOf(const SettingsStore& store, bool typed);

// The end state of a recording: scene, frames, fixed steps, game time, store
// ({"int"|"float": value}) and labels.
nlohmann::ordered_json endState(Runtime& rt);

}  // namespace quorest::common
