/*
 * The down arrow keeps no selection of its own: a click changes Choose and time in the
 * NutUpChonBai found at set-up, then calls ClickZo::ChooseLevel.
 */
#include "game/menus/nut_down_chon_bai.h"

#include "game/menus/arrow_tint.h"
#include "game/menus/click_zo.h"
#include "game/menus/nut_up_chon_bai.h"
#include "platform/audio/audio_source.h"
#include "platform/view/parts.h"

namespace quorest::game {

void NutDownChonBai::setUp() {
    CZZ = &findComponent<ClickZo>("TextTitle");
    NUC = &findComponent<NutUpChonBai>("ChonBaiUp");
    MuiTen = &ownPart<Image>();
    MuiTen->color = kArrowReleased;
}

void NutDownChonBai::pointerDown(const PointerEvent&) {
    if (!isSetUp()) return;
    MuiTen->color = kArrowPressed;
}
void NutDownChonBai::pointerUp(const PointerEvent&) {
    if (!isSetUp()) return;
    MuiTen->color = kArrowReleased;
}

void NutDownChonBai::pointerClick(const PointerEvent&) {
    if (!isSetUp()) return;
    NUC->time = 0;
    NUC->Nut_audi->clip = NUC->NutXuong;
    NUC->Nut_audi->play();
    // Choose 3 becomes 2, and 1 or less wraps to the table's count. The step is made first so that
    // the new level is in place when ChooseLevel runs.
    NUC->Choose = NUC->Choose <= 1 ? CZZ->levels().count() : NUC->Choose - 1;
    CZZ->ChooseLevel();
}

}  // namespace quorest::game
