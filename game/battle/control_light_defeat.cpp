// Defeat and result recording: the defeat trigger at a share of 10 or less,
// the zoom-in on the player, the falling and down states with the retry
// control, and the recording that both the song's end and a give-up run.
#include <cmath>

#include "game/battle/control_light.h"
#include "game/lanes/player_lanes.h"
#include "game/lanes/timing_mark.h"
#include "game/menus/chinh_do_kho.h"
#include "game/state/main_menu.h"
#include "game/state/settings_keys.h"
#include "game/state/timing_settings.h"
#include "platform/audio/audio_source.h"
#include "platform/base/random.h"
#include "platform/store/settings_store.h"
#include "platform/view/parts.h"

namespace quorest::game {

namespace {

constexpr Vec3 kZero{0, 0, 0};
constexpr Vec3 kRetryShown{0.5f, 0.5f, 0};
constexpr int kFallSteps = 1000;  // 50 steps of falling
constexpr int kRetryAfter = 499;  // the retry control shows from the 25th step

}  // namespace

void ControlLight::defeatZoom() {
    if (!defeat.VS_Chet_1) return;
    if (camera.Cam_Size > 3.5f) {
        camera.Cam_Size -= 0.02f;
        if (defeat.PER_X < 0.64f && defeat.PER_Y < 0.64f) {
            defeat.PER_X += 0.005f;
            defeat.PER_Y += 0.005f;
        }
        PlayerTF->localScale = {defeat.PER_X, defeat.PER_Y, 0};
        MainCam->halfHeight = camera.Cam_Size;
    } else {
        camera.Cam_Size = 3.5f;
        PlayerTF->localScale = {0.64f, 0.64f, 0};
        MainCam->halfHeight = 3.5f;
    }
}

void ControlLight::defeatTrigger() {
    const float v = healthValue();
    const int pose = ARR_D_2->VS_Status;
    if (!(v <= 10 && clock.Giay > 1 && !defeat.VS_Chet_1 && pose != 7 && pose != 8)) return;
    Menu_4->localScale = kZero;
    ARR_D_2->BienDem = 100;
    Player_Sprite->order = 41;
    defeat.DemTG_VSChet = 0;
    clock.Luot_Di = 2;
    sound.AudioMusic->clip = random().below(2) == 1 ? Thua_Sound_1 : Thua_Sound;
    sound.AudioMusic->play();
    // The sting marks the fall over the jingle, at the effects volume; the
    // countdown voice's source is free once the song runs.
    if (DefeatSting) {
        sound.AudioHeThongVoice->clip = DefeatSting;
        sound.AudioHeThongVoice->play();
    }
    sound.Audio_Lirabel_1->stop();
    sound.Audio_Lirabel_2->stop();
    setCover(1);
    ARR_D_2->VS_Status = 7;
    defeat.VS_Chet_1 = true;
    hideForDefeat();
}

// The defeat screen shows the fallen player and its two controls on black:
// the heads-up display goes, and the lanes are no longer drawn (the input
// buttons hide themselves). The lanes keep their size, so the notes the
// stopped carriers hold stay in their targets: hiding them by scale would
// end those contacts and count every one as a miss. The pause button stays:
// the defeat can be paused like the song.
void ControlLight::hideForDefeat() {
    HUD->localScale = kZero;
    Cv_arL->drawn = false;
    Cv_arR->drawn = false;
}

void ControlLight::defeatSequence() {
    if (defeat.VS_Chet_1 && !defeat.VS_Chet_2) {
        if (defeat.DemTG_VSChet < kFallSteps) {
            defeat.DemTG_VSChet += 20;
            setCover(1);
        } else {
            defeat.DemTG_VSChet = 0;
            defeat.VS_Chet_2 = true;
            ARR_D_2->VS_Status = 8;
            setCover(1);
        }
    }
    if (defeat.VS_Chet_1 && !defeat.VS_Chet_2 && defeat.DemTG_VSChet > kRetryAfter)
        NutChoiLai->localScale = kRetryShown;
    if (defeat.VS_Chet_1 && defeat.VS_Chet_2) {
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
    const int n = match.Level;
    clock.BatDauGame = false;
    match.Level = n + 1;
    result.lEVELao = n + 1;
    // A song records the easiest difficulty it was played at, this moment's
    // included (a song that never reached its notes: the panel's). Spectator
    // play at any moment makes it spectator play: no stars, so nothing opens
    // and no high score counts it. A song played at more than one difficulty
    // keeps its stars but is no high score (the results screen reads the mark).
    result.playedAt(CDK->DoHard);
    const int played = result.easiestPlayed != 0 ? result.easiestPlayed : CDK->DoHard;
    const bool watched = played == kSpectatorDifficulty;
    const int recordedStars = watched ? 4 : stars.SoStar;
    if (levels_.find(n)) {
        const float player = std::trunc(score.Diem_Player);
        const float enemy = std::trunc(score.Diem_Enemy);
        // The conductor keeps fields for the first three levels; the keys hold every level's.
        if (n <= 3) {
            float* playerField[] = {&result.DiemPLAYER_LV1, &result.DiemPLAYER_LV2, &result.DiemPLAYER_LV3};
            float* enemyField[] = {&result.DiemENEMY_LV1, &result.DiemENEMY_LV2, &result.DiemENEMY_LV3};
            int* starField[] = {&result.SAO_LV1, &result.SAO_LV2, &result.SAO_LV3};
            *playerField[n - 1] = player;
            *enemyField[n - 1] = enemy;
            *starField[n - 1] = recordedStars;
        }
        s.setFloat(keys::enemyScoreKey(n), enemy);
        s.setFloat(keys::playerScoreKey(n), player);
        s.setInt(keys::levelStarsKey(n), recordedStars);
    }
    result.HAT = played;
    if (score.Miss == 0) score.CXac = 100;
    result.SoCXacLV = score.CXac;
    s.setInt(keys::kLevel, result.lEVELao);
    s.setInt(keys::kDifficulty, result.HAT);
    result.SoDiemLV = static_cast<int>(score.Diem_Player);
    result.SoMissLV = score.Miss;
    s.setInt(keys::kScore, result.SoDiemLV);
    s.setInt(keys::kMisses, result.SoMissLV);
    s.setInt(keys::kAccuracy, result.SoCXacLV);
    if (watched) stars.SoStar = 4;
    result.SoSaoLV = stars.SoStar;
    s.setInt(keys::kStars, result.SoSaoLV);
    s.setInt(keys::kDifficultyChanged, result.mixed() ? 1 : 0);
    recordTiming(s);
    // One save for the whole result: a crash can then leave only the previous
    // result or this one, never this level's keys beside the last song's summary.
    s.save();
    MMM->ShowKQ();
}

void ControlLight::recordTiming(SettingsStore& s) const {
    if (!strictPresses(s)) {
        // Without strict presses nothing is measured: an earlier song's timing is let go.
        if (s.hasKey(keys::kTimingHits)) s.setInt(keys::kTimingHits, 0);
        return;
    }
    const SongTiming t = timingMark_ ? songTiming(timingMark_->songErrorsMs) : SongTiming{};
    s.setInt(keys::kTimingHits, t.hits);
    s.setInt(keys::kTimingMeanMs, t.meanMs);
    s.setInt(keys::kTimingSpreadMs, t.spreadMs);
}

}  // namespace quorest::game
