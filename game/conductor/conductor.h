#pragma once
// The battle conductor as the lanes, buttons, difficulty panel and
// companions know it: what they read of the battle, and the operations they
// ask of it. The conductor on "Light" (game/battle/control_light.h)
// implements it and keeps its records to itself; this face is all that the
// folders beside battle/ include, so none of them includes battle/.
#include <string>

#include "game/state/level_table.h"
#include "platform/scene/behaviour.h"

namespace quorest {
struct AudioClip;
struct AudioSource;
}  // namespace quorest

namespace quorest::game {

class Conductor : public Behaviour {
public:
    // ---- The battle, read ----
    virtual const LevelTable& levels() const = 0;
    // The level being played, 1.. (raised by one when the result is recorded).
    virtual int level() const = 0;
    // The table's entry for level(), or nullptr for a number it does not hold.
    virtual const LevelFacts* levelFacts() const = 0;
    // The opponent's miss range: exclusive bound of its draw (0: never misses).
    virtual int missRange() const = 0;
    // The battle clock runs.
    virtual bool running() const = 0;
    // The player is defeated (the defeat screen shows or is coming).
    virtual bool defeated() const = 0;
    // Notes are in play: the song runs, its carriers rising (not before the
    // song's start, nor on the defeat screen).
    virtual bool notesInPlay() const = 0;
    // Ticks of the battle clock since it started.
    virtual int clockTicks() const = 0;
    virtual float musicVolume() const = 0;
    // The source that plays the song (and the defeat jingle).
    virtual const AudioSource& songSource() const = 0;
    // The clip the third opponent speaks before its song.
    virtual const AudioClip* opponentSpeech() const = 0;

    // ---- The player's lanes and buttons ----
    // A hit: points, the player's vocal track back, a pop-up and one more in the combo.
    virtual void playerHits() = 0;
    // A miss: a pop-up, the combo broken, points to the opponent, one more
    // miss, and the player's vocal track silent (unless the level keeps it in
    // the centre turns).
    virtual void playerMisses() = 0;
    // The miss voice, at `pitch`.
    virtual void playMissVoice(float pitch) = 0;
    // The miss voice's cooldown is over: a vocal track on "DJtable" comes back.
    virtual void missCooldownOver() = 0;

    // ---- The opponent's lanes ----
    // A singer opponent sings the lane of pose code `lane` (1 left, 2 right, 3 up, 4 down).
    virtual void opponentSings(int lane) = 0;
    // An opponent miss: points to the player, the miss voice at `pitch`.
    virtual void opponentMisses(float pitch) = 0;

    // ---- The difficulty panel ----
    virtual void setMissRange(int range) = 0;
    // The caption's text, shown at once (or when set-up binds its label).
    virtual void setCaption(std::string text) = 0;
    // The caption's label shows its text.
    virtual void showCaption() = 0;

    // ---- The dialogue and the pause panel ----
    // The dialogue is over: the battle clock starts.
    virtual void startBattle() = 0;
    // The song and, on a level with a song, its vocal tracks pause (when the battle runs).
    virtual void pauseSounds() = 0;
    // ... and resume, unless the player is defeated.
    virtual void resumeSounds() = 0;
    // Records the result now and requests the results scene (give-up).
    virtual void ThuaTran() = 0;
};

}  // namespace quorest::game
