/*
 * Both arrows change Choose here. After set-up, fixedStep moves the marker by looking Choose up in
 * the level table, so neither arrow has to place it.
 */
#include "game/menus/nut_up_chon_bai.h"

#include <algorithm>

#include "game/menus/arrow_tint.h"
#include "game/menus/click_zo.h"
#include "platform/audio/audio_source.h"
#include "platform/view/parts.h"

namespace quorest::game {

namespace {
constexpr float kMarkerX = -114.4f;
}  // namespace

void NutUpChonBai::setUp() {
    ThanhKeo = &find("ManChon");
    ThanhKeo->localPosition = {kMarkerX, -136.73f, 0};
    ThanhKeo->localScale = {65, 47, 0};
    Choose = 1;
    MuiTen = &ownPart<Image>();
    MuiTen->color = kArrowReleased;
    Nut_audi = &ownPart<AudioSource>();
    CZZ = &findComponent<ClickZo>("TextTitle");
}

void NutUpChonBai::fixedStep() {
    const LevelFacts* lv = CZZ->levels().find(Choose);
    // A Choose without a table entry leaves the marker where it was.
    if (!lv) return;
    const Vec3 target{kMarkerX, lv->menuMarkerY, 0};
    const Vec3 from = ThanhKeo->localPosition;
    // The loop takes time all the way to 1 within a single call, so the marker arrives in one step
    // without a visible glide.
    while (time < 1) {
        time += 0.01f;
        ThanhKeo->localPosition = lerp(from, target, std::clamp(time, 0.0f, 1.0f));
    }
    ThanhKeo->localPosition = target;
}

void NutUpChonBai::pointerDown(const PointerEvent&) {
    if (!isSetUp()) return;
    MuiTen->color = kArrowPressed;
}
void NutUpChonBai::pointerUp(const PointerEvent&) {
    if (!isSetUp()) return;
    MuiTen->color = kArrowReleased;
}

void NutUpChonBai::pointerClick(const PointerEvent&) {
    if (!isSetUp()) return;
    time = 0;
    Nut_audi->clip = NutLen;
    Nut_audi->play();
    // With three levels, 2 becomes 3 and 3 wraps to 1.
    Choose = Choose >= CZZ->levels().count() ? 1 : Choose + 1;
    CZZ->ChooseLevel();
}

}  // namespace quorest::game
