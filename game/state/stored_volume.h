#pragma once
// A stored volume (music, effects or voices), 0.5 while its key is absent.
#include "platform/store/settings_store.h"

namespace quorest::game {

inline float storedVolume(const SettingsStore& s, const char* key) { return s.hasKey(key) ? s.getFloat(key) : 0.5f; }

}  // namespace quorest::game
