#pragma once
// The level selection's controller, on the title word "TextTitle". At set-up
// it reads the stored results (stars, end scores, high score), sets each
// level's star display and badge (a padlock marks a closed level), resets the
// difficulty to 5 and shows level 1. A tap on the title word - accepted only
// once the curtain is up - plays the confirm sound and blinks the screen; the
// curtain then comes down, the level list is switched in behind it
// (GiaiDoan3) and the curtain goes up again.
//
// Curtain phases GDtran: 0 rising at scene start, 1 up and waiting for the
// confirm, 2 list switched in and rising again, 3 list shown (final).
#include "game/state/level_table.h"
#include "platform/scene/behaviour.h"

namespace quorest {
struct AudioClip;
struct AudioSource;
struct Image;
struct Label;
struct Sprite;
struct SpriteRenderer;
struct Animator;
}  // namespace quorest

namespace quorest::game {

class MainMenu;
class MenuPage;
class NutUpChonBai;

class ClickZo : public Behaviour {
public:
    MainMenu* MMM = nullptr;      // "MainMenuController"
    MenuPage* MNP = nullptr;      // the menu page on "Bg_image"
    NutUpChonBai* NUC = nullptr;  // the up arrow, owner of the selection, on "ChonBaiUp"
    Label* Text_1 = nullptr;      // level title "TenTrach"
    Label* TetMan_1 = nullptr;    // list entries "NameLevel_1" .. "NameLevel_3"
    Label* TetMan_2 = nullptr;
    Label* TetMan_3 = nullptr;
    Label* TenKeThu_Text = nullptr;  // opponent name "TenKeThu"
    Label* DiemCao_Text = nullptr;   // high score "DiemCao"
    int Delay = 0;                   // confirm blink: tick counter (+20 a fixed step)
    int gdoan = 0;                   // confirm blink: current colour, 0 white or 1 purple
    int SoLan = 0;                   // confirm blink: colour changes so far (20 in all)
    int GDtran = 0;                  // curtain phase 0..3
    int SoTT = 0;                    // preview parameter of the selected level (0..2)
    int DoHard = 5;                  // difficulty 1..6
    int Level = 0;                   // selected level 1..3
    int DiemCao = 0;                 // the high score read at set-up
    const Sprite* V_Easy = nullptr;  // difficulty sprites 1..6
    const Sprite* Easy = nullptr;
    const Sprite* Nor = nullptr;
    const Sprite* Hard = nullptr;
    const Sprite* V_Hard = nullptr;
    const Sprite* KhanGia = nullptr;
    SpriteRenderer* DoJ = nullptr;    // difficulty display "DoKho_Text"
    bool XacNhan = false;             // the title word has been tapped
    const AudioClip* OKne = nullptr;  // confirm sound
    Animator* ani_Ene = nullptr;      // opponent preview "EnemyShow", int "SoTT"
    float DiemPLAYER_LV1 = 0;         // player's last score per level, as shown (stored - 500)
    float DiemPLAYER_LV2 = 0;
    float DiemPLAYER_LV3 = 0;
    float DiemENEMY_LV1 = 0;  // opponent's last score per level, as shown
    float DiemENEMY_LV2 = 0;
    float DiemENEMY_LV3 = 0;
    int SAO_LV1 = 0;  // stored stars per level: 0..3, or 4 after spectator mode
    int SAO_LV2 = 0;
    int SAO_LV3 = 0;
    SpriteRenderer* SaoHienRa_1 = nullptr;  // star displays "Sao_level1" .. "Sao_level3"
    SpriteRenderer* SaoHienRa_2 = nullptr;
    SpriteRenderer* SaoHienRa_3 = nullptr;
    SpriteRenderer* SaoHienRa_1n = nullptr;  // badges "Sao_level1BG" .. "Sao_level3BG"
    SpriteRenderer* SaoHienRa_2n = nullptr;
    SpriteRenderer* SaoHienRa_3n = nullptr;
    const Sprite* Mot_Sao = nullptr;  // one, two, three stars
    const Sprite* Hai_Sao = nullptr;
    const Sprite* Ba_Sao = nullptr;
    const Sprite* KO_Sao = nullptr;  // the no-star badge
    const Sprite* Locker = nullptr;  // the padlock badge: the level is closed
    SceneObject* Textt = nullptr;    // the title word "TextTitle"
    SceneObject* BG2 = nullptr;      // the curtain "Bg_image2" (only its height moves)
    SceneObject* SoHieu = nullptr;   // the build label "RerivText"
    SceneObject* ManDauu = nullptr;  // level-list groups "ManDau", "ManNen2", "CV_Text", "CV_TextTenBai"
    SceneObject* ManNen2 = nullptr;
    SceneObject* CV_TextHat = nullptr;
    SceneObject* CV_TextHat2 = nullptr;
    SceneObject* DiemCao_TextTF = nullptr;  // "DiemCao" (placed at set-up)
    SceneObject* KeThuTenTF = nullptr;      // "TenKeThu" (placed at set-up)
    AudioSource* FMusic = nullptr;          // menu music source on "Bg_image"
    Image* BGall = nullptr;                 // background image on "Bg_image"

    void created() override;
    void setUp() override;
    void screenChanged() override;
    void fixedStep() override;
    void frame() override;
    void pointerClick(const PointerEvent& e) override;

    // The level table, read at creation (the arrows use it too).
    const LevelTable& levels() const { return levels_; }

    // Takes the up arrow's Choose as the level and refreshes.
    void ChooseLevel();
    // Shows the difficulty (and stores it), the level's title, opponent and
    // preview, and the high score.
    void ChinhMucDo();
    // Switches the title for the level list; acts only in curtain phase 2.
    void GiaiDoan3();

private:
    void setStarsAndBadges();
    void placeGroups();

    LevelTable levels_;
};

}  // namespace quorest::game
