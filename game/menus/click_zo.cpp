/*
 * Runs the level selection, from the stored scores and stars to the curtain that leads on to the
 * next screen. Set-up turns the stored results into stars and badges and ends by showing the
 * selected level through ChooseLevel() and ChinhMucDo(). From then on fixedStep() moves GDtran
 * forward: 0 while the curtain rises, 1 while it waits and later falls, 2 while it rises again
 * over the new screen, 3 when done. A click only sets XacNhan and starts the sound; the blink then
 * counts SoLan up, and the curtain falls once that count is full.
 */
#include "game/menus/click_zo.h"

#include <string>

#include "game/menus/confirm_flash.h"
#include "game/menus/menu_page.h"
#include "game/menus/nut_up_chon_bai.h"
#include "game/state/main_menu.h"
#include "game/state/settings_keys.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/assets/assets.h"
#include "platform/store/settings_store.h"
#include "platform/view/parts.h"

namespace quorest::game {

namespace {

// Animator parameters, looked up once.
const AnimParamId kSoTTParam = animParamId("SoTT");

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kFlashPurple{0.8f, 0.3f, 0.8f, 1};
constexpr Vec3 kTitleScale{40, 30, 0};
constexpr Vec3 kHidden{0, 0, 0};
constexpr float kCurtainX = 9.11f;
constexpr float kCurtainDown = -11.0f, kCurtainUp = 600.0f, kCurtainSpeed = 15.0f;

// A stored end score as shown: the counter minus its starting 500.
float shownScore(const SettingsStore& st, const std::string& key) {
    // A missing key and a stored 500 both give 0. A stored 1000 is shown as 500.
    return st.hasKey(key) ? st.getFloat(key) - 500.0f : 0.0f;
}

// Played-nothing-yet test of a level (exact comparisons).
bool blank(float enemy, float player) {
    // Takes shown scores, so 500 here was stored as 1000. Both sides must match: 0 against 500 is
    // not blank.
    return (enemy == 0.0f && player == 0.0f) || (enemy == 500.0f && player == 500.0f);
}

}  // namespace

// The table must be loaded before set-up, which reads level names from it.
void ClickZo::created() { levels_ = LevelTable::load(assets()); }

// The order matters: setStarsAndBadges() needs the scores, the star counts and the six renderers;
// placeGroups() needs the page and the four groups; ChooseLevel() comes after the labels, the
// badge display and NUC, because it writes or reads through all of them.
void ClickZo::setUp() {
    SettingsStore& st = store();
    DiemCao = st.hasKey(keys::kHighScore) ? st.getInt(keys::kHighScore) : 0;
    DiemENEMY_LV1 = shownScore(st, keys::enemyScoreKey(1));
    DiemENEMY_LV2 = shownScore(st, keys::enemyScoreKey(2));
    DiemENEMY_LV3 = shownScore(st, keys::enemyScoreKey(3));
    DiemPLAYER_LV1 = shownScore(st, keys::playerScoreKey(1));
    DiemPLAYER_LV2 = shownScore(st, keys::playerScoreKey(2));
    DiemPLAYER_LV3 = shownScore(st, keys::playerScoreKey(3));
    SAO_LV1 = st.hasKey(keys::levelStarsKey(1)) ? st.getInt(keys::levelStarsKey(1)) : 0;
    SAO_LV2 = st.hasKey(keys::levelStarsKey(2)) ? st.getInt(keys::levelStarsKey(2)) : 0;
    SAO_LV3 = st.hasKey(keys::levelStarsKey(3)) ? st.getInt(keys::levelStarsKey(3)) : 0;

    // Every opening of the menu starts at difficulty 5 (the refresh below stores it).
    DoJ = &findPart<SpriteRenderer>("DoKho_Text");
    DoHard = 5;

    DiemCao_TextTF = &find("DiemCao");
    DiemCao_TextTF->localPosition = {-339, 106.9f, 0};
    KeThuTenTF = &find("TenKeThu");
    KeThuTenTF->localPosition = {34.9f, 106.9f, 0};

    SaoHienRa_1 = &findPart<SpriteRenderer>("Sao_level1");
    SaoHienRa_2 = &findPart<SpriteRenderer>("Sao_level2");
    SaoHienRa_3 = &findPart<SpriteRenderer>("Sao_level3");
    SaoHienRa_1n = &findPart<SpriteRenderer>("Sao_level1BG");
    SaoHienRa_2n = &findPart<SpriteRenderer>("Sao_level2BG");
    SaoHienRa_3n = &findPart<SpriteRenderer>("Sao_level3BG");
    setStarsAndBadges();

    ani_Ene = &findPart<Animator>("EnemyShow");
    NUC = &findComponent<NutUpChonBai>("ChonBaiUp");
    MNP = &findComponent<MenuPage>("Bg_image");
    MMM = &findComponent<MainMenu>("MainMenuController");
    Textt = &find("TextTitle");
    Textt->localScale = kTitleScale;
    Textt->localPosition = {0, 46, 0};
    BG2 = &find("Bg_image2");
    BG2->localPosition = {kCurtainX, kCurtainDown, 0};
    ManDauu = &find("ManDau");
    ManNen2 = &find("ManNen2");
    CV_TextHat = &find("CV_Text");
    CV_TextHat2 = &find("CV_TextTenBai");
    ManDauu->localScale = kHidden;
    ManNen2->localScale = kHidden;
    CV_TextHat->localScale = kHidden;
    CV_TextHat2->localScale = kHidden;

    Text_1 = &findPart<Label>("TenTrach");
    TetMan_1 = &findPart<Label>("NameLevel_1");
    TetMan_2 = &findPart<Label>("NameLevel_2");
    TetMan_3 = &findPart<Label>("NameLevel_3");
    TenKeThu_Text = &findPart<Label>("TenKeThu");
    DiemCao_Text = &findPart<Label>("DiemCao");
    Label* entries[] = {TetMan_1, TetMan_2, TetMan_3};
    for (int n = 1; n <= 3; ++n)
        if (const LevelFacts* lv = levels_.find(n))
            entries[n - 1]->text = "Level " + std::to_string(n) + ": " + lv->menuName;

    SoHieu = &find("RerivText");
    SoHieu->localScale = {1, 1, 0};
    SoHieu->localPosition = {-392.8f, -203, 0};

    FMusic = &findPart<AudioSource>("Bg_image");
    BGall = &findPart<Image>("Bg_image");
    BGall->color = kWhite;

    placeGroups();

    // The selection always opens on level 1, whatever "Level2" holds.
    ChooseLevel();
    ChinhMucDo();
}

// Sets absolute places and no scales, so it can run again at every screen change without adding
// up, and a hidden group stays hidden.
void ClickZo::placeGroups() {
    const bool longScreen = MNP->ManHinhDai;
    ManDauu->localPosition = longScreen ? Vec3{0, -70.8f, 0} : Vec3{0, -95.4f, 0};
    ManNen2->localPosition = {-0.3f, 159.7f, 0};
    CV_TextHat->localPosition = {-0.01f, 2.1f, 0};
    CV_TextHat2->localPosition = longScreen ? Vec3{-7, 7.3f, 0} : Vec3{-3, -6, 0};
}

// The page (set up first, and first in the scene) has refitted and set its
// long-screen flag; the groups follow it.
void ClickZo::screenChanged() { placeGroups(); }

// The badge is more than decoration: BatDauChoi refuses to start a level whose badge shows Locker.
// The levels must be handled in the order 1, 2, 3, since each lock test reads the star sprite just
// set for the level before.
void ClickZo::setStarsAndBadges() {
    // Entry 0 only pads the array, so that a star count is its own index; the check for 1..3 keeps
    // other counts out.
    const Sprite* starsFor[] = {nullptr, Mot_Sao, Hai_Sao, Ba_Sao};
    auto stars = [&](SpriteRenderer& display, int s) {
        if (s >= 1 && s <= 3) {
            display.sprite = starsFor[s];
            return true;  // the badge keeps what the scene gave it
        }
        display.sprite = nullptr;
        return false;
    };
    const float E1 = DiemENEMY_LV1, P1 = DiemPLAYER_LV1;
    const float E2 = DiemENEMY_LV2, P2 = DiemPLAYER_LV2;
    const float E3 = DiemENEMY_LV3, P3 = DiemPLAYER_LV3;

    if (!stars(*SaoHienRa_1, SAO_LV1)) {
        // Level 1 never gets the padlock. Scores such as 300 against 200 match neither test and
        // leave the badge as it was.
        if ((E1 == 0.0f && P1 == 0.0f) || SAO_LV1 == 4) SaoHienRa_1n->sprite = nullptr;
        else if (E1 == 500.0f && P1 == 500.0f) SaoHienRa_1n->sprite = KO_Sao;
    }
    // Level 2 opens once level 1 shows stars; level 3 once level 2 does.
    if (!stars(*SaoHienRa_2, SAO_LV2)) {
        // The first match wins, so the padlock goes before the rest. With 2 stars in level 1,
        // scores E1 300 and P1 700, and level 2 still at 0 and 0, the first two tests fail and the
        // badge is cleared: level 2 is open. With no stars in level 1 its star sprite is null, and
        // level 2 gets the padlock.
        if (SAO_LV1 == 4 || SaoHienRa_1->sprite == nullptr || (blank(E1, P1) && blank(E2, P2)))
            SaoHienRa_2n->sprite = Locker;
        else if (P1 == 500.0f || P1 == 0.0f) SaoHienRa_2n->sprite = KO_Sao;
        else if (blank(E2, P2) || SAO_LV2 == 4) SaoHienRa_2n->sprite = nullptr;
        else SaoHienRa_2n->sprite = KO_Sao;
    }
    if (!stars(*SaoHienRa_3, SAO_LV3)) {
        // The same ladder one level up, reading level 2's stars and P2.
        if (SaoHienRa_2->sprite == nullptr || (blank(E3, P3) && (SAO_LV2 == 4 || blank(E2, P2))))
            SaoHienRa_3n->sprite = Locker;
        else if (P2 == 500.0f || P2 == 0.0f) SaoHienRa_3n->sprite = KO_Sao;
        else if (blank(E3, P3) || SAO_LV3 == 4) SaoHienRa_3n->sprite = nullptr;
        else SaoHienRa_3n->sprite = KO_Sao;
    }
}

// Level is a copy taken here, so a new choice reaches the names and the preview only through this
// call.
void ClickZo::ChooseLevel() {
    Level = NUC->Choose;
    ChinhMucDo();
}

void ClickZo::ChinhMucDo() {
    // Keeps the index in range and stores valid numbers only: 1 reads the first sprite, 6 the
    // last.
    if (DoHard >= 1 && DoHard <= 6) {
        const Sprite* byDifficulty[] = {V_Easy, Easy, Nor, Hard, V_Hard, KhanGia};
        DoJ->sprite = byDifficulty[DoHard - 1];
        store().setInt(keys::kDifficulty, DoHard);
        store().save();
    }
    // An unknown level keeps the previous names and preview. For level 3, SoTT becomes 2.
    if (const LevelFacts* lv = levels_.find(Level)) {
        Text_1->text = lv->menuName;
        TenKeThu_Text->text = lv->menuOpponent;
        SoTT = Level - 1;  // the preview's animation of this level
    }
    DiemCao_Text->text = "High Score: " + std::to_string(DiemCao);
}

// Passed on every frame, so ChinhMucDo() only has to set the number.
void ClickZo::frame() { ani_Ene->setInteger(kSoTTParam, SoTT); }

void ClickZo::pointerClick(const PointerEvent&) {
    if (!isSetUp()) return;
    if (XacNhan) return;
    // A confirm while the curtain is still rising would stop it for good
    // (the rise needs no confirm, the fall needs phase 1): wait for phase 1.
    if (GDtran < 1) return;
    // Looping goes off so that the confirm sound plays once. A CarryOnMusic led by this source
    // also takes the stopped loop and the changed clip as its cue to carry the music on.
    FMusic->loop = false;
    FMusic->clip = OKne;
    FMusic->play();
    XacNhan = true;
}

void ClickZo::fixedStep() {
    // Read once for the whole step; the curtain blocks below test this copy, not the position they
    // have just written.
    float h = BG2->localPosition.y;

    // The tutorial's level allows only difficulties 5 and 6.
    const LevelFacts* lv = levels_.find(Level);
    // Checked at each step, so a difficulty set elsewhere is corrected at the next one: 3 becomes
    // 5, is shown and is stored.
    if (lv && lv->tutorialDifficulties && DoHard != 5 && DoHard != 6) {
        DoHard = 5;
        ChinhMucDo();
    }

    if (XacNhan && SoLan < kFlashChanges) {
        confirmFlashStep(
            Delay, gdoan, SoLan,
            [this] {
                BGall->color = kFlashPurple;
                Textt->localScale = kHidden;
            },
            [this] {
                BGall->color = kWhite;
                Textt->localScale = kTitleScale;
            });
    }
    // Settles the picture whichever colour the blink ended on. It must stop at phase 2, or it
    // would undo the purple background and the hidden title set by GiaiDoan3().
    if (SoLan >= kFlashChanges && (GDtran == 0 || GDtran == 1)) {
        BGall->color = kWhite;
        Textt->localScale = kTitleScale;
    }

    // Curtain.
    if (GDtran == 0 && !XacNhan) {
        // From -11 the curtain climbs 15 a step and reaches 604 after 41 steps; the 42nd puts it
        // back to exactly 600 and opens phase 1.
        if (h < kCurtainUp) {
            BG2->localPosition = {kCurtainX, h + kCurtainSpeed, 0};
        } else {
            BG2->localPosition = {kCurtainX, kCurtainUp, 0};
            GDtran = 1;
        }
    }
    const bool confirmed = XacNhan && SoLan >= kFlashChanges;
    if (GDtran == 1 && confirmed) {
        if (h > kCurtainDown) {
            BG2->localPosition = {kCurtainX, h - kCurtainSpeed, 0};
        } else {
            BG2->localPosition = {kCurtainX, kCurtainDown, 0};
            // Has to be set before GiaiDoan3() is called, as that method returns at once in any
            // other phase.
            GDtran = 2;
            Textt->localScale = kHidden;
            GiaiDoan3();
            // The phase 2 block below runs in this same step. The fall overshoots to -15 before it
            // is set to -11, so without this the rise would start from the old height and go to 0
            // instead of 4.
            h = kCurtainDown;
        }
    }
    if (GDtran == 2 && confirmed) {
        if (h < kCurtainUp) {
            BG2->localPosition = {kCurtainX, h + kCurtainSpeed, 0};
        } else {
            BG2->localPosition = {kCurtainX, kCurtainUp, 0};
            Textt->localScale = kHidden;
            GDtran = 3;
        }
    }
}

// Swaps the screens while the curtain is down: the four groups that set-up hid with a zero scale
// get their sizes, and the title and SoHieu lose theirs. Looping comes back on because the confirm
// click switched it off.
void ClickZo::GiaiDoan3() {
    if (GDtran != 2) return;
    FMusic->loop = true;
    FMusic->clip = MNP->StartScreen;
    FMusic->play();
    ManDauu->localScale = {45, 26, 0};
    ManNen2->localScale = {62.5f, 30, 0};
    CV_TextHat->localScale = {0.02f, 0.03f, 0};
    CV_TextHat2->localScale = {1, 1, 0};
    SoHieu->localScale = kHidden;
    BGall->color = kFlashPurple;
    Textt->localScale = kHidden;
}

}  // namespace quorest::game
