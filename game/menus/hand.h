#pragma once
// The one-time hand hint. Its set-up starts a wait of 10 s of game time, after
// which "y" is stored as 2 (no save of its own: the next save by anyone keeps
// it). Every frame it reads "y"; at 2 the hint object is deactivated. On the
// first run the hint thus shows for 10 s; later runs hide it on the first frame.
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
};

}  // namespace quorest::game
