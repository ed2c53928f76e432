#pragma once
// A screen's own music: the audio source on this object (clip, loop and
// playOnStart in the scene data) plays at the stored music volume
// ("AmLuongNhac") times `Gain`, and pauses while game time stands still.
#include "platform/scene/behaviour.h"

namespace quorest {
struct AudioSource;
class ComponentRegistry;
}  // namespace quorest

namespace quorest::game {

class SceneMusic : public Behaviour {
public:
    float Gain = 1;              // share of the music volume (scene data)
    AudioSource* Own = nullptr;  // this object's source

    void setUp() override;
    void frame() override;
};

void registerSceneMusic(ComponentRegistry& registry);

// Pauses a playing source while game time stands still (time scale 0) and
// resumes it when time runs again.
void pauseWithGameTime(AudioSource& source, float timeScale);

}  // namespace quorest::game
