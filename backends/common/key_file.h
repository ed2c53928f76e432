#pragma once
// The key bindings file, content/input.json, read the same way by every
// frontend: {"scenes": {"<scene>": {"<key name>": "<object>" | ["<object>", ...]}}}.
// Each frontend turns the key names into its own keys.
#include <functional>
#include <string>
#include <vector>

namespace quorest::common {

// Throws std::runtime_error "<file>: <where>: <what>" (`where` is a JSON pointer).
[[noreturn]] void keyFileError(const std::string& file, const std::string& where, const std::string& what);

// Reads the file's shape and calls `bind` for each key of each scene, in order,
// with the key's JSON pointer and the objects it names (never empty). Throws
// as keyFileError does, for the file's shape or from `bind`.
void readKeyFile(const std::string& text, const std::string& file,
                 const std::function<void(const std::string& scene, const std::string& keyName, const std::string& where,
                                          std::vector<std::string> objects)>& bind);

}  // namespace quorest::common
