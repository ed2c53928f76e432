#pragma once
// The player's timing settings as the game uses them: the audio offset,
// clamped to its range, and strict presses.
#include <algorithm>

#include "game/state/settings_keys.h"
#include "platform/store/settings_store.h"

namespace quorest::game {

inline constexpr int kAudioOffsetMin = -400, kAudioOffsetMax = 400;

// Milliseconds; 0 when absent, a stored value outside the range taken at its nearest end.
inline int storedAudioOffset(const SettingsStore& s) {
    return std::clamp(s.getInt(keys::kAudioOffset), kAudioOffsetMin, kAudioOffsetMax);
}

inline bool strictPresses(const SettingsStore& s) { return s.getInt(keys::kStrictPresses) == 1; }

}  // namespace quorest::game
