// Defeat and result recording: the defeat trigger at a share of 10 or less,
// the zoom-in on the player, the falling and down states with the retry
// control, and the recording that both the song's end and a give-up run.
#include <cmath>

#include "game/battle/control_light.h"
#include "game/lanes/player_lanes.h"
#include "game/menus/chinh_do_kho.h"
#include "game/state/main_menu.h"
#include "game/state/settings_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/runtime/random.h"
#include "platform/store/settings_store.h"
#include "platform/view/parts.h"

namespace quorest::game {

namespace {

constexpr Vec3 kZero{0, 0, 0};
constexpr Vec3 kRetryShown{0.5f, 0.5f, 0};
constexpr int kFallSteps = 1000;     // 50 steps of falling
constexpr int kRetryAfter = 499;     // the retry control shows from the 25th step

}  // namespace

void ControlLight::defeatZoom() {
    if (!VS_Chet_1) return;
    if (Cam_Size > 3.5f) {
        Cam_Size -= 0.02f;
        if (PER_X < 0.64f && PER_Y < 0.64f) {
            PER_X += 0.005f;
            PER_Y += 0.005f;
        }
        PlayerTF->localScale = {PER_X, PER_Y, 0};
        MainCam->halfHeight = Cam_Size;
    } else {
        Cam_Size = 3.5f;
        PlayerTF->localScale = {0.64f, 0.64f, 0};
        MainCam->halfHeight = 3.5f;
    }
}

void ControlLight::defeatTrigger() {
    const float v = healthValue();
    const int pose = ARR_D_2->VS_Status;
    if (!(v <= 10 && Giay > 1 && !VS_Chet_1 && pose != 7 && pose != 8)) return;
    Menu_4->localScale = kZero;
    ARR_D_2->BienDem = 100;
    Player_Sprite->order = 41;
    DemTG_VSChet = 0;
    Luot_Di = 2;
    AudioMusic->clip = random().below(2) == 1 ? Thua_Sound_1 : Thua_Sound;
    AudioMusic->play();
    // The sting marks the fall over the jingle, at the effects volume; the
    // countdown voice's source is free once the song runs.
    if (DefeatSting) {
        AudioHeThongVoice->clip = DefeatSting;
        AudioHeThongVoice->play();
    }
    Audio_Lirabel_1->stop();
    Audio_Lirabel_2->stop();
    setCover(1);
    ARR_D_2->VS_Status = 7;
    VS_Chet_1 = true;
    hideForDefeat();
}

// The defeat screen shows the fallen player and its two controls on black:
// the heads-up display, the lanes and the pause button go (the input buttons
// hide themselves).
void ControlLight::hideForDefeat() {
    HUD->localScale = kZero;
    Cv_arL->localScale = kZero;
    Cv_arR->localScale = kZero;
    Pause_Button->localScale = kZero;
}

void ControlLight::defeatSequence() {
    if (VS_Chet_1 && !VS_Chet_2) {
        if (DemTG_VSChet < kFallSteps) {
            DemTG_VSChet += 20;
            setCover(1);
        } else {
            DemTG_VSChet = 0;
            VS_Chet_2 = true;
            ARR_D_2->VS_Status = 8;
            setCover(1);
        }
    }
    if (VS_Chet_1 && !VS_Chet_2 && DemTG_VSChet > kRetryAfter) NutChoiLai->localScale = kRetryShown;
    if (VS_Chet_1 && VS_Chet_2) {
        ARR_D_2->VS_Status = 8;
        setCover(1);
        NutChoiLai->localScale = kRetryShown;
    }
}

void ControlLight::ThuaTran() { recordResult(); }

void ControlLight::recordResult() {
    // One battle records one result. A second recording before the results
    // scene replaces this one (two give-up taps in one frame) would store the
    // raised level as the one played and write "Level2" two levels up; it
    // only repeats the scene request.
    if (recorded_) {
        MMM->ShowKQ();
        return;
    }
    recorded_ = true;
    SettingsStore& s = store();
    const int n = Level;
    BatDauGame = false;
    Level = n + 1;
    lEVELao = n + 1;
    // A song the game played for the player, even in part, records as
    // spectator play: no stars, so nothing opens and no high score counts it.
    const bool watched = CDK->DoHard == 6 || spectatorPlayed;
    const int stars = watched ? 4 : SoStar;
    if (levels_.find(n)) {
        const float player = std::trunc(Diem_Player);
        const float enemy = std::trunc(Diem_Enemy);
        // The conductor keeps fields for the first three levels; the keys hold every level's.
        if (n <= 3) {
            float* playerField[] = {&DiemPLAYER_LV1, &DiemPLAYER_LV2, &DiemPLAYER_LV3};
            float* enemyField[] = {&DiemENEMY_LV1, &DiemENEMY_LV2, &DiemENEMY_LV3};
            int* starField[] = {&SAO_LV1, &SAO_LV2, &SAO_LV3};
            *playerField[n - 1] = player;
            *enemyField[n - 1] = enemy;
            *starField[n - 1] = stars;
        }
        s.setFloat(keys::enemyScoreKey(n), enemy);
        s.setFloat(keys::playerScoreKey(n), player);
        s.setInt(keys::levelStarsKey(n), stars);
    }
    HAT = watched ? 6 : CDK->DoHard;
    if (Miss == 0) CXac = 100;
    SoCXacLV = CXac;
    s.setInt(keys::kLevel, lEVELao);
    s.setInt(keys::kDifficulty, HAT);
    SoDiemLV = static_cast<int>(Diem_Player);
    SoMissLV = Miss;
    s.setInt(keys::kScore, SoDiemLV);
    s.setInt(keys::kMisses, SoMissLV);
    s.setInt(keys::kAccuracy, SoCXacLV);
    if (watched) SoStar = 4;
    SoSaoLV = SoStar;
    s.setInt(keys::kStars, SoSaoLV);
    // One save for the whole result: a crash can then leave only the previous
    // result or this one, never this level's keys beside the last song's summary.
    s.save();
    MMM->ShowKQ();
}

}  // namespace quorest::game
