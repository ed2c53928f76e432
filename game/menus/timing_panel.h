#pragma once
// The timing panel of the options, "CV_Timing", opened by the options panel's
// "Timing" button: the audio offset slider (judging and drawing together), the
// visual offset slider (only where notes are drawn), the strict-presses toggle, and
// the calibration, in which the player taps along with 12 clicks a second
// apart; each click's time is where the mixer started its sound, each tap's
// the moment it landed, and the median error with its spread is shown before
// it is kept (or refused, when too few clicks were answered or the taps were
// too uneven). "Done" stores the offsets and strict presses and closes the panel.
//
// TimingPanel holds the panel's state; each of its controls carries a
// TimingControl naming its role, which passes presses on to the panel.
#include <string>
#include <vector>

#include "platform/scene/behaviour.h"

namespace quorest {
struct AudioSource;
struct Label;
struct Slider;
class ComponentRegistry;
}  // namespace quorest

namespace quorest::game {

class TimingPanel : public Behaviour {
public:
    static constexpr int kClicks = 12;
    static constexpr int kLeadInSteps = 50;  // 1 s before the first click
    // A click every second: a tap up to 0.45 s early or late still answers
    // its own click and no other (TapRules::window), so -400..+400 ms is
    // measured without taking a late tap for an early one.
    static constexpr int kClickSteps = 50;
    // Listening ends a second after the last click.
    static constexpr int kListenSteps = kLeadInSteps + kClickSteps * kClicks;

    enum class Phase { Idle, Listening, Result };

    int offsetMs = 0;     // the audio offset the slider shows, ms
    int visualMs = 0;     // the visual offset its slider shows, ms
    bool strict = false;  // strict presses
    Phase phase = Phase::Idle;
    int clicksPlayed = 0;
    int stepsListening = 0;
    int medianMs = 0;       // the calibration's result, ms (taps after the clicks)
    int spreadMs = 0;       // its spread, ms
    int answered = 0;       // clicks answered by one tap
    bool measured = false;  // the last calibration gave a result to keep
    // The last song's mean error with strict presses, offered as a change of
    // the audio offset once it rests on enough hits; taken at most once.
    static constexpr int kEnoughSongHits = 8;
    int songMeanMs = 0;
    bool songOffer = false;
    bool songApplied = false;
    std::vector<double> clickTimes, tapTimes;  // game seconds

    void setUp() override;
    void fixedStep() override;

    void open();
    void toggleStrict();
    void startCalibration();
    void tap();
    void keep();
    void applySong();
    void done();

private:
    void finishCalibration();
    void showCalibration(bool listening, bool result);
    void refreshLabels();
    void stopCalibration();

    Slider* offsetSlider_ = nullptr;
    Label* offsetText_ = nullptr;
    Slider* visualSlider_ = nullptr;
    Label* visualText_ = nullptr;
    Label* strictText_ = nullptr;
    Label* applyText_ = nullptr;
    Label* tapText_ = nullptr;
    SceneObject* tapArea_ = nullptr;
    SceneObject* controls_ = nullptr;     // the panel's own controls
    SceneObject* resultPanel_ = nullptr;  // a calibration's result, with Keep and Retry
    Label* resultText_ = nullptr;
    SceneObject* keepButton_ = nullptr;
    SceneObject* retryButton_ = nullptr;
    AudioSource* click_ = nullptr;
    AudioSource* music_ = nullptr;
    bool musicWasPlaying_ = false;
    bool clickPending_ = false;  // a click played whose start the mixer has not reached
};

// One control of the timing panel: "open", "strict", "calibrate", "apply",
// "tap", "keep", "retry" or "done". The tap area takes the press as it lands (a
// finger, the mouse button or a key going down); the others take clicks.
class TimingControl : public Behaviour {
public:
    std::string role;

    void setUp() override;
    void pointerDown(const PointerEvent& e) override;
    void pointerClick(const PointerEvent& e) override;

private:
    TimingPanel* panel_ = nullptr;
};

void registerTimingPanel(ComponentRegistry& registry);

}  // namespace quorest::game
