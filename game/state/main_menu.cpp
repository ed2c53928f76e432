/*
 * Registers one component and its operations under string names; the handlers that load a scene
 * add a fixed step to the active index, so reordering the build list changes where they lead.
 */
#include "game/state/main_menu.h"

#include "game/state/scene_music.h"
#include "platform/scene/scene_switcher.h"
#include "platform/loader/registry.h"

namespace quorest::game {

void MainMenu::StartGame() { scenes().load(scenes().activeIndex() - 1); }
void MainMenu::showinters() {}
// Needs two scenes before the active one: from index 3 it loads index 1.
void MainMenu::StartGame2() { scenes().load(scenes().activeIndex() - 2); }
void MainMenu::ShowKQ() { scenes().load(scenes().activeIndex() + 1); }
void MainMenu::ShowMenu() { scenes().load(scenes().activeIndex() + 1); }

void registerState(ComponentRegistry& registry) {
    registry.add<MainMenu>("MainMenu")
        .operation("StartGame", &MainMenu::StartGame)
        .operation("showinters", &MainMenu::showinters)
        .operation("StartGame2", &MainMenu::StartGame2)
        .operation("ShowKQ", &MainMenu::ShowKQ)
        .operation("ShowMenu", &MainMenu::ShowMenu);
    registerSceneMusic(registry);
}

}  // namespace quorest::game
