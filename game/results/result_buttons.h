#pragma once
// The results screen's two buttons. NextSong ("KQ_2") goes on to the next
// level's battle after a song with stars in level 1 or 2; BackToMenu ("KQ_1")
// goes back to the menu, resetting the stored level to 1 after level 3. Both
// store the screen's high score first. A click while a scene change is
// already on its way does nothing: the first one decides where the game goes.
#include "platform/scene/behaviour.h"

namespace quorest {
struct Image;
class ComponentRegistry;
}  // namespace quorest

namespace quorest::game {

class MainMenu;
class SceneKQ;

class NextSong : public Behaviour {
public:
    MainMenu* MMM = nullptr;  // transitions, on "MainMenuController"
    SceneKQ* SKQ = nullptr;   // the results screen on "KQ_BG"
    Image* Nut = nullptr;     // the image of "KQ_2"

    void setUp() override;
    void pointerDown(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e) override;
    void pointerClick(const PointerEvent& e) override;
};

class BackToMenu : public Behaviour {
public:
    Image* Nut = nullptr;     // the image of "KQ_1"
    SceneKQ* SKQ = nullptr;   // the results screen on "KQ_BG"
    MainMenu* MMM = nullptr;  // transitions, on "MainMenuController"

    void setUp() override;
    void pointerDown(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e) override;
    void pointerClick(const PointerEvent& e) override;
};

void registerResultButtons(ComponentRegistry& registry);

}  // namespace quorest::game
