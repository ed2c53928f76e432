#pragma once
// The per-level numbers of the battle: set-up configuration, song timeline and
// turn cues. Levels are 1..3; anything else has no entry (nullptr).
#include <span>

#include "platform/scene/math.h"

namespace quorest::game::battle {

// Lane columns: a note's local x on its carrier, and its target's x.
inline constexpr float kColumnLeft = -2.2596f;
inline constexpr float kColumnDown = -0.7596002f;
inline constexpr float kColumnUp = 0.7403998f;
inline constexpr float kColumnRight = 2.2f;

// Carriers' local x (opponent side, player side) and z.
inline constexpr float kOpponentCarrierX = -3.88f;
inline constexpr float kPlayerCarrierX = 3.8f;
inline constexpr float kCarrierZ = 1.0f;

// The camera's centre x for turns 3 and 4, and the level-3 pan's end.
inline constexpr float kCentreX = -3.27f;
inline constexpr float kLevel3PanEndX = -6.78f;

// Battle clock: one tick every 0.67 s of game time, the first 1 s after set-up.
inline constexpr double kTickFirst = 1.0;
inline constexpr double kTickPeriod = 0.67;

// Visible width of the world on every screen, world units.
inline constexpr float kViewWidth = 14.3162f;

struct ClockTime {
    int phut = 0, giay = 0;
};

struct TurnCue {
    ClockTime at;
    int turn = 0;        // new Luot_Di
    bool voice = false;  // also restores the vocal source on "Body" to Vol_3
    int pose = -1;       // level 3: singer's pose Lirabel_Status (-1: none)
};

struct LevelConfig {
    const char* title;         // song title in the caption
    const char* enemy;         // EnemySTR
    bool clockFromSetUp;       // BatDauGame at set-up
    float fromCamX, fromCamY;  // camera start
    float toCamX, toCamY;      // camera intro target
    Vec3 cam1, cam2;           // opponent-turn and player-turn camera
    Color lightColor;          // "LightAll3", "LightAll3 (3)", "LightAll3 (5)"
    bool topIsMap2;            // "Background_top" shows Map_2top (else Map_1top)
    Vec3 topPosition, topScale;
    Vec3 speakerPosition;      // "Canvas_Speaker"
    Vec3 backPosition, backScale;  // "Background_M"
    float speedPlayer, speedBody, speedEnemy;
    Vec3 enemyScale;
    Color ghostColor;          // "Minion", "Minion2"
    Vec3 minionPosition, minion2Position, ghostScale;
    bool vocalDJtable;         // "DJtable" gets Vol_3 as well as "Body"
    // Song timeline.
    int countdownFirst;        // first countdown tick (Giay, Phut 0); the next three follow
    int startTick;             // song start (Giay, Phut 0)
    float opponentStart, playerStart;  // carrier start heights
    float rise;                // carrier rise per fixed step
    int riseAfter;             // carriers rise while the clock is past 0:riseAfter
    ClockTime end;             // end of song
    std::span<const TurnCue> cues;
};

// The level's column, or nullptr for a level outside 1..3.
const LevelConfig* levelConfig(int level);

}  // namespace quorest::game::battle
