/*
 * Pauses and resumes the battle and handles the controls that continue, retry, leave or give it
 * up. A click or a loss of focus leads to one private pause step, and the continue control ends
 * the pause by calling back into the same NutPause. The on_pause flag keeps the two halves paired,
 * so sound, time scale, panel and button tint change together. Each setUp looks up the objects its
 * handlers use without a null check, so it has to run before pointer events arrive. The last part
 * registers these components by name with their readable fields and the scene objects they look
 * up.
 */
#include "game/companions/pause_panel.h"

#include "game/conductor/conductor.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/scene_switcher.h"
#include "platform/loader/registry.h"
#include "platform/time/game_time.h"
#include "platform/view/parts.h"

namespace quorest::game {

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kPressed{0, 0.5f, 1, 1};
constexpr Vec3 kShown{1, 1, 0};
constexpr Vec3 kHidden{0, 0, 0};

}  // namespace

// --- NutPause ---------------------------------------------------------------

void NutPause::setUp() {
    on_pause = false;
    CT_L = &findComponent<Conductor>("Light");
    Nut = &findPart<Image>("Pausebutt");
    CV_PAUSE = &find("CV_Menu");
    Nut->sprite = Pause;
    Nut->color = kWhite;
    CV_PAUSE->localScale = kHidden;
}

// Not a toggle: a click while already paused changes nothing, because pauseGame returns early.
// Only ChoiTiep ends the pause.
void NutPause::pointerClick(const PointerEvent&) { pauseGame(); }

void NutPause::focusLost() {
    if (object().hidden()) return;  // no pause where the button is gone
    pauseGame();
}

void NutPause::pauseGame() {
    // A click and a focus loss can both ask for a pause; the second must not pause the sounds
    // again.
    if (on_pause) return;
    CT_L->pauseSounds();
    time().setTimeScale(0);
    on_pause = true;
    CV_PAUSE->localScale = kShown;
    Nut->color = kPressed;
}

void NutPause::ChoiTiep() {
    // Without an open pause this would still resume the sounds and force the time scale to 1.
    if (!on_pause) return;
    CT_L->resumeSounds();
    time().setTimeScale(1);
    on_pause = false;
    CV_PAUSE->localScale = kHidden;
    Nut->color = kWhite;
}

// --- navigation controls ----------------------------------------------------

void NavControl::bindImage(const char* objectName) {
    Nut = &findPart<Image>(objectName);
    Nut->color = kWhite;
}

void NavControl::pointerDown(const PointerEvent&) { Nut->color = kPressed; }
void NavControl::pointerUp(const PointerEvent&) { Nut->color = kWhite; }

void TiepTucChoi::setUp() {
    bindImage("Menu_1");
    Paus = &findComponent<NutPause>("Pausebutt");
}

void TiepTucChoi::pointerClick(const PointerEvent&) { Paus->ChoiTiep(); }

void ChoiLai::setUp() { bindImage("Menu_3"); }

void ChoiLai::pointerClick(const PointerEvent&) { scenes().load(scenes().activeName()); }

void BackMenu_2::setUp() { bindImage("Menu_4"); }

void BackMenu_2::pointerClick(const PointerEvent&) { scenes().load(1); }

// Not a NavControl, so this control binds no image and gets no pressed tint.
void ChoiThua::setUp() { CT_L = &findComponent<Conductor>("Light"); }

void ChoiThua::pointerClick(const PointerEvent&) {
    // A scene change already on its way (a second click in the same frame, or
    // retry) wins: recording again would store the next level's result.
    if (scenes().pending()) return;
    CT_L->ThuaTran();
}

}  // namespace quorest::game

namespace quorest::game {

namespace {

template <class T>
nlohmann::ordered_json imageOf(const T& t) {
    // Nut is null until setUp has run, so a read before that yields the null sprite's result.
    return detail::readSprite(t.Nut ? t.Nut->sprite : nullptr);
}

// The image name must match the one T's setUp passes to bindImage, as "Menu_3" does for ChoiLai.
template <class T>
void registerNav(ComponentRegistry& registry, const char* name, const char* image) {
    registry.add<T>(name).readOnly("Nut", [](const T& t) { return imageOf(t); }).looksUp({image});
}

}  // namespace

void registerPausePanel(ComponentRegistry& registry) {
    registry.add<NutPause>("NutPause")
        .readOnly("Nut", [](const NutPause& t) { return imageOf(t); })
        .field("on_pause", &NutPause::on_pause)
        .readOnly("CT_L", [](const NutPause& t) { return detail::readObject(t.CT_L ? &t.CT_L->object() : nullptr); })
        .readOnly("CV_PAUSE", [](const NutPause& t) { return detail::readObject(t.CV_PAUSE); })
        .field("Pause", &NutPause::Pause)
        .operation("ChoiTiep", &NutPause::ChoiTiep)
        .looksUp({"Light", "Pausebutt", "CV_Menu"});

    // Registered by hand, since registerNav covers neither Paus nor the second lookup,
    // "Pausebutt".
    registry.add<TiepTucChoi>("TiepTucChoi")
        .readOnly("Nut", [](const TiepTucChoi& t) { return imageOf(t); })
        .readOnly("Paus", [](const TiepTucChoi& t) { return detail::readObject(t.Paus ? &t.Paus->object() : nullptr); })
        .looksUp({"Menu_1", "Pausebutt"});
    registerNav<ChoiLai>(registry, "ChoiLai", "Menu_3");
    registerNav<BackMenu_2>(registry, "BackMenu_2", "Menu_4");

    registry.add<ChoiThua>("ChoiThua")
        .readOnly("CT_L", [](const ChoiThua& t) { return detail::readObject(t.CT_L ? &t.CT_L->object() : nullptr); })
        .looksUp({"Light"});
}

}  // namespace quorest::game
