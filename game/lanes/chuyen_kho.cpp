/*
 * Turns clicks on the two arrows into steps of the panel's difficulty, both through one helper
 * that differs only in direction. The right arrow also plays for the spectator, pressing the four
 * buttons from its fixed step.
 */
#include "game/lanes/chuyen_kho.h"

#include "game/conductor/conductor.h"
#include "game/lanes/input_buttons.h"
#include "game/menus/chinh_do_kho.h"
#include "game/menus/difficulty_step.h"
#include "platform/loader/registry.h"

namespace quorest::game {

namespace {

// Steps the panel's difficulty with the conductor's level; refreshes on a change.
void stepPanel(ChinhDoKho& cdk, const Conductor& c, StepDirection dir) {
    // An empty result leaves the panel untouched. The level is read at each click, and the new
    // value is stored before the refresh, which takes no argument.
    if (auto d = stepDifficulty(c.levels(), c.level(), cdk.DoHard, dir)) {
        cdk.DoHard = *d;
        cdk.ChinhMucDo();
    }
}

// Accepts null, so the partners can be read out before set-up has bound them.
nlohmann::ordered_json nameOf(const Behaviour* b) { return detail::readObject(b ? &b->object() : nullptr); }

}  // namespace

void ChuyenKho_L::setUp() {
    // A bound CDK doubles as the sign that set-up has run: the click handler tests it alone before
    // using CT_L too.
    CDK = &findComponent<ChinhDoKho>("Menu_2");
    CT_L = &findComponent<Conductor>("Light");
}

// A click that arrives before set-up (in the frame the scene starts) is dropped.
void ChuyenKho_L::pointerClick(const PointerEvent&) {
    if (CDK) stepPanel(*CDK, *CT_L, StepDirection::Left);
}

void ChuyenKho_R::setUp() {
    CDK = &findComponent<ChinhDoKho>("Menu_2");
    CT_L = &findComponent<Conductor>("Light");
    btn_L = &findComponent<Button_Left>("Key_Left");
    btn_R = &findComponent<Button_Right>("Key_Right");
    btn_U = &findComponent<Button_Up>("Key_Up");
    btn_D = &findComponent<Buttton_Down>("Key_Down");
}

void ChuyenKho_R::fixedStep() {
    // Spectator play: the game presses the four buttons itself, so every note is hit.
    if (CDK->DoHard != kSpectatorDifficulty) return;
    // Repeating this on every step is harmless: a press hits only while its lane permits it and
    // then withdraws the permission. These calls do not count as the player's own, so one that
    // meets no note costs no miss.
    btn_D->OnPointerDown1();
    btn_L->OnPointerDown1();
    btn_R->OnPointerDown1();
    btn_U->OnPointerDown1();
}

void ChuyenKho_R::pointerClick(const PointerEvent&) {
    if (CDK) stepPanel(*CDK, *CT_L, StepDirection::Right);
}

void registerChuyenKho(ComponentRegistry& registry) {
    registry.add<ChuyenKho_L>("ChuyenKho_L")
        .readOnly("CDK", [](const ChuyenKho_L& k) { return nameOf(k.CDK); })
        .readOnly("CT_L", [](const ChuyenKho_L& k) { return nameOf(k.CT_L); })
        .looksUp({"Menu_2", "Light"});
    // The names listed for look-up match those set-up searches for; a partner added there belongs
    // here too.
    registry.add<ChuyenKho_R>("ChuyenKho_R")
        .readOnly("CDK", [](const ChuyenKho_R& k) { return nameOf(k.CDK); })
        .readOnly("CT_L", [](const ChuyenKho_R& k) { return nameOf(k.CT_L); })
        .readOnly("btn_L", [](const ChuyenKho_R& k) { return nameOf(k.btn_L); })
        .readOnly("btn_R", [](const ChuyenKho_R& k) { return nameOf(k.btn_R); })
        .readOnly("btn_U", [](const ChuyenKho_R& k) { return nameOf(k.btn_U); })
        .readOnly("btn_D", [](const ChuyenKho_R& k) { return nameOf(k.btn_D); })
        .looksUp({"Menu_2", "Light", "Key_Left", "Key_Right", "Key_Up", "Key_Down"});
}

}  // namespace quorest::game
