/*
 * Sets the source's volume once at set-up, then matches its paused state to the time scale frame
 * by frame; setUp must come first, since frame dereferences the pointer it stores.
 */
#include "game/state/scene_music.h"

#include "game/state/settings_keys.h"
#include "game/state/stored_settings.h"
#include "platform/audio/audio_source.h"
#include "platform/loader/registry.h"
#include "platform/time/game_time.h"

namespace quorest::game {

void SceneMusic::setUp() {
    Own = &ownPart<AudioSource>();
    Own->volume = storedVolume(store(), keys::kMusicVolume) * Gain;
}

void pauseWithGameTime(AudioSource& source, float timeScale) {
    const bool still = timeScale == 0;
    // Checking the source's state first leaves a stopped one alone: it is neither paused nor
    // started.
    if (still && source.isPlaying()) source.pause();
    else if (!still && source.isPaused()) source.resume();
}

void SceneMusic::frame() { pauseWithGameTime(*Own, time().timeScale()); }

void registerSceneMusic(ComponentRegistry& registry) {
    registry.add<SceneMusic>("SceneMusic").field("Gain", &SceneMusic::Gain);
}

}  // namespace quorest::game
