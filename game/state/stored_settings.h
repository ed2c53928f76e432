#pragma once
// Stored options as the game reads them, with their values while a key is
// absent: a volume (music, effects or voices) 0.5, the button layout 1.
#include "game/state/settings_keys.h"
#include "platform/store/settings_store.h"

namespace quorest::game {

inline float storedVolume(const SettingsStore& s, const char* key) { return s.hasKey(key) ? s.getFloat(key) : 0.5f; }

inline int storedButtonLayout(const SettingsStore& s) {
    return s.hasKey(keys::kButtonLayout) ? s.getInt(keys::kButtonLayout) : 1;
}

}  // namespace quorest::game
