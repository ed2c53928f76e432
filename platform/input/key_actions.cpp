/*
 * Translates key names to stored numbers and back, and decides which key plays which action. The
 * settings store is read again at each lookup, so a choice takes effect as soon as it is written.
 * Rebinding runs from capture(), which names the waiting action, to offer(), which refuses the key
 * or stores and saves it. The action list must be defined before a capture can start.
 */
#include "platform/input/key_actions.h"

#include <algorithm>
#include <cctype>

#include "platform/store/settings_store.h"

namespace quorest {

namespace {

std::string lower(std::string s) {
    // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
    // for bytes above 127.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

struct Code {
    std::string name;
    int code;
};

// Letters and digits by their characters; the rest numbered apart. Kept in
// players' files: never renumber.
const std::vector<Code>& codes() {
    // Built once, on the first call. The ranges stay apart: digits are 48 to 57, letters 65 to 90,
    // keypad digits 1100 to 1109, and F1 to F12 are 1201 to 1212.
    static const std::vector<Code> table = [] {
        std::vector<Code> t = {{"Space", 32},  {"Return", 13},        {"Backspace", 8}, {"Tab", 9},
                               {"Escape", 27}, {"Left", 1001},        {"Right", 1002},  {"Up", 1003},
                               {"Down", 1004}, {"Keypad Enter", 1013}};
        for (char c = 'A'; c <= 'Z'; ++c) t.push_back({std::string(1, c), c});
        for (char c = '0'; c <= '9'; ++c) t.push_back({std::string(1, c), c});
        for (int d = 0; d <= 9; ++d) t.push_back({"Keypad " + std::to_string(d), 1100 + d});
        for (int f = 1; f <= 12; ++f) t.push_back({"F" + std::to_string(f), 1200 + f});
        return t;
    }();
    return table;
}

bool isPadButton(const std::string& lowerName) { return lowerName.rfind("pad ", 0) == 0; }

}  // namespace

int storedKeyCode(const std::string& keyName) {
    const std::string n = lower(keyName);
    for (const Code& c : codes())
        if (lower(c.name) == n) return c.code;
    return 0;
}

std::string keyNameOfCode(int code) {
    for (const Code& c : codes())
        if (c.code == code) return c.name;
    return "";
}

// Replaces the list, so pointers handed out earlier by find() or actionOf() are no longer valid.
void KeyActions::define(std::vector<KeyAction> actions) {
    actions_ = std::move(actions);
    capturing_.clear();
    ++changes_;
}

const KeyAction* KeyActions::find(const std::string& name) const {
    for (const KeyAction& a : actions_)
        if (a.name == name) return &a;
    return nullptr;
}

std::vector<std::string> KeyActions::keysOf(const KeyAction& a, const SettingsStore& store) const {
    if (store.hasKey(a.storeKey)) {
        // A stored number outside the table, such as the 0 written by restoreDefaults(), gives an
        // empty name and falls through to the defaults.
        const std::string chosen = keyNameOfCode(store.getInt(a.storeKey));
        if (!chosen.empty()) return {chosen};
    }
    return a.defaults;
}

std::string KeyActions::keyText(const KeyAction& a, const SettingsStore& store) const {
    const std::vector<std::string> keys = keysOf(a, store);
    return keys.empty() ? "" : keys.front();
}

// When two actions share a key, the one defined first wins.
const KeyAction* KeyActions::actionOf(const std::string& keyName, const SettingsStore& store) const {
    const std::string n = lower(keyName);
    for (const KeyAction& a : actions_)
        for (const std::string& k : keysOf(a, store))
            if (lower(k) == n) return &a;
    return nullptr;
}

void KeyActions::capture(const std::string& action) {
    const KeyAction* a = find(action);
    if (!a) return;
    capturing_ = action;
    // Messages stay short: one line of the panel on a small phone.
    message_ = "Press a key (Escape: no change)";
    ++changes_;
}

void KeyActions::cancel() {
    if (capturing_.empty()) return;
    capturing_.clear();
    message_.clear();
    ++changes_;
}

// True means the key was used up by the capture, even when it was refused; a refusal leaves
// capturing_ set, so the next key tries again.
bool KeyActions::offer(const std::string& keyName, SettingsStore& store) {
    const KeyAction* a = find(capturing_);
    if (!a) return false;
    const std::string n = lower(keyName);
    ++changes_;
    // Escape, Tab and F11 are in the code table too, so they must be caught before the lookup
    // below or they would be bound.
    if (n == "escape") {
        message_ = a->label + " kept: " + keyText(*a, store);
        capturing_.clear();
        return true;
    }
    if (isPadButton(n)) {
        message_ = "Pad buttons stay as they are";
        return true;
    }
    if (n == "tab" || n == "f11") {
        message_ = keyName + (n == "tab" ? " moves the focus" : " is full screen");
        return true;
    }
    const int code = storedKeyCode(keyName);
    if (code == 0) {
        message_ = keyName + " cannot be bound";
        return true;
    }
    const KeyAction* other = actionOf(keyName, store);
    // An action may be offered a key it already has: with defaults Left and D, offering D passes
    // here and leaves D as its only key.
    if (other && other != a) {
        message_ = keyNameOfCode(code) + " is taken by " + other->label;
        return true;
    }
    store.setInt(a->storeKey, code);
    store.save();
    message_ = a->label + ": " + keyNameOfCode(code);
    capturing_.clear();
    return true;
}

void KeyActions::restoreDefaults(SettingsStore& store) {
    capturing_.clear();
    // 0 is no key: each action reads its defaults again.
    for (const KeyAction& a : actions_)
        if (store.hasKey(a.storeKey)) store.setInt(a.storeKey, 0);
    store.save();
    message_ = "All keys back to defaults";
    ++changes_;
}

}  // namespace quorest
