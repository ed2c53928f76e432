#pragma once
// The battle's pause button and the in-battle navigation controls.
//
// NutPause, on "Pausebutt": a click stops game time (time scale 0), pauses the
// song's sources that play and shows the pause panel "CV_Menu"; ChoiTiep undoes
// it, the sources going on from where they stopped. TiepTucChoi ("Menu_1")
// calls ChoiTiep, ChoiLai ("Menu_3") reloads the battle, BackMenu_2 ("Menu_4")
// loads the menu, and ChoiThua (the defeat screen's give-up control) records
// the battle as lost through the conductor's ThuaTran. Retry and back-to-menu
// leave the time scale alone: the scene they load sets it back to 1.
#include "platform/scene/behaviour.h"

namespace quorest {
struct Sprite;
struct Image;
class ComponentRegistry;
}  // namespace quorest

namespace quorest::game {

class Conductor;

class NutPause : public Behaviour {
public:
    Image* Nut = nullptr;             // the pause button's image on "Pausebutt"
    bool on_pause = false;            // the game is paused
    Conductor* CT_L = nullptr;        // the conductor on "Light"
    SceneObject* CV_PAUSE = nullptr;  // the pause panel "CV_Menu"; hidden (0,0,0), shown (1,1,0)
    const Sprite* Pause = nullptr;    // the pause button's picture (scene data)

    void setUp() override;
    void pointerClick(const PointerEvent& e) override;
    // The game went to the background: pause as the button does.
    void focusLost() override;

    // Ends the pause: sources go on from their place, time scale 1, panel hidden.
    void ChoiTiep();

private:
    void pauseGame();
};

// Shared by the three navigation controls: white at set-up and on pointer up,
// (0, 0.5, 1, 1) while the pointer is down.
class NavControl : public Behaviour {
public:
    Image* Nut = nullptr;  // the control's own image

    void pointerDown(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e) override;

protected:
    void bindImage(const char* objectName);
};

// Continue, on "Menu_1".
class TiepTucChoi : public NavControl {
public:
    NutPause* Paus = nullptr;  // the NutPause on "Pausebutt"

    void setUp() override;
    void pointerClick(const PointerEvent& e) override;
};

// Retry, on "Menu_3": reloads the active scene by its name.
class ChoiLai : public NavControl {
public:
    void setUp() override;
    void pointerClick(const PointerEvent& e) override;
};

// Back to the menu, on "Menu_4": loads scene 1 whatever the active scene is.
class BackMenu_2 : public NavControl {
public:
    void setUp() override;
    void pointerClick(const PointerEvent& e) override;
};

// Give up: the battle ends as lost, recorded like the end of a song.
class ChoiThua : public Behaviour {
public:
    Conductor* CT_L = nullptr;  // the conductor on "Light"

    void setUp() override;
    void pointerClick(const PointerEvent& e) override;
};

void registerPausePanel(ComponentRegistry& registry);

}  // namespace quorest::game
