#pragma once
// The battle's waiting music: a soft loop on this object's audio source that
// fills the battle's waits, at the stored music volume (the conductor's Vol_1)
// times `Gain`. Each level may give its own loop (`LevelMusic_1` to
// `LevelMusic_3`, in its song's key); otherwise the source's clip plays.
// - From set-up it plays under the level-3 dialogue and the countdown. Over
//   the tick before the song's start it fades out, and it is silent before the
//   song begins, so the song starts alone and on time.
// - In the last second of the song's music (its fading tail) it fades in
//   again, and fades out over the tick before the end of the song.
// - A defeat stops it while the defeat jingle plays; over the jingle's last
//   second it comes back at `DefeatGain`, while the defeat screen waits for
//   the player.
// - It pauses while game time stands still (the pause panel, the game in the
//   background).
#include "platform/scene/behaviour.h"

namespace quorest {
struct AudioClip;
struct AudioSource;
class ComponentRegistry;
}  // namespace quorest

namespace quorest::game {

class Conductor;

class WaitMusic : public Behaviour {
public:
    static constexpr int kFadeSteps = 30;  // fixed steps of a fade-out, within one clock tick

    float Gain = 0.8f;                        // share of the music volume (scene data)
    float FadeInSeconds = 0.5f;               // after the song and the jingle (scene data)
    float DefeatGain = 0.5f;                  // share of its volume on the defeat screen (scene data)
    const AudioClip* LevelMusic_1 = nullptr;  // the levels' own loops (scene data)
    const AudioClip* LevelMusic_2 = nullptr;
    const AudioClip* LevelMusic_3 = nullptr;
    Conductor* CTL = nullptr;    // the conductor on "Light"
    AudioSource* Own = nullptr;  // this object's source
    float gain = 0;              // the fade, 0..1
    int stepsInTick = 0;         // fixed steps since the clock's last tick
    int lastTick = -1;           // the clock's tick at the last step

    void setUp() override;
    void fixedStep() override;
    void frame() override;

private:
    // Fades out over the tick before `tick`; true once it is done.
    bool fadeOutBefore(int now, int tick);
    // Plays and fades in towards `to`.
    void fadeIn(float to);
};

void registerWaitMusic(ComponentRegistry& registry);

}  // namespace quorest::game
