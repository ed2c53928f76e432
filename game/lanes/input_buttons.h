#pragma once
// The player's four input buttons, UI images "Key_Left", "Key_Down",
// "Key_Up", "Key_Right". A press (OnPointerDown1) passes the input guard,
// recolours the button and, while the lane's hit permission stands, hits:
// pose, lit target, +350 points, vocal track back, a pop-up slot, the combo,
// ChayNao. A pointer that entered the button while held keeps pressing it on
// every fixed step (trangthai) until it leaves. With strict presses on, only
// a finger landing or a key going down presses, each hit shows its
// early/late mark (TimingMark), a press that meets no note while the notes
// are in play is a miss, and two fingers on a phone block nothing.
//
// Every fixed step the button also places itself for its layout (SetPhim),
// or hides itself in spectator mode (difficulty 6).
//
// The four classes share their behaviour through templates in the .cpp; each
// keeps its own fields.
#include "platform/scene/behaviour.h"

namespace quorest {
struct Sprite;
struct Image;
struct Camera;
class ComponentRegistry;
}  // namespace quorest

namespace quorest::game {

class Conductor;
class ChinhDoKho;
class Arrow_LEFT_2;
class Arrow_DOWN_2;
class Arrow_UP_2;
class Arrow_RIGHT_2;
class Button_Right;
class TimingMark;

class Button_Left : public Behaviour {
public:
    Arrow_DOWN_2* ARR_D_1 = nullptr;       // the player state on "Arrow_Dr"
    Arrow_LEFT_2* ARR_L_2 = nullptr;       // the lane on "Arrow_Lr"
    bool trangthai = false;                // held: entered while the pointer was down, not left since
    Conductor* CT_L = nullptr;             // the conductor on "Light"
    ChinhDoKho* CDK = nullptr;             // the difficulty panel on "Menu_2" (DoHard 6: spectator mode)
    Image* MuiTen = nullptr;               // this button's image
    SceneObject* Nut_Arrow = nullptr;      // this button's rectangle (position, scale, size)
    int DangBanPhim = 0;                   // layout 1..4, from "CaiDatDangPhim"
    bool TyLeManHinh = false;              // wide screen (camera aspect class 2)
    const Sprite* MuiTenPhim_1 = nullptr;  // sprite of layouts 1..3
    Camera* MainCame = nullptr;            // the camera on "Main Camera"
    float unitsPerPixel = 0;               // world units per screen pixel
    float desiredHalfHeight = 0;           // camera half-height, world units
    Button_Right* BTR = nullptr;           // holds the layout-4 sprite
    bool Strict = false;                   // strict presses: only a landing finger or a key going down presses
    TimingMark* Mark = nullptr;            // the hit's early/late mark in strict presses, if the scene has one

    void setUp() override;
    void screenChanged() override;
    void fixedStep() override;
    void pointerEnter(const PointerEvent& e) override;
    void pointerLeave(const PointerEvent& e) override;
    void pointerDown(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e) override;

    // The press routine.
    void OnPointerDown1();
    // Applies the layout now.
    void SetPhim();
};

class Buttton_Down : public Behaviour {
public:
    Arrow_DOWN_2* ARR_D_1 = nullptr;  // the player state, and this button's lane
    bool trangthai = false;
    Conductor* CT_L = nullptr;
    ChinhDoKho* CDK = nullptr;
    Image* MuiTen = nullptr;
    SceneObject* Nut_Arrow = nullptr;
    int DangBanPhim = 0;
    bool TyLeManHinh = false;
    const Sprite* MuiTenPhim_1 = nullptr;
    Camera* MainCame = nullptr;
    float unitsPerPixel = 0;
    float desiredHalfHeight = 0;
    Button_Right* BTR = nullptr;
    bool Strict = false;
    TimingMark* Mark = nullptr;

    void setUp() override;
    void screenChanged() override;
    void fixedStep() override;
    void pointerEnter(const PointerEvent& e) override;
    void pointerLeave(const PointerEvent& e) override;
    void pointerDown(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e) override;

    void OnPointerDown1();
    void SetPhim();
};

class Button_Up : public Behaviour {
public:
    Arrow_DOWN_2* ARR_D_1 = nullptr;
    Arrow_UP_2* ARR_U_2 = nullptr;  // the lane on "Arrow_Ur"
    bool trangthai = false;
    Conductor* CT_L = nullptr;
    ChinhDoKho* CDK = nullptr;
    Image* MuiTen = nullptr;
    SceneObject* Nut_Arrow = nullptr;
    int DangBanPhim = 0;
    bool TyLeManHinh = false;
    const Sprite* MuiTenPhim_1 = nullptr;
    Camera* MainCame = nullptr;
    float unitsPerPixel = 0;
    float desiredHalfHeight = 0;
    Button_Right* BTR = nullptr;
    bool Strict = false;
    TimingMark* Mark = nullptr;

    void setUp() override;
    void screenChanged() override;
    void fixedStep() override;
    void pointerEnter(const PointerEvent& e) override;
    void pointerLeave(const PointerEvent& e) override;
    void pointerDown(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e) override;

    void OnPointerDown1();
    void SetPhim();
};

class Button_Right : public Behaviour {
public:
    Arrow_DOWN_2* ARR_D_1 = nullptr;
    Arrow_RIGHT_2* ARR_R_2 = nullptr;  // the lane on "Arrow_Rr"
    bool trangthai = false;
    Conductor* CT_L = nullptr;
    ChinhDoKho* CDK = nullptr;
    Image* MuiTen = nullptr;
    SceneObject* Nut_Arrow = nullptr;
    int DangBanPhim = 0;
    bool TyLeManHinh = false;
    const Sprite* MuiTenPhim_1 = nullptr;
    const Sprite* MuiTenPhim_2 = nullptr;  // layout-4 sprite of all four buttons
    Camera* MainCame = nullptr;
    float unitsPerPixel = 0;
    float desiredHalfHeight = 0;
    bool Strict = false;
    TimingMark* Mark = nullptr;

    void setUp() override;
    void screenChanged() override;
    void fixedStep() override;
    void pointerEnter(const PointerEvent& e) override;
    void pointerLeave(const PointerEvent& e) override;
    void pointerDown(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e) override;

    void OnPointerDown1();
    void SetPhim();
};

void registerInputButtons(ComponentRegistry& registry);

}  // namespace quorest::game
