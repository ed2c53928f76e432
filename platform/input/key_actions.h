#pragma once
// What the player may rebind: the game's actions (the four lanes, pause,
// confirm), each with its default keys from the bindings file and, once the
// player chose, one key of their own kept in the settings store under the
// action's key. Scenes bind an action ("@left") rather than its keys, so a
// new key plays where the old one did. Rebinding: capture(action), then the
// next key offered is bound, or refused with a message (a key another action
// has, a key the game keeps for itself).
#include <string>
#include <vector>

namespace quorest {

class SettingsStore;

struct KeyAction {
    std::string name;                   // "left", "confirm" (the bindings' "@left")
    std::string label;                  // what the player reads: "Left lane"
    std::string storeKey;               // the store's key for the player's choice (an int)
    std::vector<std::string> defaults;  // key names, as the bindings file names keys
};

// The keys a player can bind, by name (any case), and the number each is kept
// under in the store (0: not one of them). The numbers never change.
int storedKeyCode(const std::string& keyName);
// The key name kept under a number; "" for none.
std::string keyNameOfCode(int code);

class KeyActions {
public:
    void define(std::vector<KeyAction> actions);
    const std::vector<KeyAction>& actions() const { return actions_; }
    const KeyAction* find(const std::string& name) const;

    // The action's keys now: the player's, else the defaults.
    std::vector<std::string> keysOf(const KeyAction& a, const SettingsStore& store) const;
    // The key to show the player: the first of them ("Left"; the defaults'
    // others, such as D, play as well).
    std::string keyText(const KeyAction& a, const SettingsStore& store) const;
    // The action a key (any case) plays now; none.
    const KeyAction* actionOf(const std::string& keyName, const SettingsStore& store) const;

    // The next key offered goes to `action` (an unknown name starts nothing).
    void capture(const std::string& action);
    // Ends a capture without a change.
    void cancel();
    // The action waiting for a key; "" when none.
    const std::string& capturing() const { return capturing_; }
    // A key while capturing: Escape ends it unchanged; a key another action
    // has ("F is taken by Down lane"), or one the game keeps (Tab, F11), or a
    // pad's button is refused and the capture goes on; any other key the store can keep becomes the
    // action's only key (stored and saved). False when nothing was captured.
    bool offer(const std::string& keyName, SettingsStore& store);
    // The player's keys forgotten: every action back to its defaults (saved).
    void restoreDefaults(SettingsStore& store);

    // What the last capture, offer or restore did, for the player to read.
    const std::string& message() const { return message_; }
    // Grows with every change of capture, binding or message (for screens to refresh).
    int changes() const { return changes_; }

private:
    std::vector<KeyAction> actions_;
    std::string capturing_;
    std::string message_;
    int changes_ = 0;
};

}  // namespace quorest
