#pragma once
// The conductor's running state, one record per concern. Each record keeps
// the names its fields have in the scene data and under --watch (the
// conductor's field table lists them, record by record) and the few
// operations that change it together. The pop-up slots have their own
// header (popup_slots.h).
#include <deque>
#include <string>

#include "platform/base/math.h"

namespace quorest {
struct AudioSource;
struct Label;
}  // namespace quorest

namespace quorest::game {

// Both sides' points, the player's misses, combo and accuracy.
struct ScoreRecord {
    static constexpr float kStartPoints = 500;  // each side's points at set-up
    static constexpr float kPoints = 350;       // points a hit or a miss gives

    float Diem_Player = 0;  // player's points
    float Diem_Enemy = 0;   // opponent's points
    float Diem_All = 0;     // Diem_Player + Diem_Enemy, every fixed step
    int Miss = 0;           // the player's misses in this song
    int TongPhimBam_0 = 0;  // combo: player hits since the last miss
    int CXac = 0;           // accuracy, whole percent

    // A new song: both sides at the start, no misses, no combo.
    void reset() {
        Diem_Player = Diem_Enemy = kStartPoints;
        Miss = 0;
        TongPhimBam_0 = 0;
    }
    void playerHit() { Diem_Player += kPoints; }
    // A hit that claimed a pop-up slot counts in the combo.
    void comboUp() { TongPhimBam_0 += 1; }
    // A player miss breaks the combo and scores for the opponent.
    void playerMissed() {
        TongPhimBam_0 = 0;
        Diem_Enemy += kPoints;
        Miss += 1;
    }
    // An opponent miss favours the player.
    void opponentMissed() { Diem_Player += kPoints; }
    void sumUp() { Diem_All = Diem_Enemy + Diem_Player; }
};

// The three stars under the health bar.
struct StarsRecord {
    // Health (in percent) each star lights at.
    static constexpr float kThresholds[3] = {20, 60, 90};

    bool StarOK1 = false, StarOK2 = false, StarOK3 = false;     // star n earned now
    bool StarOK1S = false, StarOK2S = false, StarOK3S = false;  // star n's chime armed
    int SoStar = 0;                                             // stars earned now, 0..3
};

// The battle clock and the turn.
struct BattleClock {
    static constexpr int kTicksPerWrap = 60;

    bool BatDauGame = false;     // the clock runs
    int Luot_Di = 0;             // turn: 0 intro, 1 opponent, 2 player, 3/4 centre from left/right
    int Phut = 0;                // wraps of Giay
    int Giay = 0;                // ticks (0.67 s each) within the wrap, 0..59
    bool MiniMap_Scale = false;  // the song has started

    // One tick: counts while the clock runs and the player stands.
    void tick(bool defeated) {
        if (BatDauGame && !defeated) ++Giay;
        if (Giay == kTicksPerWrap) {
            Giay = 0;
            ++Phut;
        }
    }
    bool at(int phut, int giay) const { return Phut == phut && Giay == giay; }
    // Ticks since the clock started.
    int ticks() const { return Phut * kTicksPerWrap + Giay; }
    bool centreTurn() const { return Luot_Di == 3 || Luot_Di == 4; }
};

// The opening: countdown, its notice, the black cover and the target reveal.
struct OpeningRecord {
    int DemSoBatDau = 0;     // countdown stage: 4 none, 3, 2, 1
    float TB_TextA = 1;      // countdown notice opacity 0..1
    float A_Start_Game = 1;  // opening cover opacity 0..1
    int Dem_Arrow = 0;       // target reveal counter, +20 per step up to 1600
};

// The heights of the two note carriers, rising with the song.
struct CarrierHeights {
    float CV_Arrow_Y_1 = 0;  // opponent carrier, carrier-parent units
    float CV_Arrow_Y_2 = 0;  // player carrier

    void start(float opponent, float player) {
        CV_Arrow_Y_1 = opponent;
        CV_Arrow_Y_2 = player;
    }
    void rise(float by) {
        CV_Arrow_Y_1 += by;
        CV_Arrow_Y_2 += by;
    }
};

// The defeat: its two flags, the fall's counter and the player figure's scale.
struct DefeatRecord {
    bool VS_Chet_1 = false;      // the player is defeated; the defeat sequence runs
    bool VS_Chet_2 = false;      // the defeat sequence has finished and holds
    int DemTG_VSChet = 0;        // defeat sequence counter, +20 per step
    float PER_X = 0, PER_Y = 0;  // player figure's scale
};

// The camera's moves: the intro, the turn targets and the breathing zoom.
struct CameraMoves {
    float From_CamX = 0, From_CamY = 0;  // camera's moving position during the intro, world units
    float To_CamX = 0, To_CamY = 0;      // its intro target
    Vec3 Cam_1{};                        // opponent-turn camera (x used)
    Vec3 Cam_2{};                        // player-turn camera (x used)
    Vec3 Cam0{};                         // camera x seen this frame
    float Cam_Size = 4;                  // zoom value (or hold time in breathing phase 1)
    int Cam_SizeTT = 0;                  // breathing zoom phase 0..2
    float unitsPerPixel = 0;             // world units per screen pixel
    float desiredHalfHeight = 0;         // camera's rest half-height, world units
    int Status_Smoke = 0;                // smoke parameter of the smoke breath
    // The camera moves once per this much game time (a frame at the 360
    // frames a second the battle asks for), seconds.
    static constexpr double kMoveTick = 1.0 / 360;
    double moveTime = 0;  // game time not yet moved, seconds
};

// The health bar's two icons, pulsing with the song.
struct IconPulse {
    float MNM_1X = 0, MNM_1Y = 0;  // opponent icon scale
    float MNM_2X = 0, MNM_2Y = 0;  // player icon scale
    int MNM_Count = 0;             // pulse phase 0, 1, 3
    int MNM_Countb = 0;            // pause counter, +20 per step

