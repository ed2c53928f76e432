#pragma once
// The level table: every fact of each level that the battle, the level menu,
// the results screen and the tests use, read from content/levels.json. Level
// n is the table's n-th entry; a number outside 1..count() has no entry.
#include <string>
#include <vector>

#include "platform/base/math.h"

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
    std::string title;  // song title: battle caption and results screen
    // The level menu: the level's name ("Level 2: Mouse" in the list), its
    // opponent's name (may be empty) and the selection marker's height.
    std::string menuName, menuOpponent;
    float menuMarkerY = 0;
    std::string opponent;     // EnemySTR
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
    bool clockFromSetUp = false;                               // BatDauGame at set-up (else the dialogue starts it)
    float fromCamX = 0, fromCamY = 0, toCamX = 0, toCamY = 0;  // camera start and intro target
    Vec3 cam1, cam2;                                           // opponent-turn and player-turn camera
    Color lightColor;                                          // "LightAll3", "LightAll3 (3)", "LightAll3 (5)"
    bool topIsMap2 = false;                                    // "Background_top" shows Map_2top (else Map_1top)
    Vec3 topPosition, topScale;
    Vec3 speakerPosition;  // "Canvas_Speaker"
    // Where the speakers' art and their singer sit within "Canvas_Speaker"
    // (added to their places in the scene), so no singer stands on her face.
    Vec3 speakerSeat;
    Vec3 backPosition, backScale;                          // "Background_M"
    float speedPlayer = 1, speedBody = 1, speedEnemy = 1;  // animation speeds
    Vec3 enemyScale;
    Color ghostColor;  // "Minion", "Minion2"
    Vec3 minionPosition, minion2Position, ghostScale;
    // Where the singers stand ("PlayerStand", "EnemyStand"): each level's
    // camera rests frame both whole; the pop-ups move with the player.
    Vec3 playerStand, enemyStand;

    // Play rules.
    // Only difficulties 5 and 6, which the menu's arrows toggle (else 1 to 6).
    bool tutorialDifficulties = false;
    // The opponent is the singer on the speakers: each of its notes plays her
    // lane voice and pose (held 40 steps); else the opponent figure strikes the
    // poses (held 10 steps) with the skin below.
    bool singerOpponent = false;
    enum class Skin { None, Dorrak, Skarnoth } skin = Skin::None;
    // The player's vocal track plays on "DJtable" (a miss cooldown's end brings
    // it back); else on "Body" (the player's idle pose brings it back).
    bool playerVoiceOnDJtable = false;
    bool voiceKeptInCentre = false;  // a miss in turn 3 or 4 leaves the track on
    int litThreshold = 0;            // counter units a lit target stays lit (20 a step)
    int playerPoseHold = 0;          // counter units the player's pose holds
    // Camera intro: a pan to the intro target, or (after the dialogue) a
    // descent to it followed by a pan to introPanX; then introTurn (0: none).
    enum class Intro { Pan, Descent } intro = Intro::Pan;
    float introPanX = 0;
    int introTurn = 0;
    // Breathing zoom and the quick health-icon pulse from breathFromTick on;
    // the smoke breath also drives the smoke effect.
    enum class Breath { None, Soft, Smoke } breath = Breath::None;
    int breathFromTick = 0;

    // The vocal source on "DJtable" is used by this song.
    bool usesDJtable() const { return !djtableClip.empty(); }
    // The breath (and the quick pulse) runs at this clock value.
    bool breathesAt(int phut, int giay) const { return breath != Breath::None && phut * 60 + giay >= breathFromTick; }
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
    // Level n, or the first or last level for a number below or past the
    // table; nullptr only while the table is empty.
    const LevelFacts* nearest(int level) const;
    int count() const { return static_cast<int>(levels_.size()); }
    bool isLast(int level) const { return level == count(); }
    const std::vector<LevelFacts>& all() const { return levels_; }

private:
    std::vector<LevelFacts> levels_;
};

}  // namespace quorest::game
