#pragma once
// Scene transitions by build index, relative to the active scene.
// Lives on "MainMenuController" in every scene.
#include "platform/scene/behaviour.h"

namespace quorest {
class ComponentRegistry;
}

namespace quorest::game {

class MainMenu : public Behaviour {
public:
    // Loads the scene before the active one in build order.
    void StartGame();
    // Does nothing.
    void showinters();
    // Loads the scene two before the active one.
    void StartGame2();
    // Loads the scene after the active one (the menu uses it to reach the battle,
    // the battle to reach the results).
    void ShowKQ();
    // Same as ShowKQ.
    void ShowMenu();
};

void registerState(ComponentRegistry& registry);

}  // namespace quorest::game
