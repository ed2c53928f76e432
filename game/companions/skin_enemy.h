#pragma once
// Dresses the opponent figure "Enemy" for the level being played with the
// level table's skin: Dorrak's or Skarnoth's animations, or its own. At set-up
// it also removes the note charts of the levels below the one played.
// Registered with set-up rank 10, after the conductor has read the stored level.
#include "platform/scene/behaviour.h"

namespace quorest {
class AnimController;
struct Animator;
class ComponentRegistry;
}  // namespace quorest

namespace quorest::game {

class Conductor;

class Skin_Enemy : public Behaviour {
public:
    const AnimController* Dorrak_Skin = nullptr;    // level 2's override controller (scene data)
    const AnimController* Skarnoth_Skin = nullptr;  // level 3's override controller (scene data)
    Conductor* CTL = nullptr;                       // the conductor on "Light"
    SceneObject* Bang1 = nullptr;                   // "Canvas_ArrowLeft_Fall": level 1, opponent side
    SceneObject* Bang2 = nullptr;                   // "Canvas_ArrowRight_Fall": level 1, player side
    SceneObject* Bang1b = nullptr;                  // "Canvas_ArrowLeft_Fall_2": level 2, opponent side
    SceneObject* Bang2b = nullptr;                  // "Canvas_ArrowRight_Fall_2": level 2, player side

    void setUp() override;
    void frame() override;

    // Give the figure's animator Dorrak_Skin / Skarnoth_Skin. Assigning the
    // controller already in place keeps the running animation.
    void DorrakSkin();
    void SkarnothSkin();

private:
    Animator* figure_ = nullptr;  // the animator on this component's own object
};

void registerSkinEnemy(ComponentRegistry& registry);

}  // namespace quorest::game
