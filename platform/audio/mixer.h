#pragma once
// Sums every live audio source into a stereo buffer. The window frontend's
// device pulls from it on its own thread, so the runtime holds lock() while the
// game runs a frame and the device holds it while mixing.
#include <mutex>
#include <vector>

#include "platform/audio/limiter.h"

namespace quorest {

struct AudioSource;

class Mixer {
public:
    ~Mixer();
    // Sources register when their object joins a scene of this runtime and
    // leave in their destructor.
    void add(AudioSource* s);
    void removeSource(AudioSource* s);

    // Mixes `frames` stereo frames (interleaved L R) into out, overwriting it.
    // The sum passes a soft limiter, so it stays below about -1 dBFS however
    // many sources play at full volume. Caller holds the lock.
    void render(float* out, int frames);
    // Advances every playing source without producing sound.
    void advance(int frames);

    std::mutex& lock() { return mutex_; }
    float masterVolume = 1;
    // Frames over which a source's level glides (a volume change, a start, a
    // stop, a pause, a restart): 5 ms. 1 changes levels at once (tests
    // compare against that).
    int fadeFrames = 240;
    // Seconds a source started now begins into its clip: set by the frame loop
    // while it replays game time after a hitch, 0 otherwise.
    double startLateness = 0;
    // Frames handed out so far (the device position).
    long long framesRendered() const { return rendered_; }

    // The mixer's clock: frame `frame` of the output is heard at game time
    // `gameTime`, and the others a frame per 1/48000 s from it. The frame loop
    // sets it every frame (the null device: the sound of a frame is heard
    // from the frame's end; a real device: the frame it plays now is heard
    // now).
    void setClockAnchor(long long frame, double gameTime) {
        anchorFrame_ = frame;
        anchorTime_ = gameTime;
    }
    // The game time at which output frame `frame` is heard.
    double gameTimeOf(long long frame) const;
    std::size_t sourceCount() const { return sources_.size(); }
    const std::vector<AudioSource*>& sources() const { return sources_; }

private:
    std::vector<AudioSource*> sources_;
    std::vector<float> scratch_;
    std::mutex mutex_;
    Limiter limiter_;
    void stampStarts();
    long long rendered_ = 0;
    long long anchorFrame_ = 0;
    double anchorTime_ = 0;
};

}  // namespace quorest
