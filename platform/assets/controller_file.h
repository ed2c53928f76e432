#pragma once
// An animation controller file read and checked (docs/animation-format.md):
// every value of the right kind and within its range, every key known, each
// fault refused with the file and the place ("at /clips/idle/length").
// The base of an override controller is read by the caller first.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/anim/animation.h"

namespace quorest {

struct Sprite;

// Override controllers read their base first; a chain longer than this is
// refused rather than read one level of the stack at a time.
inline constexpr int kMaxControllerChain = 16;

// Fills `c` from `j` (everything but `base`); throws ContentError.
void readController(const nlohmann::ordered_json& j, const std::string& file, AnimController& c,
                    const std::function<const Sprite*(const std::string&)>& sprite);

}  // namespace quorest
