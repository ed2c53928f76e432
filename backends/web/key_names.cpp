/*
 * Reads the key bindings into one table per scene and finds the objects bound to a pressed key.
 * parse checks each key against the names the page can report, which splitLines cuts from its
 * list, and files it in lower case; objects lowers its key the same way, so upper and lower case
 * match.
 */
#include "backends/web/key_names.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "backends/common/key_file.h"

namespace quorest::web {

namespace {

std::string lower(std::string s) {
    // Taken as unsigned char because tolower is undefined for negative values, which a plain char
    // may hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // Empty lines are left out: "A\n\nB\n" gives A and B. After a final newline start equals the
    // size, which find and substr still accept.
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty()) out.push_back(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

WebKeyBindings WebKeyBindings::parse(const std::string& text, const std::string& file,
                                     const std::vector<std::string>& known) {
    std::vector<std::string> names;
    names.reserve(known.size());
    for (auto& k : known) names.push_back(lower(k));
    WebKeyBindings out;
    common::readKeyFile(
        text, file,
        [&](const std::string& scene, const std::string& keyName, const std::string& at,
            std::vector<std::string> objects) {
            auto& table = out.scenes_[scene];
            // Lowered before the duplicate check, so "Left" and "left" in one scene count as the
            // same key.
            const std::string key = lower(keyName);
            // "@left": an action, whose keys are the player's; looked up by that name.
            if (key.rfind('@', 0) != 0 && std::find(names.begin(), names.end(), key) == names.end())
                common::keyFileError(
                    file, at, "\"" + keyName + "\" is not a key name (\"Left\", \"D\", \"Space\", \"Return\", ...)");
            if (table.count(key))
                common::keyFileError(file, at, "the key \"" + keyName + "\" is bound twice in this scene");
            table[key] = std::move(objects);
        });
    return out;
}

const std::vector<std::string>& WebKeyBindings::objects(const std::string& scene, const std::string& key) const {
    static const std::vector<std::string> none;
    const std::string k = lower(key);
    // The scene's own table comes first, then the one named "*". A key found in the scene ends the
    // search even if its list is empty, so a scene's entry hides the shared one.
    for (const std::string* s : {&scene, static_cast<const std::string*>(nullptr)}) {
        auto it = scenes_.find(s ? *s : std::string("*"));
        if (it == scenes_.end()) continue;
        auto f = it->second.find(k);
        if (f != it->second.end()) return f->second;
    }
    return none;
}

}  // namespace quorest::web
