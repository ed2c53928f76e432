/*
 * Reads a key file into two tables per scene, one from key codes and one from action names, both
 * leading to lists of object names. load feeds the file's text to parse, which fills the tables;
 * the const lookups then search the scene's own table first and the one named "*" after it.
 * Keyboard keys and pad buttons share one code space, so a single table serves both.
 */
#include "backends/sdl/key_bindings.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "backends/common/key_file.h"
#include "backends/common/key_router.h"

namespace quorest::sdl {

KeyBindings KeyBindings::parse(const std::string& text, const std::string& file) {
    KeyBindings out;
    common::readKeyFile(
        text, file,
        [&](const std::string& scene, const std::string& keyName, const std::string& at,
            std::vector<std::string> names) {
            // rfind with position 0 is a prefix test: "@jump" is stored as the action "jump" and
            // never reaches the key lookup.
            if (keyName.rfind('@', 0) == 0) {  // an action: its keys are the player's
                out.actions_[scene][keyName.substr(1)] = std::move(names);
                return;
            }
            auto& table = out.scenes_[scene];
            const SDL_Keycode key = keyOf(keyName);
            if (key == SDLK_UNKNOWN)
                common::keyFileError(
                    file, at,
                    "\"" + keyName + "\" is not a key name (SDL's names: \"Left\", \"D\", \"Space\", \"Return\", ...)");
            // Compared by code, not by text, so two spellings of one key count as the same key.
            if (table.count(key))
                common::keyFileError(file, at, "the key \"" + keyName + "\" is bound twice in this scene");
            table[key] = std::move(names);
        });
    return out;
}

namespace {

// The pad's buttons, in the order of common::kPadButtonNames.
const SDL_GameControllerButton kPadButtons[10] = {SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,
                                                  SDL_CONTROLLER_BUTTON_X,         SDL_CONTROLLER_BUTTON_Y,
                                                  SDL_CONTROLLER_BUTTON_BACK,      SDL_CONTROLLER_BUTTON_START,
                                                  SDL_CONTROLLER_BUTTON_DPAD_UP,   SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                                                  SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
// Keys of their own for the pad's buttons, outside SDL's key codes.
constexpr SDL_Keycode kPadKeyBase = 0x7f000000;

}  // namespace

// Pad names are tried first and win over an SDL key of the same name. The index becomes the code:
// the fifth pad name gives 0x7f000004. A name neither side knows comes back as SDLK_UNKNOWN, which
// parse reports.
SDL_Keycode KeyBindings::keyOf(const std::string& name) {
    const std::string lower = common::lowerKeyName(name);
    for (int i = 0; i < 10; ++i)
        if (common::lowerKeyName(common::kPadButtonNames[i]) == lower) return kPadKeyBase + i;
    return SDL_GetKeyFromName(name.c_str());
}

// Gives nullptr for a button outside the table, such as a shoulder button, so callers must check.
const char* padButtonName(SDL_GameControllerButton b) {
    for (int i = 0; i < 10; ++i)
        if (kPadButtons[i] == b) return common::kPadButtonNames[i];
    return nullptr;
}

KeyBindings KeyBindings::load(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file + ": cannot read the key bindings");
    std::stringstream ss;
    // An empty file sets the fail bit on ss here, but str() still returns an empty text for parse.
    ss << in.rdbuf();
    return parse(ss.str(), file);
}

// The null pointer in the loop stands for "*". The first table that has the key decides and the
// lists are not merged: a key bound in the scene hides its "*" binding. The result refers into
// these tables or to a static empty list, so it must not outlive this object.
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

// The same search as objects(), by action name without its '@'.
const std::vector<std::string>& KeyBindings::objectsOfAction(const std::string& scene,
                                                             const std::string& action) const {
    static const std::vector<std::string> none;
    for (const std::string* s : {&scene, static_cast<const std::string*>(nullptr)}) {
        auto it = actions_.find(s ? *s : std::string("*"));
        if (it == actions_.end()) continue;
        auto a = it->second.find(action);
        if (a != it->second.end()) return a->second;
    }
    return none;
}

std::vector<std::string> KeyBindings::scenes() const {
    std::vector<std::string> out;
    for (auto& [s, t] : scenes_) out.push_back(s);
    // Adds scenes that bind only actions; the count test keeps a scene with both from appearing
    // twice. "*" is listed like a scene if the file uses it.
    for (auto& [s, t] : actions_)
        if (!scenes_.count(s)) out.push_back(s);
    return out;
}

std::vector<std::string> KeyBindings::objectsOf(const std::string& scene) const {
    std::vector<std::string> out;
    auto it = scenes_.find(scene);
    if (it == scenes_.end()) return out;
    // An object bound to several keys is listed once, where it is first met.
    for (auto& [key, names] : it->second)
        for (auto& n : names)
            if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    if (auto a = actions_.find(scene); a != actions_.end())
        for (auto& [action, names] : a->second)
            for (auto& n : names)
                if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    return out;
}

// Counts bindings, not objects: a key bound in two scenes adds two, however many names each list
// holds.
std::size_t KeyBindings::size() const {
    std::size_t n = 0;
    for (auto& [s, t] : scenes_) n += t.size();
    for (auto& [s, t] : actions_) n += t.size();
    return n;
}

}  // namespace quorest::sdl
