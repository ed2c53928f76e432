#include "game/companions/wait_music.h"

#include <algorithm>

#include "game/conductor/conductor.h"
#include "game/state/scene_music.h"
#include "platform/audio/audio_source.h"
#include "platform/loader/registry.h"
#include "platform/time/game_time.h"

namespace quorest::game {

void WaitMusic::setUp() {
    CTL = &findComponent<Conductor>("Light");
    Own = &ownPart<AudioSource>();
    Own->loop = true;
    if (!CTL->levelFacts()) return;  // no song on this level: nothing to wait for
    const AudioClip* own[] = {LevelMusic_1, LevelMusic_2, LevelMusic_3};
    const int level = CTL->level();
    if (level >= 1 && level <= 3 && own[level - 1]) Own->clip = own[level - 1];
    gain = 1;
    Own->volume = CTL->musicVolume() * Gain;
    Own->play();
}

bool WaitMusic::fadeOutBefore(int now, int tick) {
    if (now < tick - 1) return false;
    if (now >= tick) {
        gain = 0;
        return true;
    }
    gain = std::min(gain, 1.0f - static_cast<float>(std::min(stepsInTick, kFadeSteps)) / kFadeSteps);
    return gain <= 0;
}

namespace {

// The song's music has ended, or all but its last second (its fading tail).
bool songEnding(const AudioSource& song) {
    if (song.isPaused()) return false;
    if (!song.isPlaying() || !song.clip) return true;
    return static_cast<double>(song.clip->frames()) - song.positionFrames() < AudioClip::kRate;
}

}  // namespace

void WaitMusic::fadeIn(float to) {
    const float step = FadeInSeconds > 0 ? static_cast<float>(GameTime::kFixedStep) / FadeInSeconds : 1.0f;
    gain = gain < to ? std::min(to, gain + step) : to;
    if (!Own->isPlaying() && !Own->isPaused()) Own->play();
}

void WaitMusic::fixedStep() {
    const LevelFacts* cfg = CTL->levelFacts();
    const int tick = CTL->clockTicks();
    stepsInTick = tick == lastTick ? stepsInTick + 1 : 1;
    lastTick = tick;
    const AudioSource& song = CTL->songSource();
    bool silent = false;
    if (!cfg) {
        silent = true;
    } else if (CTL->defeated()) {
        // The defeat screen waits for the player: as the jingle ends, softer.
        if (songEnding(song)) fadeIn(DefeatGain);
        else silent = true;
    } else if (tick < cfg->startTick) {
        // Before the song: the clock only runs on once the dialogue is over.
        silent = CTL->running() && fadeOutBefore(tick, cfg->startTick);
    } else if (tick > cfg->startTick && songEnding(song)) {
        // The song's music is ending; the clock runs on to the song's end.
        if (tick >= cfg->endTick - 1) silent = fadeOutBefore(tick, cfg->endTick);
        else fadeIn(1);
    } else {
        silent = true;
    }
    if (silent) {
        Own->stop();
        gain = 0;
    }
    Own->volume = CTL->musicVolume() * Gain * gain;
}

void WaitMusic::frame() { pauseWithGameTime(*Own, time().timeScale()); }

void registerWaitMusic(ComponentRegistry& registry) {
    using T = WaitMusic;
    registry.add<T>("WaitMusic")
        .rank(20)  // after the conductor, whose level and volume it reads
        .field("Gain", &T::Gain)
        .field("FadeInSeconds", &T::FadeInSeconds)
        .field("DefeatGain", &T::DefeatGain)
        .field("LevelMusic_1", &T::LevelMusic_1)
        .field("LevelMusic_2", &T::LevelMusic_2)
        .field("LevelMusic_3", &T::LevelMusic_3)
        .field("gain", &T::gain)
        .looksUp({"Light"});
}

}  // namespace quorest::game
