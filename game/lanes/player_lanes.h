#pragma once
// The player's four lanes. One component sits on each player target
// ("Arrow_Lr", "Arrow_Dr", "Arrow_Ur", "Arrow_Rr", UI images). A note of the
// lane entering the target raises the hit permission ChoPhepDo, which the
// input buttons spend on a hit; a note leaving while the permission still
// stands is a miss (pop-up, miss pose, miss voice at most once per 50 fixed
// steps, vocal track muted, +350 for the opponent, combo back to 0).
//
// Arrow_DOWN_2 also carries the player's pose state and device class.
//
// The four classes share their behaviour through templates in the .cpp; each
// keeps its own fields.
#include "platform/scene/behaviour.h"

namespace quorest {
struct Sprite;
struct Image;
class ComponentRegistry;
}  // namespace quorest

namespace quorest::game {

class Conductor;
class Arrow_DOWN_2;

class Arrow_LEFT_2 : public Behaviour {
public:
    bool ChoPhepDo = false;               // hit permission: a note is in the target, neither hit nor missed
    Conductor* CT_L = nullptr;            // the conductor on "Light"
    const Sprite* MuiTen_Blue = nullptr;  // lit target, blue (this lane's lit sprite, applied by the button)
    const Sprite* MuiTen_Green = nullptr;
    const Sprite* MuiTen_Tim = nullptr;
    const Sprite* MuiTen_Red = nullptr;
    const Sprite* MuiTen_NO = nullptr;  // dark target
    bool BienDeml = false;              // the target is lit
    int SoDem = 0;                      // lit timer, +20 per fixed step
    Image* MuiTen = nullptr;
    SceneObject* inTarget =
        nullptr;  // the note in the target now (the timing mark measures it)                 // the target's UI image
    Arrow_DOWN_2* ARR_D_1 = nullptr;  // the player state

    void created() override;
    void fixedStep() override;
    void contactEnter(SceneObject& other) override;
    void contactExit(SceneObject& other) override;
};

class Arrow_DOWN_2 : public Behaviour {
public:
    bool ChoPhepDo = false;
    Conductor* CT_L = nullptr;
    const Sprite* MuiTen_Blue = nullptr;
    const Sprite* MuiTen_Green = nullptr;  // this lane's lit sprite
    const Sprite* MuiTen_Tim = nullptr;
    const Sprite* MuiTen_Red = nullptr;
    const Sprite* MuiTen_NO = nullptr;
    bool BienDeml = false;
    int SoDem = 0;
    Image* MuiTen = nullptr;
    SceneObject* inTarget = nullptr;  // the note in the target now (the timing mark measures it)

    // Player state (pose codes: 0 idle, 1 left, 2 right, 3 up, 4 down, 5 miss,
    // 7 falling and 8 down in the defeat, which hits and misses leave alone).
    int VS_Status = 0;    // the player's pose
    int BienDem = 0;      // pose-hold counter, 0 with every pose; the conductor counts it up
    int LoaiThietBi = 0;  // device class: 2 handheld, 1 other; 0 until Button_Left's set-up
    bool Miss = false;    // the miss voice is cooling down
    int SoDemMiss = 0;    // miss-voice cooldown counter, +20 per fixed step up to 1000

    void created() override;
    void fixedStep() override;
    void contactEnter(SceneObject& other) override;
    void contactExit(SceneObject& other) override;
};

class Arrow_UP_2 : public Behaviour {
public:
    bool ChoPhepDo = false;
    Conductor* CT_L = nullptr;
    const Sprite* MuiTen_Blue = nullptr;
    const Sprite* MuiTen_Green = nullptr;
    const Sprite* MuiTen_Tim = nullptr;  // this lane's lit sprite
    const Sprite* MuiTen_Red = nullptr;
    const Sprite* MuiTen_NO = nullptr;
    bool BienDeml = false;
    int SoDem = 0;
    Image* MuiTen = nullptr;
    SceneObject* inTarget = nullptr;  // the note in the target now (the timing mark measures it)
    Arrow_DOWN_2* ARR_D_1 = nullptr;

    void created() override;
    void fixedStep() override;
    void contactEnter(SceneObject& other) override;
    void contactExit(SceneObject& other) override;
};

class Arrow_RIGHT_2 : public Behaviour {
public:
    bool ChoPhepDo = false;
    Conductor* CT_L = nullptr;
    const Sprite* MuiTen_Blue = nullptr;
    const Sprite* MuiTen_Green = nullptr;
    const Sprite* MuiTen_Tim = nullptr;
    const Sprite* MuiTen_Red = nullptr;  // this lane's lit sprite
    const Sprite* MuiTen_NO = nullptr;
    bool BienDeml = false;
    int SoDem = 0;
    Image* MuiTen = nullptr;
    SceneObject* inTarget = nullptr;  // the note in the target now (the timing mark measures it)
    Arrow_DOWN_2* ARR_D_1 = nullptr;

    void created() override;
    void fixedStep() override;
    void contactEnter(SceneObject& other) override;
    void contactExit(SceneObject& other) override;
};

// A miss of the player's, from a note that left its target unhit or from a
// strict press that met no note: the miss voice (at most once per cooldown,
// its pitch drawn by `by`), the conductor's miss (pop-up, combo, points,
// count, vocal track) and the miss pose (a defeat pose stays).
void countPlayerMiss(Arrow_DOWN_2& state, Behaviour& by);

void registerPlayerLanes(ComponentRegistry& registry);

}  // namespace quorest::game
