#pragma once
// The game's clock: time scale, frame and fixed deltas, game time, frame pacing requests.

namespace quorest {

class GameTime {
public:
    // Fixed simulation step, seconds (50 steps a second).
    static constexpr double kFixedStep = 0.02;
    // At most this many fixed steps run in one frame.
    static constexpr int kMaxStepsPerFrame = 8;

    float timeScale() const { return timeScale_; }
    // Multiplier of game time; the game uses 0 (paused) and 1.
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }

    // Scaled and unscaled duration of the current frame, seconds.
    float deltaTime() const { return delta_; }
    float unscaledDeltaTime() const { return unscaledDelta_; }
    float fixedDeltaTime() const { return static_cast<float>(kFixedStep); }

    // Sum of scaled frame deltas, seconds.
    double now() const { return now_; }
    long long fixedSteps() const { return fixedSteps_; }
    long long frames() const { return frames_; }

    // Frame pacing requested by the game; the window frontend honours them.
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    bool vsync() const { return vsync_; }
    void setVsync(bool on) { vsync_ = on; }

    // Driven by the frame loop.
    void beginFrame(double unscaledDelta);
    // Nudges game time toward a reference clock (the audio device). Never backwards.
    void steerToward(double reference, double fraction, double snapAbove);
    void countFixedStep() { ++fixedSteps_; }

    double accumulator = 0;

private:
    float timeScale_ = 1;
    float delta_ = 0;
    float unscaledDelta_ = 0;
    double now_ = 0;
    long long fixedSteps_ = 0;
    long long frames_ = 0;
    int targetFrameRate_ = -1;
    bool vsync_ = true;
};

}  // namespace quorest
