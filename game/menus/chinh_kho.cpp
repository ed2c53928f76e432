/*
 * Lets two arrows change one difficulty through a single shared step. Both clicks go to
 * stepMenuDifficulty, which asks the rule for the next value, plays the left arrow's sound and has
 * the level selection refresh itself.
 */
#include "game/menus/chinh_kho.h"

#include "game/menus/click_zo.h"
#include "game/menus/difficulty_step.h"
#include "platform/audio/audio_source.h"

namespace quorest::game {

namespace {

void arrowSound(ChinhKhoL& left) {
    left.ALphim->clip = left.AmThanh;
    left.ALphim->play();
}

void stepMenuDifficulty(ClickZo& cz, ChinhKhoL& left, StepDirection dir) {
    const int level = cz.Level;
    // With no level selected there is nothing to step, so the click is silent.
    if (level <= 0) return;
    const std::optional<int> next = stepDifficulty(cz.levels(), level, cz.DoHard, dir);
    if (tutorialDifficulties(cz.levels(), level)) {
        arrowSound(left);  // the tutorial plays the sound even when nothing toggles
        if (!next) return;
        cz.DoHard = *next;
    } else {
        cz.DoHard = *next;
        arrowSound(left);
    }
    cz.ChinhMucDo();
}

}  // namespace

void ChinhKhoL::setUp() {
    ALphim = &findPart<AudioSource>("DoKho_Arrow_L");
    CDK = &findComponent<ClickZo>("TextTitle");
}

void ChinhKhoL::pointerClick(const PointerEvent&) {
    if (!isSetUp()) return;
    stepMenuDifficulty(*CDK, *this, StepDirection::Left);
}

void ChinhKhoR::setUp() {
    // Keeps the left arrow itself, not its source, because ALphim is filled in by that arrow's own
    // set-up, which may run later.
    CKL = &findComponent<ChinhKhoL>("DoKho_Arrow_L");
    CDK = &findComponent<ClickZo>("TextTitle");
}

void ChinhKhoR::pointerClick(const PointerEvent&) {
    if (!isSetUp()) return;
    stepMenuDifficulty(*CDK, *CKL, StepDirection::Right);
}

}  // namespace quorest::game
