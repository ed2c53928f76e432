/*
 * Writes the values held by the options component to the settings store on a click, then hides the
 * panel; press and release only recolour the button.
 */
#include "game/menus/exit_tuy_chon.h"

#include "game/menus/tuy_chon.h"
#include "game/state/settings_keys.h"
#include "platform/store/settings_store.h"
#include "platform/view/parts.h"

namespace quorest::game {

void Exit_TuyChon::setUp() {
    tc = &findComponent<TuyChon>("TextCaiDat");
    CV_TC = &find("CV_TuyChon");
    Nut = &findPart<Image>("ThoatTuyChon");
    Nut->color = {1, 1, 1, 1};
}

void Exit_TuyChon::pointerDown(const PointerEvent&) {
    // Nut is null until set-up has run.
    if (!isSetUp()) return;
    Nut->color = {1, 0.17f, 0, 1};
}
void Exit_TuyChon::pointerUp(const PointerEvent&) {
    if (!isSetUp()) return;
    Nut->color = {1, 1, 1, 1};
}

void Exit_TuyChon::pointerClick(const PointerEvent&) {
    if (!isSetUp()) return;
    SettingsStore& st = store();
    st.setFloat(keys::kMusicVolume, tc->Vol_1);
    st.setFloat(keys::kEffectsVolume, tc->Vol_2);
    st.setFloat(keys::kVoiceVolume, tc->Vol_3);
    st.setInt(keys::kButtonLayout, tc->DangBanPhim);
    st.save();
    // The panel is hidden by zero scale, and one already at zero is left untouched.
    if (!CV_TC->localScale.isZeroXY()) CV_TC->localScale = {0, 0, 0};
}

}  // namespace quorest::game
