#pragma once
// Colours of the level arrows: pressed red while the pointer is down, white otherwise.
#include "platform/base/math.h"

namespace quorest::game {

constexpr Color kArrowPressed{1, 0.2f, 0, 1};
constexpr Color kArrowReleased{1, 1, 1, 1};

}  // namespace quorest::game
