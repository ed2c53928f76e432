#pragma once
// Carries a screen's music on under its confirm sound. The screen's music
// source (on the object named `Lead`) stops looping its music to play a
// one-off sound (the title's start sound, the menu's confirm); this object's
// own source then goes on with that music from the same place, at the lead's
// volume (which the options slider sets), and fades it out over `FadeSeconds`
// of real time (a squared fade), so the wait before the next music or the
// next screen is not silent. Once the lead loops music again, the carried music fades out within
// `HandOverSeconds`.
#include <string>

#include "platform/scene/behaviour.h"

namespace quorest {
struct AudioClip;
struct AudioSource;
class ComponentRegistry;
}  // namespace quorest

namespace quorest::game {

class CarryOnMusic : public Behaviour {
public:
    std::string Lead = "Bg_image";  // object of the screen's music source (scene data)
    float FadeSeconds = 2;          // fade of the carried music (scene data)
    float HandOverSeconds = 0.25f;  // fade once the lead's music is back (scene data)
    AudioSource* LeadSource = nullptr;
    AudioSource* Own = nullptr;        // this object's source
    const AudioClip* music = nullptr;  // the music the lead looped last
    double musicAt = 0;                // where in it, in frames, at the last frame
    float gain = 0;                    // 1 at the carry's start, down to 0 (the volume goes as its square)
    bool handingOver = false;

    void setUp() override;
    void frame() override;

private:
    void carry();
};

void registerCarryOnMusic(ComponentRegistry& registry);

}  // namespace quorest::game
