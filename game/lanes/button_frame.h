#pragma once
// Where the input buttons' parent stands for the chosen layout. The layouts
// place each button in the parent's units, the same numbers on every screen;
// the frame puts the parent of each layout where its buttons keep clear of
// the player's figure in the player's turn. It lives on the buttons' parent
// ("Buttons") and reads the stored layout when it is created, as the buttons do.
#include "platform/scene/behaviour.h"

namespace quorest {
class ComponentRegistry;
}  // namespace quorest

namespace quorest::game {

class ButtonFrame : public Behaviour {
public:
    // Per layout 1..4 (scene data): the parent's anchor on the visible canvas
    // (x, y; z unused) and its place from there (x, y) with its scale (z).
    // A layout without a place keeps the scene's own.
    Vec3 Anchor_1, Anchor_2, Anchor_3, Anchor_4;
    Vec3 Place_1, Place_2, Place_3, Place_4;
    int Layout = 0;  // the stored layout, 1..4 (1 when none is stored)

    void created() override;
};

void registerButtonFrame(ComponentRegistry& registry);

}  // namespace quorest::game
