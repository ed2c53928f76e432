#pragma once
// The values of the options every frontend takes the same way: the seed and
// the store values given with --set (the desktop's command line and the web
// page's address alike). Each throws std::runtime_error with a message that
// says what was expected.
#include <cstdint>
#include <string>
#include <utility>

#include "platform/store/settings_store.h"

namespace quorest::common {

// A whole number from 0 to 2^64 - 1, all of `text` (no sign, no spaces).
std::uint64_t parseSeed(const std::string& option, const std::string& text);

// "int:KEY=V" (a 32-bit whole number) or "float:KEY=V" (a finite number).
std::pair<std::string, SettingsStore::Value> parseStoreValue(const std::string& option, const std::string& text);

}  // namespace quorest::common
