#include "game/menus/carry_on_music.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/loader/registry.h"
#include "platform/time/game_time.h"

namespace quorest::game {

void CarryOnMusic::setUp() {
    LeadSource = &findPart<AudioSource>(Lead);
    Own = &ownPart<AudioSource>();
    Own->loop = true;
}

// Runs every frame, paused or not, after the frame's input and steps: a switch
// made by a tap or a step this frame is seen before the frame's sound plays.
void CarryOnMusic::frame() {
    const float dt = time().unscaledDeltaTime();
    const bool leadMusic = LeadSource->loop && LeadSource->clip && LeadSource->isPlaying();
    if (leadMusic) {
        if (Own->isPlaying() && !handingOver) handingOver = true;
        music = LeadSource->clip;
        musicAt = LeadSource->positionFrames();
    } else if (music && !Own->isPlaying() && !handingOver && !LeadSource->loop && LeadSource->clip != music) {
        carry();
    }
    if (!Own->isPlaying()) return;
    const float fade = handingOver ? HandOverSeconds : FadeSeconds;
    gain = fade > 0 ? std::max(0.0f, gain - dt / fade) : 0.0f;
    // A squared fade: the music sinks away soon, and its last part is quiet
    // enough that the next screen's music may cut it off.
    Own->volume = LeadSource->volume * gain * gain;
    if (gain <= 0) {
        Own->stop();
        handingOver = false;
        if (!leadMusic) music = nullptr;  // carried once; the next carry needs new music
    }
}

void CarryOnMusic::carry() {
    // The lead played one more frame of the music since it was last seen.
    Own->clip = music;
    Own->play();
    Own->setPositionFrames(musicAt + time().unscaledDeltaTime() * static_cast<double>(AudioClip::kRate));
    gain = 1;
    handingOver = false;
    Own->volume = LeadSource->volume;
}

void registerCarryOnMusic(ComponentRegistry& registry) {
    using T = CarryOnMusic;
    registry.add<T>("CarryOnMusic")
        .field("Lead", &T::Lead)
        .field("FadeSeconds", &T::FadeSeconds)
        .field("HandOverSeconds", &T::HandOverSeconds)
        .field("gain", &T::gain);
}

}  // namespace quorest::game
