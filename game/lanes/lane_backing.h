#pragma once
// The dark strip behind one side's four lanes, which keeps the notes readable
// over whatever the stage shows behind them. It stands before the heads-up
// display in the canvas's drawing order (the side's group, with its targets
// and notes, comes after the display), so it follows its side's group: every
// step and frame it takes the group's place, scale and whether it is drawn
// (the screen fitting moves the group; the defeat screen leaves it out).
#include "platform/scene/behaviour.h"

namespace quorest {
class ComponentRegistry;
}  // namespace quorest

namespace quorest::game {

class LaneBacking : public Behaviour {
public:
    SceneObject* Side = nullptr;  // the side's group ("Canvas_ArrowLeft" or "Canvas_ArrowRight"), scene data

    void setUp() override;
    void fixedStep() override;
    void frame() override;

private:
    void follow();
};

void registerLaneBacking(ComponentRegistry& registry);

}  // namespace quorest::game
