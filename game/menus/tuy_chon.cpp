/*
 * Set-up passes the stored volumes to the sliders. From then on the sliders lead, and fixedStep
 * copies their values into Vol_1 to Vol_3 and on to the menu's audio sources.
 */
#include "game/menus/tuy_chon.h"

#include "game/state/settings_keys.h"
#include "game/state/stored_settings.h"
#include "platform/audio/audio_source.h"
#include "platform/store/settings_store.h"
#include "platform/view/parts.h"

namespace quorest::game {

namespace {

// The range 0 to 1 is in place before the value is set.
void rangeAndValue(Slider& s, float v) {
    s.setMax(1);
    s.setMin(0);
    s.setValue(v);
}

}  // namespace

void TuyChon::setUp() {
    const SettingsStore& st = store();
    Vol_1 = storedVolume(st, keys::kMusicVolume);
    Vol_2 = storedVolume(st, keys::kEffectsVolume);
    Vol_3 = storedVolume(st, keys::kVoiceVolume);
    DangBanPhim = storedButtonLayout(st);

    aduo = &findPart<AudioSource>("Bg_image");
    aduo2 = &findPart<AudioSource>("ChonBaiUp");
    aduo3 = &findPart<AudioSource>("DoKho_Arrow_L");
    OPT = &find("BackMenu");
    OPT->localPosition = {-3, 19.6f, 0};
    OPT->localScale = {40, 26, 0};

    CV_TC = &find("CV_TuyChon");
    Volume_1 = &findPart<Slider>("Slider_vol_1");
    Volume_2 = &findPart<Slider>("Slider_vol_2");
    Volume_3 = &findPart<Slider>("Slider_vol_3");
    // The sliders need their stored values before the first fixedStep, which would otherwise
    // overwrite the volumes with whatever the sliders held.
    rangeAndValue(*Volume_1, Vol_1);
    rangeAndValue(*Volume_2, Vol_2);
    rangeAndValue(*Volume_3, Vol_3);

    CV_TC->localPosition = {-3, -6, 0};
    CV_TC->localScale = {0, 0, 0};
}

void TuyChon::fixedStep() {
    Vol_1 = Volume_1->value();
    aduo->volume = Vol_1;
    Vol_2 = Volume_2->value();
    aduo2->volume = Vol_2;
    // The effects slider drives two sources, so both must be set here.
    aduo3->volume = Vol_2;
    Vol_3 = Volume_3->value();  // nothing in the menu plays voices
}

void TuyChon::pointerClick(const PointerEvent&) {
    if (!isSetUp()) return;
    // An open panel is left as it is, so a second click doesn't close it.
    if (CV_TC->localScale.isZeroXY()) CV_TC->localScale = {1, 1, 0};
}

}  // namespace quorest::game
