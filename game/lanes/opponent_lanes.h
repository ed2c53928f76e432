#pragma once
// The opponent's four lanes. One component sits on each opponent target
// ("Arrow_L", "Arrow_D", "Arrow_U", "Arrow_R") and plays that lane for the
// opponent: a note entering the target makes a draw in [0, DoKho); a draw of
// 0..10 sings the note (the target lights up, the opponent takes the lane's
// pose), a draw above 10 misses it (miss pose, miss voice, +350 for the
// player) unless an opponent miss is still cooling down.
//
// Arrow_DOWN_1 also carries the opponent's pose state, which the other three
// lanes and the conductor read and write through a pointer to it.
//
// The four classes share their behaviour through templates in the .cpp; each
// keeps its own fields, so the scene data and --watch see them by name.
#include "platform/scene/behaviour.h"

namespace quorest {
struct Sprite;
struct SpriteRenderer;
class ComponentRegistry;
}  // namespace quorest

namespace quorest::game {

class Conductor;
class Arrow_DOWN_1;

class Arrow_LEFT_1 : public Behaviour {
public:
    Conductor* CT_L = nullptr;            // the conductor on "Light"
    const Sprite* MuiTen_Blue = nullptr;  // lit target, blue (this lane's lit sprite)
    const Sprite* MuiTen_Green = nullptr;
    const Sprite* MuiTen_Tim = nullptr;
    const Sprite* MuiTen_Red = nullptr;
    const Sprite* MuiTen_NO = nullptr;  // dark target
    bool BienDeml = false;              // the target is lit
    int SoDem = 0;                      // lit timer, +20 per fixed step
    SpriteRenderer* MuiTen = nullptr;   // the target's sprite
    int RanDom_Nut = 0;                 // draw made when the current note entered
    Arrow_DOWN_1* ARR_D_1 = nullptr;    // the opponent state

    void created() override;
    void fixedStep() override;
    void contactEnter(SceneObject& other) override;
    void contactStay(SceneObject& other) override;
};

class Arrow_DOWN_1 : public Behaviour {
public:
    Conductor* CT_L = nullptr;
    const Sprite* MuiTen_Blue = nullptr;
    const Sprite* MuiTen_Green = nullptr;  // this lane's lit sprite
    const Sprite* MuiTen_Tim = nullptr;
    const Sprite* MuiTen_Red = nullptr;
    const Sprite* MuiTen_NO = nullptr;
    bool BienDeml = false;
    int SoDem = 0;
    SpriteRenderer* MuiTen = nullptr;
    int RanDom_Nut = 0;

    // Opponent state (pose codes: 0 idle, 1 left, 2 right, 3 up, 4 down, 5 miss).
    int Lirabel_Status = 0;  // pose of the level-1 singer on "Body"
    int BienDem = 0;         // pose-hold counter, 0 with every pose; the conductor counts it up
    int Dorrak_Status = 0;   // pose of the level-2/3 opponent on "Enemy"
    int SoDemMiss = 0;       // opponent-miss cooldown counter, +20 per fixed step up to 1000
    bool Miss = false;       // an opponent miss is cooling down

    void created() override;
    void fixedStep() override;
    void contactEnter(SceneObject& other) override;
    void contactStay(SceneObject& other) override;
};

class Arrow_UP_1 : public Behaviour {
public:
    Conductor* CT_L = nullptr;
    const Sprite* MuiTen_Blue = nullptr;
    const Sprite* MuiTen_Green = nullptr;
    const Sprite* MuiTen_Tim = nullptr;  // this lane's lit sprite
    const Sprite* MuiTen_Red = nullptr;
    const Sprite* MuiTen_NO = nullptr;
    bool BienDeml = false;
    int SoDem = 0;
    SpriteRenderer* MuiTen = nullptr;
    int RanDom_Nut = 0;
    Arrow_DOWN_1* ARR_D_1 = nullptr;

    void created() override;
    void fixedStep() override;
    void contactEnter(SceneObject& other) override;
    void contactStay(SceneObject& other) override;
};

class Arrow_RIGHT_1 : public Behaviour {
public:
    Conductor* CT_L = nullptr;
    const Sprite* MuiTen_Blue = nullptr;
    const Sprite* MuiTen_Green = nullptr;
    const Sprite* MuiTen_Tim = nullptr;
    const Sprite* MuiTen_Red = nullptr;  // this lane's lit sprite
    const Sprite* MuiTen_NO = nullptr;
    bool BienDeml = false;
    int SoDem = 0;
    SpriteRenderer* MuiTen = nullptr;
    int RanDom_Nut = 0;
    Arrow_DOWN_1* ARR_D_1 = nullptr;

    void created() override;
    void fixedStep() override;
    void contactEnter(SceneObject& other) override;
    void contactStay(SceneObject& other) override;
};

void registerOpponentLanes(ComponentRegistry& registry);

}  // namespace quorest::game
