/*
 * Lets the player pick one of four button layouts and keeps a single tick among the four rows. The
 * four classes run the same two helpers and differ only in the layout number and in where the tick
 * sprite comes from. Set-up reads the stored layout and touches just the row's own tick, while a
 * click rewrites all four ticks and hands the number to TuyChon, leaving the store alone.
 */
#include "game/menus/bo_cuc.h"

#include <string>

#include "game/menus/nut_up_chon_bai.h"
#include "game/menus/tuy_chon.h"
#include "game/state/settings_keys.h"
#include "game/state/stored_settings.h"
#include "platform/audio/audio_source.h"
#include "platform/store/settings_store.h"
#include "platform/view/parts.h"

namespace quorest::game {

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kPressed{0, 0.8f, 1, 1};

void showTick(Image& tick, const Sprite* sprite) {
    tick.sprite = sprite;
    tick.color = kWhite;
}

// The alpha goes to 0 together with the sprite, so showing the tick again means setting both, as
// showTick() does.
void hideTick(Image& tick) {
    tick.sprite = nullptr;
    tick.color = {1, 1, 1, 0};
}

}  // namespace

// The pointers are filled by setUpChoice(), so this needs its lookups done first. Any number
// outside 1..3 gives the fourth tick.
Image* BoCucChoice::tickOf(int layout) const {
    switch (layout) {
        case 1:
            return OChon;
        case 2:
            return OChon2;
        case 3:
            return OChon3;
        default:
            return OChon4;
    }
}

void BoCucChoice::setUpChoice(int layout, const Sprite* tick) {
    const SettingsStore& st = store();
    DangBanPhim = storedButtonLayout(st);
    OBam = &findPart<Image>("BoCuc_" + std::to_string(layout));
    OChon = &findPart<Image>("Option_1a");
    OChon2 = &findPart<Image>("Option_2a");
    OChon3 = &findPart<Image>("Option_3a");
    OChon4 = &findPart<Image>("Option_4a");
    tc = &findComponent<TuyChon>("TextCaiDat");
    CZ = &findComponent<NutUpChonBai>("ChonBaiUp");
    AT = &findPart<AudioSource>("ChonBaiUp");
    OBam->color = kWhite;
    // Each choice sets only its own tick.
    if (DangBanPhim == layout) showTick(*tickOf(layout), tick);
    else hideTick(*tickOf(layout));
}

// Only TuyChon's number changes; this row's own DangBanPhim keeps what set-up read. With layout 3,
// the loop hides ticks 1, 2 and 4 and shows 3.
void BoCucChoice::choose(int layout, const Sprite* tick) {
    tc->DangBanPhim = layout;
    AT->clip = CZ->NutLen;
    AT->play();
    for (int n = 1; n <= 4; ++n) {
        if (n == layout) showTick(*tickOf(n), tick);
        else hideTick(*tickOf(n));
    }
}

void BoCucChoice::pointerDown(const PointerEvent&) {
    if (!isSetUp()) return;
    OBam->color = kPressed;
}
void BoCucChoice::pointerUp(const PointerEvent&) {
    if (!isSetUp()) return;
    OBam->color = kWhite;
}

void BoCuc_1::setUp() { setUpChoice(1, ChonNao); }
void BoCuc_1::pointerClick(const PointerEvent&) {
    if (!isSetUp()) return;
    choose(1, ChonNao);
}

void BoCuc_2::setUp() {
    // Must come before setUpChoice(), whose sprite argument is read through bc1.
    bc1 = &findComponent<BoCuc_1>("Option_1a");
    setUpChoice(2, bc1->ChonNao);
}
void BoCuc_2::pointerClick(const PointerEvent&) {
    if (!isSetUp()) return;
    choose(2, bc1->ChonNao);
}

void BoCuc_3::setUp() {
    bc1 = &findComponent<BoCuc_1>("Option_1a");
    setUpChoice(3, bc1->ChonNao);
}
void BoCuc_3::pointerClick(const PointerEvent&) {
    if (!isSetUp()) return;
    choose(3, bc1->ChonNao);
}

void BoCuc_4::setUp() {
    bc1 = &findComponent<BoCuc_1>("Option_1a");
    setUpChoice(4, bc1->ChonNao);
}
void BoCuc_4::pointerClick(const PointerEvent&) {
    if (!isSetUp()) return;
    choose(4, bc1->ChonNao);
}

}  // namespace quorest::game
