#include "backends/common/key_file.h"
#include "platform/base/json_checks.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace quorest::common {

namespace {

// JSON pointer escaping of one reference token.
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
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_object())
        keyFileError(file, "/", "expected {\"scenes\": {\"<scene>\": {\"<key>\": [\"<object>\", ...]}}}");
    for (auto& [scene, keys] : j["scenes"].items()) {
        const std::string where = "/scenes/" + escape(scene);
        if (!keys.is_object()) keyFileError(file, where, "expected an object of key names");
        for (auto& [keyName, objects] : keys.items()) {
            const std::string at = where + "/" + escape(keyName);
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
            if (names.front().empty()) keyFileError(file, at, "expected an object name");
            bind(scene, keyName, at, std::move(names));
        }
    }
}

}  // namespace quorest::common
