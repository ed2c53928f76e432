#pragma once
// The start button, on "ManChonGem". A click on an open level (its badge does
// not show the padlock) stores the level under "Level2", plays the confirm
// sound on the menu music source and starts the button's blink; 110 fixed
// steps after the first accepted click, and on every step after, it asks for
// the next scene, the battle. A click on a closed level does nothing.
#include "platform/scene/behaviour.h"

namespace quorest {
struct Image;
}

namespace quorest::game {

class ClickZo;
class MainMenu;
class MenuPage;
class NutUpChonBai;

class BatDauChoi : public Behaviour {
public:
    ClickZo* CDK = nullptr;       // the level selection on "TextTitle"
    NutUpChonBai* NUC = nullptr;  // the selection owner on "ChonBaiUp"
    MainMenu* MMM = nullptr;      // "MainMenuController"
    MenuPage* MNP = nullptr;      // the menu page on "Bg_image"
    Image* NutVao = nullptr;      // the button's face "ManChonGem"
    int SoLan = 0;                // blink: colour changes so far (20 in all)
    int Delay = 0;                // blink: tick counter (+20 a fixed step)
    int gdoan = 0;                // blink: current colour, 0 white or 1 purple
    bool XacNhan = false;         // a start has been accepted

    void setUp() override;
    void fixedStep() override;
    void pointerClick(const PointerEvent& e) override;
};

}  // namespace quorest::game
