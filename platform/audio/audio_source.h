#pragma once
// An audio source part: plays one clip at a volume and pitch (playback rate),
// optionally looping; pause keeps the place, resume goes on from it. Of a
// long clip read from a file, what has been played is handed back to the
// system a second at a time (a song's pages would otherwise all stay in
// memory by its end); played again, it is read again.
#include "platform/audio/audio_clip.h"
#include "platform/scene/part.h"

namespace quorest {

class Mixer;

struct AudioSource : Part {
    AudioSource();
    ~AudioSource() override;

    const AudioClip* clip = nullptr;
    float volume = 1;   // 0..1
    float pitch = 1;    // playback rate
    bool loop = false;
    bool playOnStart = false;

    void play();    // from the start
    void pause();   // keeps the place
    void resume();  // from the paused place ("play again from where it was paused")
    void stop();
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    // Position in seconds within the clip.
    double position() const { return pos_ / AudioClip::kRate; }
    double positionFrames() const { return pos_; }
    void setPositionFrames(double f) { pos_ = f; }

    // Renders `frames` stereo frames added into `out` and advances; used by the mixer.
    void mixInto(float* out, int frames);
    // Advances without rendering (headless device).
    void advance(int frames);

private:
    template <class S>
    void mixFrom(const S* s, float unit, float* out, int frames);
    void releasePlayed();
    friend class Mixer;
    Mixer* mixer_ = nullptr;
    bool playing_ = false;
    bool paused_ = false;
    double pos_ = 0;
    long long releasedTo_ = 0;  // frames of the clip before this were handed back
};

}  // namespace quorest
