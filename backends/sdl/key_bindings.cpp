#include "backends/sdl/key_bindings.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace quorest::sdl {

namespace {

[[noreturn]] void fail(const std::string& file, const std::string& where, const std::string& what) {
    throw std::runtime_error(file + ": " + where + ": " + what);
}

std::string escape(const std::string& s) {
    // JSON pointer escaping of one reference token.
    std::string out;
    for (char c : s) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

}  // namespace

KeyBindings KeyBindings::parse(const std::string& text, const std::string& file) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(file + ": not valid JSON: " + e.what());
    }
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_object())
        fail(file, "/", "expected {\"scenes\": {\"<scene>\": {\"<key>\": [\"<object>\", ...]}}}");
    KeyBindings out;
    for (auto& [scene, keys] : j["scenes"].items()) {
        const std::string where = "/scenes/" + escape(scene);
        if (!keys.is_object()) fail(file, where, "expected an object of key names");
        auto& table = out.scenes_[scene];
        for (auto& [keyName, objects] : keys.items()) {
            const std::string at = where + "/" + escape(keyName);
            const SDL_Keycode key = SDL_GetKeyFromName(keyName.c_str());
            if (key == SDLK_UNKNOWN) fail(file, at, "\"" + keyName + "\" is not a key name (SDL's names: \"Left\", \"D\", \"Space\", \"Return\", ...)");
            if (table.count(key)) fail(file, at, "the key \"" + keyName + "\" is bound twice in this scene");
            std::vector<std::string> names;
            if (objects.is_string()) {
                names.push_back(objects.get<std::string>());
            } else if (objects.is_array() && !objects.empty()) {
                for (std::size_t i = 0; i < objects.size(); ++i) {
                    if (!objects[i].is_string() || objects[i].get<std::string>().empty())
                        fail(file, at + "/" + std::to_string(i), "expected an object name");
                    names.push_back(objects[i].get<std::string>());
                }
            } else {
                fail(file, at, "expected an object name or a list of them");
            }
            if (names.front().empty()) fail(file, at, "expected an object name");
            table[key] = std::move(names);
        }
    }
    return out;
}

KeyBindings KeyBindings::load(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file + ": cannot read the key bindings");
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), file);
}

const std::vector<std::string>& KeyBindings::objects(const std::string& scene, SDL_Keycode key) const {
    static const std::vector<std::string> none;
    for (const std::string* s : {&scene, static_cast<const std::string*>(nullptr)}) {
        auto it = scenes_.find(s ? *s : std::string("*"));
        if (it == scenes_.end()) continue;
        auto k = it->second.find(key);
        if (k != it->second.end()) return k->second;
    }
    return none;
}

std::vector<std::string> KeyBindings::scenes() const {
    std::vector<std::string> out;
    for (auto& [s, t] : scenes_) out.push_back(s);
    return out;
}

std::vector<std::string> KeyBindings::objectsOf(const std::string& scene) const {
    std::vector<std::string> out;
    auto it = scenes_.find(scene);
    if (it == scenes_.end()) return out;
    for (auto& [key, names] : it->second)
        for (auto& n : names)
            if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    return out;
}

std::size_t KeyBindings::size() const {
    std::size_t n = 0;
    for (auto& [s, t] : scenes_) n += t.size();
    return n;
}

}  // namespace quorest::sdl
