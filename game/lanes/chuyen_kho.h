#pragma once
// The battle difficulty panel's two arrows. A click steps ChinhDoKho::DoHard
// by the shared rule (game/menus/difficulty_step.h) with the conductor's
// Level and refreshes the panel. ChuyenKho_R is also the spectator player: on
// every fixed step at difficulty 6 it presses the down, left, right and up
// buttons, in that order.
#include "platform/scene/behaviour.h"

namespace quorest {
class ComponentRegistry;
}

namespace quorest::game {

class Conductor;
class ChinhDoKho;
class Button_Left;
class Buttton_Down;
class Button_Up;
class Button_Right;

class ChuyenKho_L : public Behaviour {
public:
    ChinhDoKho* CDK = nullptr;  // the difficulty panel on "Menu_2"
    Conductor* CT_L = nullptr;  // the conductor on "Light"

    void setUp() override;
    void pointerClick(const PointerEvent& e) override;
};

class ChuyenKho_R : public Behaviour {
public:
    ChinhDoKho* CDK = nullptr;
    Conductor* CT_L = nullptr;
    Button_Left* btn_L = nullptr;   // on "Key_Left"
    Button_Right* btn_R = nullptr;  // on "Key_Right"
    Button_Up* btn_U = nullptr;     // on "Key_Up"
    Buttton_Down* btn_D = nullptr;  // on "Key_Down"

    void setUp() override;
    void fixedStep() override;
    void pointerClick(const PointerEvent& e) override;
};

void registerChuyenKho(ComponentRegistry& registry);

}  // namespace quorest::game
