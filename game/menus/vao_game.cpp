#include "game/menus/vao_game.h"

#include "game/menus/first.h"
#include "game/state/main_menu.h"
#include "platform/audio/audio_source.h"

namespace quorest::game {

void VaoGame::setUp() {
    Phot = &findComponent<First>("Bg_image");
    MMM = &findComponent<MainMenu>("MainMenuController");
}

void VaoGame::pointerClick(const PointerEvent&) {
    if (!isSetUp()) return;
    // Only once the title is shown, and only the first touch.
    if (Phot->DemGiay <= 27 || Phot->ClickVao) return;
    Phot->ClickVao = true;
    Phot->FMusic->loop = false;
    Phot->FMusic->clip = Phot->VoGame;
    Phot->FMusic->play();
}

void VaoGame::fixedStep() {
    if (!Phot->ClickVao) return;
    if (Delay < 2000) {
        Delay += 20;
    } else {
        Delay = 2000;
        MMM->ShowMenu();  // repeated every step until the menu replaces the title
    }
}

}  // namespace quorest::game
