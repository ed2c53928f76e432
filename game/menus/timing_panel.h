#pragma once
// The timing panel of the options, "CV_Timing", opened by the options panel's
// "Timing" button: the audio offset slider (-300..300 ms), the strict-presses
// toggle, and the calibration, in which the player taps along with 16 clicks
// and the median of their taps' errors is shown before it is kept. "Done"
// stores the offset and strict presses and closes the panel.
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
    static constexpr int kClicks = 16;
    static constexpr int kLeadInSteps = 50;  // 1 s before the first click
    static constexpr int kClickSteps = 25;   // a click every 0.5 s
    static constexpr int kEnoughTaps = 8;    // taps near a click needed for a result
    static constexpr double kNearClick = 0.25;  // seconds: a tap this near a click counts

    enum class Phase { Idle, Listening, Result };

    int offsetMs = 0;       // the offset the slider shows
    bool strict = false;    // strict presses
    Phase phase = Phase::Idle;
    int clicksPlayed = 0;
    int stepsListening = 0;
    int medianMs = 0;       // the calibration's result
    std::vector<double> clickTimes, tapTimes;  // game seconds

    void setUp() override;
    void fixedStep() override;

    void open();
    void toggleStrict();
    void startCalibration();
    void tap();
    void keep();
    void done();

private:
    void finishCalibration();
    void showCalibration(bool listening, bool result);
    void refreshLabels();
    void stopCalibration();

    Slider* offsetSlider_ = nullptr;
    Label* offsetText_ = nullptr;
    Label* strictText_ = nullptr;
    Label* tapText_ = nullptr;
    SceneObject* tapArea_ = nullptr;
    SceneObject* keepButton_ = nullptr;
    SceneObject* retryButton_ = nullptr;
    AudioSource* click_ = nullptr;
    AudioSource* music_ = nullptr;
    bool musicWasPlaying_ = false;
};

// One control of the timing panel: "open", "strict", "calibrate", "tap",
// "keep", "retry" or "done". The tap area takes the press as it lands (a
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

// The median of tap errors in milliseconds: each tap against its nearest
// click, taps further than `near` seconds from every click left out; `used`
// is how many counted.
int medianTapErrorMs(const std::vector<double>& clicks, const std::vector<double>& taps, double near, int& used);

void registerTimingPanel(ComponentRegistry& registry);

}  // namespace quorest::game
