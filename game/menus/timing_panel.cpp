#include "game/menus/timing_panel.h"

#include <algorithm>
#include <cmath>

#include "game/state/settings_keys.h"
#include "game/state/timing_settings.h"
#include "platform/audio/audio_source.h"
#include "platform/loader/registry.h"
#include "platform/store/settings_store.h"
#include "platform/time/game_time.h"
#include "platform/view/parts.h"

namespace quorest::game {

namespace {

constexpr Vec3 kHidden{0, 0, 0};
constexpr Vec3 kShown{1, 1, 0};

std::string signedMs(int ms) { return (ms > 0 ? "+" : "") + std::to_string(ms) + " ms"; }

}  // namespace

int medianTapErrorMs(const std::vector<double>& clicks, const std::vector<double>& taps, double near, int& used) {
    std::vector<double> errors;
    for (double t : taps) {
        double best = 1e9;
        for (double c : clicks)
            if (std::fabs(t - c) < std::fabs(best)) best = t - c;
        if (std::fabs(best) <= near) errors.push_back(best);
    }
    used = static_cast<int>(errors.size());
    if (errors.empty()) return 0;
    std::sort(errors.begin(), errors.end());
    const std::size_t n = errors.size();
    const double median = n % 2 ? errors[n / 2] : (errors[n / 2 - 1] + errors[n / 2]) / 2;
    return static_cast<int>(std::lround(median * 1000));
}

void TimingPanel::setUp() {
    offsetSlider_ = &findPart<Slider>("Slider_Offset");
    offsetText_ = &findPart<Label>("Offset_Value");
    strictText_ = &findPart<Label>("Strict_Toggle");
    tapText_ = &findPart<Label>("Calib_Tap");
    tapArea_ = &find("Calib_Tap");
    keepButton_ = &find("Calib_Keep");
    retryButton_ = &find("Calib_Retry");
    click_ = &ownPart<AudioSource>();
    music_ = &findPart<AudioSource>("Bg_image");
    offsetMs = storedAudioOffset(store());
    strict = strictPresses(store());
    offsetSlider_->setMax(static_cast<float>(kAudioOffsetMax));
    offsetSlider_->setMin(static_cast<float>(kAudioOffsetMin));
    offsetSlider_->setValue(static_cast<float>(offsetMs));
    object().localScale = kHidden;
    showCalibration(false, false);
    refreshLabels();
}

void TimingPanel::fixedStep() {
    offsetMs = static_cast<int>(std::lround(offsetSlider_->value()));
    if (phase == Phase::Listening) {
        ++stepsListening;
        if (clicksPlayed < kClicks && stepsListening == kLeadInSteps + kClickSteps * clicksPlayed) {
            click_->play();
            // The game time this step stands for (a frame may run several).
            clickTimes.push_back(time().now() - time().accumulator);
            ++clicksPlayed;
        }
        if (stepsListening >= kLeadInSteps + kClickSteps * kClicks) finishCalibration();
    }
    refreshLabels();
}

void TimingPanel::refreshLabels() {
    offsetText_->text = signedMs(offsetMs);
    strictText_->text = std::string("Strict presses: ") + (strict ? "On" : "Off");
    if (phase == Phase::Listening)
        tapText_->text = "Tap here on each click\n" + std::to_string(clicksPlayed) + " / " + std::to_string(kClicks);
}

void TimingPanel::showCalibration(bool listening, bool result) {
    tapArea_->localScale = listening || result ? kShown : kHidden;
    keepButton_->localScale = result ? kShown : kHidden;
    retryButton_->localScale = result ? kShown : kHidden;
}

void TimingPanel::open() {
    object().localScale = kShown;
}

void TimingPanel::toggleStrict() {
    if (phase != Phase::Idle) return;
    strict = !strict;
    refreshLabels();
}

void TimingPanel::startCalibration() {
    phase = Phase::Listening;
    clicksPlayed = 0;
    stepsListening = 0;
    clickTimes.clear();
    tapTimes.clear();
    // The menu music would hide the clicks: it rests while the player listens.
    if (music_->isPlaying()) {
        musicWasPlaying_ = true;
        music_->pause();
    }
    showCalibration(true, false);
    refreshLabels();
}

void TimingPanel::tap() {
    // Input comes at the start of a frame: the tap happened as the last frame ended.
    if (phase == Phase::Listening) tapTimes.push_back(time().now() - time().deltaTime());
}

void TimingPanel::finishCalibration() {
    int used = 0;
    medianMs = std::clamp(medianTapErrorMs(clickTimes, tapTimes, kNearClick, used), kAudioOffsetMin, kAudioOffsetMax);
    phase = Phase::Result;
    if (used >= kEnoughTaps) {
        tapText_->text = "Your taps came " + signedMs(medianMs) + " after the clicks\n(median of " + std::to_string(used) +
                         " taps). Keep it as the offset?";
        showCalibration(false, true);
    } else {
        tapText_->text = "Only " + std::to_string(used) + " taps came near a click.\nTry again: tap on each click.";
        showCalibration(false, true);
        keepButton_->localScale = kHidden;
    }
}

void TimingPanel::stopCalibration() {
    phase = Phase::Idle;
    showCalibration(false, false);
    if (musicWasPlaying_) music_->resume();
    musicWasPlaying_ = false;
}

void TimingPanel::keep() {
    if (phase != Phase::Result) return;
    offsetSlider_->setValue(static_cast<float>(medianMs));
    offsetMs = medianMs;
    stopCalibration();
    refreshLabels();
}

void TimingPanel::done() {
    offsetMs = static_cast<int>(std::lround(offsetSlider_->value()));
    SettingsStore& st = store();
    st.setInt(keys::kAudioOffset, offsetMs);
    st.setInt(keys::kStrictPresses, strict ? 1 : 0);
    st.save();
    stopCalibration();
    object().localScale = kHidden;
}

void TimingControl::setUp() {
    panel_ = &findComponent<TimingPanel>("CV_Timing");
}

void TimingControl::pointerDown(const PointerEvent&) {
    if (panel_ && role == "tap") panel_->tap();
}

void TimingControl::pointerClick(const PointerEvent&) {
    if (!panel_) return;
    if (role == "open") panel_->open();
    else if (role == "strict") panel_->toggleStrict();
    else if (role == "calibrate" || role == "retry") panel_->startCalibration();
    else if (role == "keep") panel_->keep();
    else if (role == "done") panel_->done();
}

void registerTimingPanel(ComponentRegistry& registry) {
    registry.add<TimingPanel>("TimingPanel")
        .field("offsetMs", &TimingPanel::offsetMs)
        .field("strict", &TimingPanel::strict)
        .field("clicksPlayed", &TimingPanel::clicksPlayed)
        .field("medianMs", &TimingPanel::medianMs)
        .looksUp({"Slider_Offset", "Offset_Value", "Strict_Toggle", "Calib_Tap", "Calib_Keep", "Calib_Retry", "Bg_image"});
    registry.add<TimingControl>("TimingControl").field("role", &TimingControl::role).looksUp({"CV_Timing"});
}

}  // namespace quorest::game
