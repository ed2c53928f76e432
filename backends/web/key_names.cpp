#include "backends/web/key_names.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace quorest::web {

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

[[noreturn]] void fail(const std::string& file, const std::string& where, const std::string& what) {
    throw std::runtime_error(file + ": " + where + ": " + what);
}

std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

}  // namespace

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty()) out.push_back(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

WebKeyBindings WebKeyBindings::parse(const std::string& text, const std::string& file, const std::vector<std::string>& known) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(file + ": not valid JSON: " + e.what());
    }
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_object())
        fail(file, "/", "expected {\"scenes\": {\"<scene>\": {\"<key>\": [\"<object>\", ...]}}}");
    std::vector<std::string> names;
    for (auto& k : known) names.push_back(lower(k));
    WebKeyBindings out;
    for (auto& [scene, keys] : j["scenes"].items()) {
        const std::string where = "/scenes/" + escape(scene);
        if (!keys.is_object()) fail(file, where, "expected an object of key names");
        auto& table = out.scenes_[scene];
        for (auto& [keyName, objects] : keys.items()) {
            const std::string at = where + "/" + escape(keyName);
            const std::string key = lower(keyName);
            if (std::find(names.begin(), names.end(), key) == names.end())
                fail(file, at, "\"" + keyName + "\" is not a key name (\"Left\", \"D\", \"Space\", \"Return\", ...)");
            if (table.count(key)) fail(file, at, "the key \"" + keyName + "\" is bound twice in this scene");
            std::vector<std::string> list;
            if (objects.is_string() && !objects.get<std::string>().empty()) {
                list.push_back(objects.get<std::string>());
            } else if (objects.is_array() && !objects.empty()) {
                for (std::size_t i = 0; i < objects.size(); ++i) {
                    if (!objects[i].is_string() || objects[i].get<std::string>().empty())
                        fail(file, at + "/" + std::to_string(i), "expected an object name");
                    list.push_back(objects[i].get<std::string>());
                }
            } else {
                fail(file, at, "expected an object name or a list of them");
            }
            table[key] = std::move(list);
        }
    }
    return out;
}

const std::vector<std::string>& WebKeyBindings::objects(const std::string& scene, const std::string& key) const {
    static const std::vector<std::string> none;
    const std::string k = lower(key);
    for (const std::string* s : {&scene, static_cast<const std::string*>(nullptr)}) {
        auto it = scenes_.find(s ? *s : std::string("*"));
        if (it == scenes_.end()) continue;
        auto f = it->second.find(k);
        if (f != it->second.end()) return f->second;
    }
    return none;
}

}  // namespace quorest::web
