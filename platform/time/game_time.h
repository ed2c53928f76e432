#pragma once
// The game's clock: time scale, frame and fixed deltas, game time, frame pacing requests.

namespace quorest {

class GameTime {
public:
    // Fixed simulation step, seconds (50 steps a second).
    static constexpr double kFixedStep = 0.02;
    // A frame that owes more steps than this is catching up after a hitch: its
    // timers and sequences run between the steps, at the game time each is due.
    static constexpr int kMaxStepsPerFrame = 8;
    // The most game time one frame takes, seconds (250 steps). A longer hitch
    // is taken over the next frames, so no frame runs long enough to stall again.
    static constexpr double kMaxCatchUp = 5.0;
    // Owed game time beyond this is dropped, seconds: after a stall of minutes
    // the game goes on from where it stood instead of replaying the minutes.
    static constexpr double kMaxBacklog = 60.0;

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

    // Driven by the frame loop. The frame's scaled time joins what is owed;
    // the frame takes up to kMaxCatchUp of it (deltaTime()), and game time
    // moves by what it takes, so fixed steps, timers and game time stay together.
    void beginFrame(double unscaledDelta);
    // Takes the frame's time again when the time scale has changed since
    // beginFrame (input that pauses or resumes): the frame's steps and timers
    // then both follow the new scale.
    void retakeFrame();
    // The game time this frame takes (deltaTime() in full precision).
    double frameTaken() const { return taken_; }
    // Scaled time owed but not yet taken by a frame, seconds.
    double backlog() const { return backlog_; }
    // Scaled time dropped so far because the backlog was full, seconds.
    double dropped() const { return dropped_; }
    void countFixedStep() { ++fixedSteps_; }

    // The game time the last fixed step stands for: the notes stand where
    // they were then until the next step.
    double stepTime() const { return stepTime_; }
    void setStepTime(double t) { stepTime_ = t; }
    // The game time of the input event being handled now, the moment it
    // happened (set by the frame loop for each event).
    double inputTime() const { return inputTime_; }
    void setInputTime(double t) { inputTime_ = t; }
    // Seconds from the last fixed step to the input being handled (0 or more):
    // how far the notes have moved on since they were placed.
    double inputSinceStep() const { return inputTime_ > stepTime_ ? inputTime_ - stepTime_ : 0.0; }

    double accumulator = 0;

private:
    void take();

    float timeScale_ = 1;
    float delta_ = 0;
    float unscaledDelta_ = 0;
    double now_ = 0;
    double taken_ = 0;
    double frameBacklog_ = 0;  // backlog before this frame
    double frameDropped_ = 0;
    double frameDelta_ = 0;
    float frameScale_ = 1;
    double backlog_ = 0;
    double dropped_ = 0;
    long long fixedSteps_ = 0;
    long long frames_ = 0;
    double stepTime_ = 0;
    double inputTime_ = 0;
    int targetFrameRate_ = -1;
    bool vsync_ = true;
};

}  // namespace quorest
