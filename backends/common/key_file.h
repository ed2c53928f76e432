#pragma once
// The key bindings file, content/input.json, read the same way by every
// frontend: {"actions": {"<action>": {"label": "...", "store": "<store key>",
// "keys": ["<key name>", ...]}}, "scenes": {"<scene>": {"<key name>" |
// "@<action>": "<object>" | ["<object>", ...]}}}. "@left" binds whatever keys
// the action "left" has now (its defaults, or the player's own). Each
// frontend turns the key names into its own keys.
#include <functional>
#include <string>
#include <vector>

#include "platform/input/key_actions.h"

namespace quorest::common {

// Throws std::runtime_error "<file>: <where>: <what>" (`where` is a JSON pointer).
[[noreturn]] void keyFileError(const std::string& file, const std::string& where, const std::string& what);

// Reads the file's shape and calls `bind` for each key of each scene, in order,
// with the key's JSON pointer and the objects it names (never empty). Throws
// as keyFileError does, for the file's shape or from `bind`.
void readKeyFile(const std::string& text, const std::string& file,
                 const std::function<void(const std::string& scene, const std::string& keyName,
                                          const std::string& where, std::vector<std::string> objects)>& bind);

// The file's actions (none when it has no "actions"); throws as keyFileError
// does. `known` tells a key name the frontend can report (all when empty).
std::vector<KeyAction> readKeyActions(const std::string& text, const std::string& file,
                                      const std::function<bool(const std::string&)>& known = {});

}  // namespace quorest::common
