#pragma once
// The title's touch area. A click once the title is shown (First.DemGiay > 27)
// and not yet touched marks the touch and plays the start sound on the music
// source; 100 fixed steps later, and on every step after, it asks for the
// next scene, the menu.
#include "platform/scene/behaviour.h"

namespace quorest::game {

class First;
class MainMenu;

class VaoGame : public Behaviour {
public:
    First* Phot = nullptr;    // the title sequence on "Bg_image"
    MainMenu* MMM = nullptr;  // scene switcher on "MainMenuController"
    int Delay = 0;            // +20 a fixed step after the touch, up to 2000

    void setUp() override;
    void fixedStep() override;
    void pointerClick(const PointerEvent& e) override;
};

}  // namespace quorest::game