    // The icons at rest size.
    void rest() {
        MNM_1X = 1;
        MNM_1Y = 1;
        MNM_2X = 1;
        MNM_2Y = 1.2f;
    }
    void grow(float by) {
        MNM_1X += by;
        MNM_1Y += by;
        MNM_2X += by;
        MNM_2Y += by;
    }
};

// The level being played and its difficulty.
struct MatchRecord {
    int Level = 0;          // level being played, 1.. (raised by one when the result is recorded)
    int DoKho = 0;          // opponent miss range: exclusive bound of the opponent's draw (0: never misses)
    std::string PlayerSTR;  // "VS"
    std::string EnemySTR;   // "Lirabel", "Dorrak" or "Skarnoth"
};

// The caption (song and difficulty) and its label.
struct CaptionRecord {
    Label* Inform_Text = nullptr;  // the caption label "Inform_Text", bound at set-up
    std::string Inform_TextSTR;    // the caption's text

    void set(std::string text) { Inform_TextSTR = std::move(text); }
    // The label shows the text (before set-up binds it, the text waits).
    void show();
};

// The battle's volumes and sound sources.
struct BattleSound {
    float Vol_1 = 0;                           // music volume 0..1
    float Vol_2 = 0;                           // effects volume 0..1
    float Vol_3 = 0;                           // voice volume 0..1
    AudioSource* AudioMusic = nullptr;         // song and defeat jingle, on "Music_All"
    AudioSource* Audio_Lirabel_1 = nullptr;    // first vocal source, on "Body"
    AudioSource* Audio_Lirabel_2 = nullptr;    // second vocal source, on "DJtable"
    AudioSource* Audio_Miss_Player = nullptr;  // miss voice, on "Player"
    AudioSource* AudioHeThongVoice = nullptr;  // countdown voice, on "Light"
    AudioSource* AudioStar1 = nullptr;         // star chimes, on "1star", "2star", "3star"
    AudioSource* AudioStar2 = nullptr;
    AudioSource* AudioStar3 = nullptr;

    // The source of the player's vocal track: "DJtable" or "Body".
    AudioSource& playerVoice(bool onDJtable) const { return onDJtable ? *Audio_Lirabel_2 : *Audio_Lirabel_1; }
};

// The recorded result of the battle.
struct BattleResult {
    int SoSaoLV = 0, SoDiemLV = 0, SoMissLV = 0, SoCXacLV = 0;  // stars, score, misses, accuracy
    int HAT = 0;                                                // recorded difficulty
    // The easiest and the hardest difficulty (1..6) of the song's moments with
    // notes in play; 0 before the first. Spectator play (6) is the easiest.
    int easiestPlayed = 0, hardestPlayed = 0;
    int lEVELao = 0;  // recorded next level
    int SAO_LV1 = 0, SAO_LV2 = 0, SAO_LV3 = 0;
    float DiemPLAYER_LV1 = 0, DiemPLAYER_LV2 = 0, DiemPLAYER_LV3 = 0;
    float DiemENEMY_LV1 = 0, DiemENEMY_LV2 = 0, DiemENEMY_LV3 = 0;

    static constexpr int kSpectator = 6;
    // Spectator play first, then 1 "Extreme Easy" up to 5 "Extreme Hard".
    static constexpr int easeRank(int difficulty) { return difficulty == kSpectator ? 0 : difficulty; }
    // The song is played at `difficulty` at this moment (a number outside 1..6 counts for nothing).
    void playedAt(int difficulty) {
        if (difficulty < 1 || difficulty > kSpectator) return;
        if (easiestPlayed == 0 || easeRank(difficulty) < easeRank(easiestPlayed)) easiestPlayed = difficulty;
        if (hardestPlayed == 0 || easeRank(difficulty) > easeRank(hardestPlayed)) hardestPlayed = difficulty;
    }
    // More than one difficulty was played.
    bool mixed() const { return easiestPlayed != hardestPlayed; }
};

// The frame time and rate shown in the corner.
struct FrameRate {
    float deltaTimee = 0;  // smoothed frame time, seconds
    float fps = 0;         // frames drawn in the last second

    // A frame drawn `unscaled` seconds of real time after the last; the
    // smoothed frame time follows `scaled` game time unless paused.
    void drawn(float scaled, float unscaled, bool paused);

private:
    std::deque<double> drawnAt_;  // when each frame of the last second was drawn
    double realClock_ = 0;
};

}  // namespace quorest::game
