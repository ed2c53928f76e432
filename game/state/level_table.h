#pragma once
// The level table: every fact of each level that the battle, the level menu,
// the results screen and the tests use, read from content/levels.json. Level
// n is the table's n-th entry; a number outside 1..count() has no entry.
#include <string>
#include <vector>

#include "platform/scene/math.h"

namespace quorest {
class Assets;
}

namespace quorest::game {

// A battle clock value: minutes and ticks within the minute (m:ss).
struct ClockTime {
    int phut = 0, giay = 0;
    friend bool operator==(const ClockTime&, const ClockTime&) = default;
};

// The clock value of a tick counted from 0 (tick 63 is 1:03).
constexpr ClockTime clockAt(int tick) { return {tick / 60, tick % 60}; }

struct TurnCue {
    ClockTime at;
    int tick = 0;        // the same moment in ticks
    int turn = 0;        // new Luot_Di, 1..4
    bool voice = false;  // also restores the vocal source on "Body" to Vol_3
    int pose = -1;       // the singer's new Lirabel_Status (-1: unchanged)
};

struct LevelFacts {
    int number = 0;
    std::string title;     // song title: battle caption and results screen
    // The level menu: the level's name ("Level 2: Mouse" in the list), its
    // opponent's name (may be empty) and the selection marker's height.
    std::string menuName, menuOpponent;
    float menuMarkerY = 0;
    std::string opponent;  // EnemySTR
    int accuracyDivisor = 0;  // the player's notes, against which misses count

    // The song: names of the conductor's clips played on "Music_All", "Body"
    // and "DJtable" at the start tick ("" plays nothing there).
    std::string musicClip, bodyClip, djtableClip;

    // Timeline, in ticks of the battle clock.
    int countdownTick = 0;  // first of the four countdown ticks
    int startTick = 0;      // song start
    int riseAfterTick = 0;  // the carriers rise while the clock is past this
    int endTick = 0;        // end of song
    ClockTime end;
    std::vector<TurnCue> cues;  // in clock order

    // Note carriers: object names, start heights, rise per fixed step (world units).
    std::string opponentCarrier, playerCarrier;
    float opponentStart = 0, playerStart = 0, rise = 0;

    // Battle look at set-up.
    bool clockFromSetUp = false;   // BatDauGame at set-up (else the dialogue starts it)
    float fromCamX = 0, fromCamY = 0, toCamX = 0, toCamY = 0;  // camera start and intro target
    Vec3 cam1, cam2;               // opponent-turn and player-turn camera
    Color lightColor;              // "LightAll3", "LightAll3 (3)", "LightAll3 (5)"
    bool topIsMap2 = false;        // "Background_top" shows Map_2top (else Map_1top)
    Vec3 topPosition, topScale;
    Vec3 speakerPosition;          // "Canvas_Speaker"
    Vec3 backPosition, backScale;  // "Background_M"
    float speedPlayer = 1, speedBody = 1, speedEnemy = 1;  // animation speeds
    Vec3 enemyScale;
    Color ghostColor;              // "Minion", "Minion2"
    Vec3 minionPosition, minion2Position, ghostScale;

    // The vocal source on "DJtable" is used by this song.
    bool usesDJtable() const { return !djtableClip.empty(); }
};

class LevelTable {
public:
    // Reads "levels.json" from the content roots. Throws ContentError naming
    // the file, the place in it and what was expected.
    static LevelTable load(const Assets& assets);
    // The same from a file path.
    static LevelTable readFile(const std::string& path);
    // The same from a text; `file` names it in messages.
    static LevelTable parse(const std::string& text, const std::string& file);

    // Level n (1..count()), or nullptr.
    const LevelFacts* find(int level) const;
    int count() const { return static_cast<int>(levels_.size()); }
    bool isLast(int level) const { return level == count(); }
    const std::vector<LevelFacts>& all() const { return levels_; }

private:
    std::vector<LevelFacts> levels_;
};

}  // namespace quorest::game
