/*
 * The two buttons that leave the results screen: one goes on to the next level, the other back to
 * the menu. Both work on the SceneKQ they share, and both save its high score before asking
 * MainMenu to change scene. Presses tint the button's image, and a click does nothing while a
 * scene change is already pending.
 */
#include "game/results/result_buttons.h"

#include "game/results/scene_kq.h"
#include "game/state/main_menu.h"
#include "game/state/settings_keys.h"
#include "platform/scene/scene_switcher.h"
#include "platform/loader/registry.h"
#include "platform/store/settings_store.h"
#include "platform/view/parts.h"

namespace quorest::game {

namespace {
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kPressed{0, 0.5f, 1, 1};
}  // namespace

void NextSong::setUp() {
    MMM = &findComponent<MainMenu>("MainMenuController");
    SKQ = &findComponent<SceneKQ>("KQ_BG");
    Nut = &findPart<Image>("KQ_2");
}

// Without stars the button keeps its colour, matching the click, which is refused then as well.
void NextSong::pointerDown(const PointerEvent&) {
    if (SceneKQ::hasStars(SKQ->SoSaoLV)) Nut->color = kPressed;
}

void NextSong::pointerUp(const PointerEvent&) {
    if (SceneKQ::hasStars(SKQ->SoSaoLV)) Nut->color = kWhite;
}

void NextSong::pointerClick(const PointerEvent&) {
    if (!SKQ->hasNextLevel() || !SceneKQ::hasStars(SKQ->SoSaoLV)) return;
    // Must come before the level is raised, or a second click during the scene change would skip a
    // level.
    if (scenes().pending()) return;
    SKQ->Level += 1;
    store().setInt(keys::kLevel, SKQ->Level);
    store().setInt(keys::kHighScore, SKQ->diemcao);
    // Saved before the switch, so the new level number is in the store when the next scene is
    // asked for.
    store().save();
    MMM->StartGame();
}

void BackToMenu::setUp() {
    Nut = &findPart<Image>("KQ_1");
    SKQ = &findComponent<SceneKQ>("KQ_BG");
    MMM = &findComponent<MainMenu>("MainMenuController");
    Nut->color = kWhite;
}

void BackToMenu::pointerDown(const PointerEvent&) { Nut->color = kPressed; }
void BackToMenu::pointerUp(const PointerEvent&) { Nut->color = kWhite; }

void BackToMenu::pointerClick(const PointerEvent&) {
    if (scenes().pending()) return;
    store().setInt(keys::kHighScore, SKQ->diemcao);
    store().save();
    // With 10 levels, leaving from level 10 stores level 1, while leaving from level 9 does not
    // touch the stored level.
    if (SKQ->Level >= SKQ->levels().count()) {  // the last level or beyond
        SKQ->Level = 1;
        store().setInt(keys::kLevel, 1);
        store().save();
    }
    MMM->StartGame2();
}

}  // namespace quorest::game

namespace quorest::game {

// The pointers are null until setUp has run, so each reader checks its pointer first. Nut is
// reported as its image's present colour, the others as the object they sit on.
void registerResultButtons(ComponentRegistry& registry) {
    registry.add<NextSong>("NextSong")
        .readOnly("MMM", [](const NextSong& t) { return detail::readObject(t.MMM ? &t.MMM->object() : nullptr); })
        .readOnly("SKQ", [](const NextSong& t) { return detail::readObject(t.SKQ ? &t.SKQ->object() : nullptr); })
        .readOnly("Nut",
                  [](const NextSong& t) {
                      return t.Nut ? nlohmann::ordered_json(t.Nut->color) : nlohmann::ordered_json(nullptr);
                  })
        .looksUp({"MainMenuController", "KQ_BG", "KQ_2"});
    registry.add<BackToMenu>("BackToMenu")
        .readOnly("Nut",
                  [](const BackToMenu& t) {
                      return t.Nut ? nlohmann::ordered_json(t.Nut->color) : nlohmann::ordered_json(nullptr);
                  })
        .readOnly("SKQ", [](const BackToMenu& t) { return detail::readObject(t.SKQ ? &t.SKQ->object() : nullptr); })
        .readOnly("MMM", [](const BackToMenu& t) { return detail::readObject(t.MMM ? &t.MMM->object() : nullptr); })
        .looksUp({"KQ_1", "KQ_BG", "MainMenuController"});
}

}  // namespace quorest::game
