#pragma once
// The player's timing settings as the game uses them: the audio and visual
// offsets, clamped to their ranges, and strict presses.
#include <algorithm>

#include "game/state/settings_keys.h"
#include "platform/store/settings_store.h"

namespace quorest::game {

inline constexpr int kAudioOffsetMin = -400, kAudioOffsetMax = 400;

// Milliseconds; 0 when absent, a stored value outside the range taken at its nearest end.
inline int storedAudioOffset(const SettingsStore& s) {
    return std::clamp(s.getInt(keys::kAudioOffset), kAudioOffsetMin, kAudioOffsetMax);
}

inline constexpr int kVisualOffsetMin = -300, kVisualOffsetMax = 300;

// Milliseconds; 0 when absent, a stored value outside the range taken at its nearest end.
inline int storedVisualOffset(const SettingsStore& s) {
    return std::clamp(s.getInt(keys::kVisualOffset), kVisualOffsetMin, kVisualOffsetMax);
}

inline bool strictPresses(const SettingsStore& s) { return s.getInt(keys::kStrictPresses) == 1; }

}  // namespace quorest::game
