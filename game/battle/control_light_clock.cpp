// The battle clock and the song's timeline: clock ticks, countdown, song
// start, turn cues, the fixed step in its full order, the per-frame update,
// opening cover, target reveal, rising carriers, end of song and pose holds.
#include "game/state/battle_tables.h"
#include "game/battle/control_light.h"
#include "game/state/timing_settings.h"
#include "game/lanes/opponent_lanes.h"
#include "game/lanes/player_lanes.h"
#include "game/menus/chinh_do_kho.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/assets/assets.h"
#include "platform/time/game_time.h"
#include "platform/view/parts.h"

namespace quorest::game {

namespace {

// Animator parameters, looked up once.
const AnimParamId kOkParam = animParamId("ok");
const AnimParamId kPhuongHuongParam = animParamId("PhuongHuong");
const AnimParamId kLevellParam = animParamId("Levell");
const AnimParamId kStatusSmokeParam = animParamId("Status_Smoke");

void playClip(AudioSource* src, const AudioClip* clip) {
    src->clip = clip;
    src->play();
}

}  // namespace

// ---- Clock tick ----

void ControlLight::TimeReal() {
    clock.tick(defeat.VS_Chet_1);
    countdownTick();
    songStart();
    if (!defeat.VS_Chet_1) turnCues();
    if (time().timeScale() != 0) frameRateLabel();
}

void ControlLight::countdownTick() {
    const auto* cfg = levelFacts();
    if (!cfg || clock.Phut != 0) return;
    const int stage = clock.Giay - cfg->countdownTick;  // 0..3 at the four countdown ticks
    if (stage == 0) {
        opening.DemSoBatDau = 4;
        ThongBao_Text->sprite = nullptr;
        playClip(sound.AudioHeThongVoice, Audio_3);
    } else if (stage >= 1 && stage <= 3) {
        const Sprite* notices[] = {TB_1, TB_2, TB_3};
        const AudioClip* voices[] = {Audio_2, Audio_1, Audio_GO};
        opening.DemSoBatDau = 4 - stage;
        ThongBao_Text->sprite = notices[stage - 1];
        opening.TB_TextA = 1;
        playClip(sound.AudioHeThongVoice, voices[stage - 1]);
        ThongBao_Text->color.a = 1;
    }
}

void ControlLight::songStart() {
    const auto* cfg = levelFacts();
    if (!cfg || clock.Phut != 0 || clock.Giay != cfg->startTick) return;
    opening.DemSoBatDau = 4;
    // The player's audio offset: where the sound reaches them that many
    // milliseconds late, the notes start as many fixed steps' rise lower, so
    // they meet their targets (drawn and judged) as much later in the music.
    const float lateSteps = static_cast<float>(storedAudioOffset(store())) / 1000.0f / 0.02f;
    carriers.start(cfg->opponentStart - cfg->rise * lateSteps, cfg->playerStart - cfg->rise * lateSteps);
    opponentCarrier()->localPosition = {battle::kOpponentCarrierX, carriers.CV_Arrow_Y_1, battle::kCarrierZ};
    playerCarrier()->localPosition = {battle::kPlayerCarrierX, carriers.CV_Arrow_Y_2, battle::kCarrierZ};
    // The visual offset: where the picture reaches the player that many
    // milliseconds late, the notes are drawn as many steps' rise lower
    // (later on their way); they are judged where they are.
    const float drawnLateSteps = static_cast<float>(storedVisualOffset(store())) / 1000.0f / 0.02f;
    opponentCarrier()->drawOffset = {0, -cfg->rise * drawnLateSteps, 0};
    playerCarrier()->drawOffset = {0, -cfg->rise * drawnLateSteps, 0};
    ThongBao_Text->sprite = nullptr;
    // Music first, then the vocal tracks.
    playClip(sound.AudioMusic, songClip(cfg->musicClip));
    if (!cfg->bodyClip.empty()) playClip(sound.Audio_Lirabel_1, songClip(cfg->bodyClip));
    if (!cfg->djtableClip.empty()) playClip(sound.Audio_Lirabel_2, songClip(cfg->djtableClip));
    clock.MiniMap_Scale = true;
    icons.rest();
    MiniMap_2tf->localScale = {1, 1.2f, 0};
    MiniMap_1tf->localScale = {1, 1, 0};
}

namespace {

// The song clips the scene gives the conductor, by field name.
const AudioClip* ControlLight::*songClipField(const std::string& name) {
    static const std::pair<const char*, const AudioClip * ControlLight::*> kFields[] = {
        {"HUONGDAN", &ControlLight::HUONGDAN},
        {"vs_voice_1", &ControlLight::vs_voice_1},
        {"Pendulo", &ControlLight::Pendulo},
        {"Pendulo_Vocal", &ControlLight::Pendulo_Vocal},
        {"Level3_Music", &ControlLight::Level3_Music},
        {"Level3_MusicVocal_1", &ControlLight::Level3_MusicVocal_1},
        {"Level3_MusicVocal_2", &ControlLight::Level3_MusicVocal_2},
    };
    for (const auto& [n, field] : kFields)
        if (name == n) return field;
    return nullptr;
}

}  // namespace

// Used by created() to reject bad level entries. A name with a slash counts as a sound path and
// passes without the sound being looked up.
bool isSongClipName(const std::string& name) {
    return songClipField(name) != nullptr || name.find('/') != std::string::npos;
}

const AudioClip* ControlLight::songClip(const std::string& name) {
    if (auto field = songClipField(name)) return this->*field;
    return assets().clip(name);
}

void ControlLight::turnCues() {
    const auto* cfg = levelFacts();
    if (!cfg) return;
    for (const auto& cue : cfg->cues) {
        if (!clock.at(cue.at.phut, cue.at.giay)) continue;
        clock.Luot_Di = cue.turn;
        if (cue.voice) sound.Audio_Lirabel_1->volume = sound.Vol_3;
        if (cue.pose >= 0) ARR_D_1->Lirabel_Status = cue.pose;
    }
}

// ---- Fixed step ----

void ControlLight::fixedStep() {
    // What the song records is the difficulty its notes were played at.
    if (notesInPlay()) result.playedAt(CDK->DoHard);
    defeat.PER_X = PlayerTF->localScale.x;  // 1
    defeat.PER_Y = PlayerTF->localScale.y;
    softBreath();                        // 2
    smokeBreath();                       // 3
    defeatZoom();                        // 4
    lightStars();                        // 5
    defeatTrigger();                     // 6
    defeatSequence();                    // 7
    openingCover();                      // 8
    revealTargets();                     // 9
    popups.age();                        // 10
    riseCarriers();                      // 11
    endOfSong();                         // 12
    if (!defeat.VS_Chet_1) iconPulse();  // 13
    labels();                            // 14
    countdownNotice();                   // 15
    healthBar();                         // 16
    iconFaces();                         // 17
    poseHolds();                         // 18
    noticeFade();                        // 19
}

void ControlLight::setCover(float alpha) { Start_Game->color = {0, 0, 0, alpha}; }

void ControlLight::openingCover() {
    if (defeat.VS_Chet_1) return;
    if (opening.A_Start_Game > 0) opening.A_Start_Game -= 0.02f;
    else opening.A_Start_Game = 0;
    setCover(opening.A_Start_Game);
}

void ControlLight::revealTargets() {
    if (opening.Dem_Arrow >= 0 && opening.Dem_Arrow < 1600) opening.Dem_Arrow += 20;
    const Vec3 tall{0.75f, 1, 0};  // left and right targets
    const Vec3 wide{1, 0.75f, 0};  // down and up targets
    if (opening.Dem_Arrow < 200) return;
    if (opening.Dem_Arrow < 400) MuiTenL_1->localScale = tall;
    else if (opening.Dem_Arrow < 600) MuiTenL_2->localScale = wide;
    else if (opening.Dem_Arrow < 800) MuiTenL_3->localScale = wide;
    else if (opening.Dem_Arrow < 1000) MuiTenL_4->localScale = tall;
    else if (opening.Dem_Arrow < 1200) MuiTenR_1->localScale = tall;
    else if (opening.Dem_Arrow < 1400) MuiTenR_2->localScale = wide;
    else if (opening.Dem_Arrow < 1600) MuiTenR_3->localScale = wide;
    else MuiTenR_4->localScale = tall;
}

void ControlLight::riseCarriers() {
    const auto* cfg = levelFacts();
    if (!cfg || defeat.VS_Chet_1) return;
    if (!(clock.Phut > 0 || clock.Giay > cfg->riseAfterTick)) return;
    carriers.rise(cfg->rise);
    opponentCarrier()->localPosition = {battle::kOpponentCarrierX, carriers.CV_Arrow_Y_1, battle::kCarrierZ};
    playerCarrier()->localPosition = {battle::kPlayerCarrierX, carriers.CV_Arrow_Y_2, battle::kCarrierZ};
}

void ControlLight::endOfSong() {
    const auto* cfg = levelFacts();
    if (!cfg || !clock.at(cfg->end.phut, cfg->end.giay)) return;
    recordResult();
}

void ControlLight::countdownNotice() {
    if (opening.DemSoBatDau == 3) ThongBao_Text->sprite = TB_1;
    else if (opening.DemSoBatDau == 2) ThongBao_Text->sprite = TB_2;
    else if (opening.DemSoBatDau == 1) ThongBao_Text->sprite = TB_3;
    else ThongBao_Text->sprite = nullptr;
}

void ControlLight::noticeFade() {
    if (opening.TB_TextA > 0) opening.TB_TextA -= 0.01f;
    else opening.TB_TextA = 0;
    ThongBao_Text->color.a = opening.TB_TextA;
}

void ControlLight::poseHolds() {
    const LevelFacts* lv = levelFacts();
    if (!lv) return;
    // The singer opponent holds a pose 40 steps.
    if (lv->singerOpponent && ARR_D_1->Lirabel_Status != 0) {
        if (ARR_D_1->BienDem <= 799) ARR_D_1->BienDem += 20;
        if (ARR_D_1->BienDem >= 800) {
            ARR_D_1->Lirabel_Status = 0;
            ARR_D_1->BienDem = 0;
        }
    }
    // The opponent figure holds a pose 10 steps.
    if (!lv->singerOpponent && ARR_D_1->Dorrak_Status != 0) {
        if (ARR_D_1->BienDem <= 199) ARR_D_1->BienDem += 20;
        if (ARR_D_1->BienDem >= 200) {
            ARR_D_1->Dorrak_Status = 0;
            ARR_D_1->BienDem = 0;
        }
    }
    // The player holds the level's pose hold; the defeat poses stay. The
    // idle pose brings back a vocal track on "Body".
    const int pose = ARR_D_2->VS_Status;
    if (pose == 0 || pose == 7 || pose == 8) return;
    const int limit = lv->playerPoseHold;
    if (ARR_D_2->BienDem <= limit - 1) ARR_D_2->BienDem += 20;
    if (ARR_D_2->BienDem >= limit) {
        if (!lv->playerVoiceOnDJtable) sound.Audio_Lirabel_1->volume = sound.Vol_3;
        ARR_D_2->VS_Status = 0;
        ARR_D_2->BienDem = 0;
    }
}

// ---- Per frame ----

void ControlLight::frame() {
    animationParameters();
    cameraFrame();
    popupParameters();
    Star_1->setBool(kOkParam, stars.StarOK1);
    Star_2->setBool(kOkParam, stars.StarOK2);
    Star_3->setBool(kOkParam, stars.StarOK3);
    frameRate();
}

void ControlLight::animationParameters() {
    Player_Anim->setInteger(kPhuongHuongParam, ARR_D_2->VS_Status);
    Minion_Anim->setInteger(kLevellParam, match.Level);
    Minion2_Anim->setInteger(kLevellParam, match.Level);
    Body_Anim->setInteger(kPhuongHuongParam, ARR_D_1->Lirabel_Status);
    const LevelFacts* lv = levelFacts();
    if (!lv || !lv->singerOpponent) Enemy_Anim->setInteger(kPhuongHuongParam, ARR_D_1->Dorrak_Status);
    if (lv && lv->breath == LevelFacts::Breath::Smoke) Smoke->setInteger(kStatusSmokeParam, camera.Status_Smoke);
}

}  // namespace quorest::game
