#pragma once
// Keyboard bindings in the browser, from content/input.json. The file names
// keys as the window does (SDL's names: "Left", "D", "Space", "Return",
// "Keypad Enter", "Escape"); the page reports keys by the same names (it maps
// the browser's key codes to them), so one file serves both frontends.
#include <map>
#include <string>
#include <vector>

namespace quorest::web {

class WebKeyBindings {
public:
    // Parses the bindings; throws std::runtime_error naming the file, the place
    // (a JSON pointer) and what was expected. `known` are the key names the page
    // can report; a name outside them is an error, as in the window.
    static WebKeyBindings parse(const std::string& text, const std::string& fileName,
                                const std::vector<std::string>& known);

    // The objects a key (by the page's name) is bound to in a scene, in order of preference.
    const std::vector<std::string>& objects(const std::string& scene, const std::string& key) const;

private:
    std::map<std::string, std::map<std::string, std::vector<std::string>>> scenes_;  // key names in lower case
};

// Splits the page's list of key names (one a line).
std::vector<std::string> splitLines(const std::string& text);

}  // namespace quorest::web
