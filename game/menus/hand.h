#pragma once
// The one-time hand hint. It shows as the scene has it until the player has
// seen it: 10 s of game time on screen, or a touch while it shows (the title
// is usually left sooner than 10 s). Then "y" is stored as 2 and saved at once,
// so the mark outlives the title scene and the app. Every frame it reads "y";
// at 2 the hint object is deactivated, so later runs hide it on the first frame.
#include "platform/scene/behaviour.h"

namespace quorest::game {

class hand : public Behaviour {
public:
    SceneObject* handOBJ = nullptr;  // the hint (scene data)
    int x = 0;                       // the last value read from "y"

    void setUp() override;
    void frame() override;

private:
    Sequence markShown();
    void markSeen();
};

}  // namespace quorest::game
