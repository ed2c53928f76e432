#pragma once
// The keys panel of the options, "CV_Phim", opened by the options panel's
// "Keys" button: a row per action the player rebinds (the four lanes, pause,
// confirm) showing its keys now. Pressing a row waits for a key and binds it
// to that action; a key another action has is refused with a message, and
// Escape leaves the action as it was. Each key is stored as it is bound (the
// action's own store key, platform/input/key_actions.h); "Defaults" gives every
// action its default keys back; "Done" closes the panel.
//
// KeysPanel holds the panel; each of its controls carries a KeysControl
// naming its role ("open", "row" with its action, "defaults", "done").
#include <string>

#include "platform/scene/behaviour.h"

namespace quorest {
struct Label;
class ComponentRegistry;
}  // namespace quorest

namespace quorest::game {

class KeysPanel : public Behaviour {
public:
    void setUp() override;
    void frame() override;

    void open();
    // The row of `action` pressed: its next key is asked for.
    void choose(const std::string& action);
    void restoreDefaults();
    void done();
    bool isOpen() const;

private:
    Label* message_ = nullptr;
    int shown_ = -1;  // the key actions' changes the labels show
};

class KeysControl : public Behaviour {
public:
    std::string role;    // "open", "row", "defaults", "done"
    std::string action;  // a row's action ("left", "confirm", ...)

    void setUp() override;
    void frame() override;
    void pointerClick(const PointerEvent& e) override;

private:
    KeysPanel* panel_ = nullptr;
    Label* label_ = nullptr;
    int shown_ = -1;
};

void registerKeysPanel(ComponentRegistry& registry);

}  // namespace quorest::game
