#include "game/menus/bat_dau_choi.h"

#include "game/menus/click_zo.h"
#include "game/menus/confirm_flash.h"
#include "game/menus/menu_page.h"
#include "game/menus/nut_up_chon_bai.h"
#include "game/state/main_menu.h"
#include "game/state/settings_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/store/settings_store.h"
#include "platform/view/parts.h"

namespace quorest::game {

namespace {
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kFlashPurple{0.8f, 0.3f, 0.8f, 1};
}  // namespace

void BatDauChoi::setUp() {
    CDK = &findComponent<ClickZo>("TextTitle");
    NUC = &findComponent<NutUpChonBai>("ChonBaiUp");
    MMM = &findComponent<MainMenu>("MainMenuController");
    MNP = &findComponent<MenuPage>("Bg_image");
    NutVao = &findPart<Image>("ManChonGem");
    NutVao->color = kWhite;
    XacNhan = false;
}

void BatDauChoi::pointerClick(const PointerEvent&) {
    if (!isSetUp()) return;
    const int c = NUC->Choose;
    SpriteRenderer* badge = c == 1   ? CDK->SaoHienRa_1n
                            : c == 2 ? CDK->SaoHienRa_2n
                            : c == 3 ? CDK->SaoHienRa_3n
                                     : nullptr;
    if (!badge) return;
    // A closed level shows the padlock. (Without a padlock sprite in the scene
    // no level counts as closed, rather than every badge without a sprite.)
    if (CDK->Locker && badge->sprite == CDK->Locker) return;
    CDK->Level = c;
    store().setInt(keys::kLevel, c);
    store().save();
    MNP->FMusic->loop = false;
    MNP->FMusic->clip = CDK->OKne;
    MNP->FMusic->play();
    XacNhan = true;  // a later accepted click stores again but does not restart the blink
}

void BatDauChoi::fixedStep() {
    if (XacNhan && SoLan < kFlashChanges) {
        confirmFlashStep(
            Delay, gdoan, SoLan, [this] { NutVao->color = kFlashPurple; }, [this] { NutVao->color = kWhite; });
    }
    if (SoLan >= kFlashChanges && XacNhan) {
        NutVao->color = kWhite;
        MMM->ShowKQ();  // repeated every step until the battle replaces the menu
    }
}

}  // namespace quorest::game
