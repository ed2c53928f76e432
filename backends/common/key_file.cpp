/*
 * Reads the key bindings text in two separate passes: one checks the scenes and hands each key to
 * a callback, the other builds the list of actions. Both scan the raw text, parse it, then check
 * its shape, and stop at the first fault with an exception that names the file and, once past the
 * parse, a JSON pointer to the place. They share no state, so either can run alone or first. The
 * scenes pass checks only that an "@" name is a member of "actions"; the contents of the actions
 * are checked by the other pass.
 */
#include "backends/common/key_file.h"
#include "platform/base/json_checks.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace quorest::common {

namespace {

// JSON pointer escaping of one reference token.
std::string escape(const std::string& s) {
    // Works in one pass over the input, so the '~' it writes is not escaped again: "a/b~" gives
    // "a~1b~0". Left raw, a scene named "a/b" would read as two levels of the pointer.
    std::string out;
    for (char c : s) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

}  // namespace

// The checks below carry on with no return after this call, so it must keep throwing: if it came
// back, names.front() could run on an empty list.
void keyFileError(const std::string& file, const std::string& where, const std::string& what) {
    throw std::runtime_error(file + ": " + where + ": " + what);
}

void readKeyFile(const std::string& text, const std::string& file,
                 const std::function<void(const std::string&, const std::string&, const std::string&,
                                          std::vector<std::string>)>& bind) {
    if (const auto p = json_checks::scan(text)) throw std::runtime_error(file + ": " + json_checks::describe(*p));
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(file + ": not valid JSON: " + e.what());
    }
    // The order of the tests matters: operator[] on a non-const json adds a missing member as
    // null, and throws its own type_error on a root such as a list.
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_object())
        keyFileError(file, "/", "expected {\"scenes\": {\"<scene>\": {\"<key>\": [\"<object>\", ...]}}}");
    for (auto& [k, v] : j.items())
        if (k != "scenes" && k != "actions" && k != "comment")
            keyFileError(file, "/" + escape(k), "unknown field \"" + k + "\"");
    // A file without actions looks its "@" keys up in this empty object, so they are refused with
    // no case of their own.
    const nlohmann::json noActions = nlohmann::json::object();
    const nlohmann::json& actions = j.contains("actions") ? j["actions"] : noActions;
    // nlohmann::json keeps members sorted by name, so scenes and keys reach `bind` in that order,
    // not the file's; the objects within a list keep the file's order.
    for (auto& [scene, keys] : j["scenes"].items()) {
        const std::string where = "/scenes/" + escape(scene);
        if (!keys.is_object()) keyFileError(file, where, "expected an object of key names");
        for (auto& [keyName, objects] : keys.items()) {
            const std::string at = where + "/" + escape(keyName);
            // rfind with position 0 matches only at the start, so "@left" looks up "left" while
            // "a@b" is a plain key name.
            if (keyName.rfind('@', 0) == 0 && (!actions.is_object() || !actions.contains(keyName.substr(1))))
                keyFileError(file, at, "\"" + keyName.substr(1) + "\" is not one of the file's actions");
            std::vector<std::string> names;
            if (objects.is_string()) {
                names.push_back(objects.get<std::string>());
            } else if (objects.is_array() && !objects.empty()) {
                for (std::size_t i = 0; i < objects.size(); ++i) {
                    if (!objects[i].is_string() || objects[i].get<std::string>().empty())
                        keyFileError(file, at + "/" + std::to_string(i), "expected an object name");
                    names.push_back(objects[i].get<std::string>());
                }
            } else {
                keyFileError(file, at, "expected an object name or a list of them");
            }
            // Catches the lone empty string; the entries of a list were tested one by one above,
            // where the pointer can carry their index.
            if (names.front().empty()) keyFileError(file, at, "expected an object name");
            // Keys are bound as they are read, so a fault further on leaves the earlier calls to
            // `bind` standing.
            bind(scene, keyName, at, std::move(names));
        }
    }
}

std::vector<KeyAction> readKeyActions(const std::string& text, const std::string& file,
                                      const std::function<bool(const std::string&)>& known) {
    if (const auto p = json_checks::scan(text)) throw std::runtime_error(file + ": " + json_checks::describe(*p));
    nlohmann::ordered_json j;  // the actions in the file's order
    try {
        j = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // Both json types throw the same parse_error class, so this catch also takes what
        // ordered_json throws.
        throw std::runtime_error(file + ": not valid JSON: " + e.what());
    }
    std::vector<KeyAction> out;
    // A root that is not an object gives no actions here; readKeyFile is the one that reports it.
    if (!j.is_object() || !j.contains("actions")) return out;
    const nlohmann::ordered_json& actions = j["actions"];
    if (!actions.is_object())
        keyFileError(file, "/actions", "expected {\"<action>\": {\"label\", \"store\", \"keys\"}}");
    for (auto& [name, a] : actions.items()) {
        const std::string at = "/actions/" + escape(name);
        if (!a.is_object()) keyFileError(file, at, "expected {\"label\": ..., \"store\": ..., \"keys\": [...]}");
        for (auto& [k, v] : a.items())
            if (k != "label" && k != "store" && k != "keys")
                keyFileError(file, at + "/" + escape(k), "unknown field \"" + k + "\"");
        KeyAction act;
        act.name = name;
        for (const char* field : {"label", "store"}) {
            if (!a.contains(field) || !a[field].is_string() || a[field].get<std::string>().empty())
                keyFileError(file, at + "/" + field, "expected a text");
        }
        act.label = a["label"].get<std::string>();
        act.storeKey = a["store"].get<std::string>();
        if (!a.contains("keys") || !a["keys"].is_array() || a["keys"].empty())
            keyFileError(file, at + "/keys", "expected a list of key names");
        for (std::size_t i = 0; i < a["keys"].size(); ++i) {
            const auto& k = a["keys"][i];
            const std::string where = at + "/keys/" + std::to_string(i);
            if (!k.is_string()) keyFileError(file, where, "expected a key name");
            const std::string key = k.get<std::string>();
            // The stored code is asked for first and in every case; `known` narrows the names
            // further, and an empty function has to be skipped because calling it would throw.
            if (storedKeyCode(key) == 0 || (known && !known(key)))
                keyFileError(file, where,
                             "\"" + key + "\" is not a key a player can have (\"Left\", \"D\", \"Return\", ...)");
            act.defaults.push_back(key);
        }
        // `act` is compared with the actions accepted so far, before it joins them: each pair is
        // tested once, never an action with itself, and the error points at the later of the two.
        for (const KeyAction& other : out) {
            if (other.storeKey == act.storeKey)
                keyFileError(file, at + "/store", "the store key \"" + act.storeKey + "\" is another action's");
            for (const std::string& k : act.defaults)
                if (std::find(other.defaults.begin(), other.defaults.end(), k) != other.defaults.end())
                    keyFileError(file, at + "/keys", "\"" + k + "\" is also a key of \"" + other.name + "\"");
        }
        out.push_back(std::move(act));
    }
    return out;
}

}  // namespace quorest::common
