/*
 * Connects the controls of the keys panel with the shared KeyActions object, which does the
 * binding. A click on a KeysControl goes by role to KeysPanel and from there to KeyActions.
 * Nothing is handed back directly: each frame the panel and the rows compare the change counter of
 * KeyActions with their own shown_ and rewrite their text when the two differ.
 */
#include "game/menus/keys_panel.h"

#include "platform/input/key_actions.h"
#include "platform/loader/registry.h"
#include "platform/store/settings_store.h"
#include "platform/view/parts.h"

namespace quorest::game {

namespace {

constexpr Vec3 kHidden{0, 0, 0};
constexpr Vec3 kShown{1, 1, 0};

}  // namespace

void KeysPanel::setUp() {
    message_ = &findPart<Label>("Phim_Message");
    object().localScale = kHidden;
    message_->text = "";
}

void KeysPanel::frame() {
    const KeyActions& keys = keyActions();
    if (keys.changes() == shown_) return;
    shown_ = keys.changes();
    message_->text = isOpen() ? keys.message() : "";
}

// The panel is hidden by a zero scale, not deactivated, so the scale doubles as the open flag.
bool KeysPanel::isOpen() const { return object().localScale.x != 0; }

void KeysPanel::open() {
    object().localScale = kShown;
    message_->text = "";
}

void KeysPanel::choose(const std::string& action) { keyActions().capture(action); }

void KeysPanel::restoreDefaults() { keyActions().restoreDefaults(store()); }

void KeysPanel::done() {
    // Ends a capture that is still waiting, so that no key is bound to a row after the panel has
    // gone.
    keyActions().cancel();
    object().localScale = kHidden;
}

void KeysControl::setUp() {
    panel_ = &findComponent<KeysPanel>("CV_Phim");
    if (role == "row") label_ = &ownPart<Label>();
}

void KeysControl::frame() {
    // setUp gives a label to "row" controls alone; for the other roles it stays null.
    if (!label_) return;
    const KeyActions& keys = keyActions();
    if (keys.changes() == shown_) return;
    shown_ = keys.changes();
    const KeyAction* a = keys.find(action);
    if (!a) {
        label_->text = action + ": no such action";
        return;
    }
    label_->text = a->label + ": " + (keys.capturing() == action ? "?" : keys.keyText(*a, store()));
}

void KeysControl::pointerClick(const PointerEvent&) {
    if (!panel_) return;
    if (role == "open") panel_->open();
    else if (role == "row") panel_->choose(action);
    else if (role == "defaults") panel_->restoreDefaults();
    else if (role == "done") panel_->done();
}

void registerKeysPanel(ComponentRegistry& registry) {
    registry.add<KeysPanel>("KeysPanel").looksUp({"Phim_Message"});
    registry.add<KeysControl>("KeysControl")
        .field("role", &KeysControl::role)
        .field("action", &KeysControl::action)
        .looksUp({"CV_Phim"});
}

}  // namespace quorest::game
