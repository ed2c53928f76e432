#pragma once
// An audio source part: plays one clip at a volume and pitch (playback rate),
// optionally looping; pause keeps the place, resume goes on from it. No change
// steps the waveform: a new volume glides there over a few milliseconds, a
// start or resume fades in, and a stop, pause or restart lets the sound that
// was playing fade out under whatever comes next. Of a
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
    float volume = 1;  // 0..1
    float pitch = 1;   // playback rate
    bool loop = false;
    bool playOnStart = false;

    void play();    // from the start
    void pause();   // keeps the place
    void resume();  // from the paused place ("play again from where it was paused")
    void stop();
    bool isPlaying() const { return playing_ && !paused_; }
    // The game time at which the last play() is heard: the moment of the
    // sample where the mixer started it, on the mixer's clock (Mixer::
    // gameTimeOf). Negative until the mixer has reached that play.
    double startedAt() const;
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
    // What was playing when the source stopped, paused or restarted: read on
    // from where it was, fading to nothing.
    struct Tail {
        const AudioClip* clip = nullptr;
        double pos = 0;
        float pitch = 1, gain = 0;
        bool loop = false;
        int left = 0, length = 1;  // frames to go, of the whole fade
    };
    template <class S>
    void mixFrom(const S& s, float unit, float* out, int frames);
    template <class S>
    static void mixTail(Tail& t, const S& s, float unit, float* out, int frames);
    void mixTails(float* out, int frames);
    void advanceTails(int frames);
    void fadeOutWhatPlays();
    float targetGain() const { return volume < 0 ? 0.0f : volume; }
    int fadeFrames() const;
    void releasePlayed();
    friend class Mixer;
    Mixer* mixer_ = nullptr;
    bool startPending_ = false;  // played, and the mixer has not reached it yet
    long long startFrame_ = -1;  // the mixer frame of the last play's first sample
    bool playing_ = false;
    bool paused_ = false;
    double pos_ = 0;
    float gain_ = 0;  // the level applied now, gliding to the volume
    // The clip the place belongs to: the game may set another clip before it
    // plays it, and what fades out then is the one that was playing.
    const AudioClip* playing_clip_ = nullptr;
    Tail tails_[2];
    long long releasedTo_ = 0;  // frames of the clip before this were handed back
};

}  // namespace quorest
