/*
 * Runs the timing panel: sliders and toggles edit values held in memory, and done() writes them to
 * the store. A calibration moves the panel from Idle to Listening to Result; the fixed step plays
 * the clicks and collects their start times while tap() collects the player's, and measureTaps
 * compares the two lists. Keeping a result or applying a song's mean only moves the audio slider,
 * so nothing lasts until done(). The controls forward presses to the panel by their role.
 */
#include "game/menus/timing_panel.h"

#include "game/menus/tap_calibration.h"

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

// Marks late values with a plus: 12 gives "+12 ms", -5 gives "-5 ms" and zero gives "0 ms".
std::string signedMs(int ms) { return (ms > 0 ? "+" : "") + std::to_string(ms) + " ms"; }

}  // namespace

void TimingPanel::setUp() {
    offsetSlider_ = &findPart<Slider>("Slider_Offset");
    offsetText_ = &findPart<Label>("Offset_Value");
    visualSlider_ = &findPart<Slider>("Slider_Visual");
    visualText_ = &findPart<Label>("Visual_Value");
    strictText_ = &findPart<Label>("Strict_Toggle");
    applyText_ = &findPart<Label>("Timing_Apply");
    tapText_ = &findPart<Label>("Calib_Tap");
    tapArea_ = &find("Calib_Tap");
    controls_ = &find("Timing_Controls");
    resultPanel_ = &find("Calib_Result");
    resultText_ = &findPart<Label>("Calib_Text");
    keepButton_ = &find("Calib_Keep");
    retryButton_ = &find("Calib_Retry");
    click_ = &ownPart<AudioSource>();
    music_ = &findPart<AudioSource>("Bg_image");
    offsetMs = storedAudioOffset(store());
    strict = strictPresses(store());
    songMeanMs = store().getInt(keys::kTimingMeanMs);
    // The song's figures are read once here, so the offer rests on what the store held at set-up.
    songOffer = store().getInt(keys::kTimingHits) >= kEnoughSongHits;
    songApplied = false;
    offsetSlider_->setMax(static_cast<float>(kAudioOffsetMax));
    offsetSlider_->setMin(static_cast<float>(kAudioOffsetMin));
    offsetSlider_->setValue(static_cast<float>(offsetMs));
    visualMs = storedVisualOffset(store());
    visualSlider_->setMax(static_cast<float>(kVisualOffsetMax));
    visualSlider_->setMin(static_cast<float>(kVisualOffsetMin));
    visualSlider_->setValue(static_cast<float>(visualMs));
    object().localScale = kHidden;
    showCalibration(false, false);
    refreshLabels();
}

// The sliders are the source of both offsets and are read again on every step. Code that changes
// offsetMs or visualMs must move the slider too, or the next step puts the old value back.
void TimingPanel::fixedStep() {
    offsetMs = static_cast<int>(std::lround(offsetSlider_->value()));
    visualMs = static_cast<int>(std::lround(visualSlider_->value()));
    if (phase == Phase::Listening) {
        // A click's time is where the mixer started it: known once the
        // mixer has reached it (the frame's end, or the device's next buffer).
        if (clickPending_ && click_->startedAt() >= 0) {
            clickTimes.push_back(click_->startedAt());
            clickPending_ = false;
        }
        ++stepsListening;
        // The counter has already been raised, so the clicks fall on steps 50, 100 and so on up to
        // 600, the twelfth, and listening can end from step 650.
        if (clicksPlayed < kClicks && stepsListening == kLeadInSteps + kClickSteps * clicksPlayed) {
            click_->play();
            clickPending_ = true;
            ++clicksPlayed;
        }
        // Waits for a click still pending, so that the last click's time is in the list before the
        // taps are measured.
        if (stepsListening >= kListenSteps && !clickPending_) finishCalibration();
    }
    refreshLabels();
}

void TimingPanel::refreshLabels() {
    offsetText_->text = signedMs(offsetMs);
    visualText_->text = signedMs(visualMs);
    strictText_->text = std::string("Strict: ") + (strict ? "On" : "Off");
    // Applied wins over the offer, since songOffer stays true until done() clears both.
    applyText_->text = songApplied ? "Applied" : songOffer ? "Song: " + signedMs(songMeanMs) : "Song: none";
    if (phase == Phase::Listening)
        tapText_->text = "Tap here on each click\n" + std::to_string(clicksPlayed) + " / " + std::to_string(kClicks);
}

// Called with at most one flag true; with both false the panel's own controls come back.
void TimingPanel::showCalibration(bool listening, bool result) {
    // While a calibration shows, it takes the panel: its own controls rest hidden.
    controls_->localScale = listening || result ? kHidden : Vec3{1, 1, 1};
    tapArea_->localScale = listening ? kShown : kHidden;
    resultPanel_->localScale = result ? kShown : kHidden;
    resultText_->object().localScale = result ? kShown : kHidden;
    keepButton_->localScale = result ? kShown : kHidden;
    retryButton_->localScale = result ? kShown : kHidden;
}

void TimingPanel::open() { object().localScale = kShown; }

// Ignored while a calibration is listening or showing its result.
void TimingPanel::toggleStrict() {
    if (phase != Phase::Idle) return;
    strict = !strict;
    refreshLabels();
}

// Starts a calibration from the panel or repeats one from its result. Both time lists are emptied,
// so taps from an earlier attempt cannot be matched to the new clicks.
void TimingPanel::startCalibration() {
    phase = Phase::Listening;
    clicksPlayed = 0;
    stepsListening = 0;
    clickPending_ = false;
    measured = false;
    clickTimes.clear();
    tapTimes.clear();
    // The menu music would hide the clicks: it rests while the player listens.
    if (music_->isPlaying()) {
        // Only ever set here, not cleared when the music is silent: on a retry the music is
        // already paused, and clearing the flag would leave it paused after the calibration.
        musicWasPlaying_ = true;
        music_->pause();
    }
    showCalibration(true, false);
    refreshLabels();
}

void TimingPanel::tap() {
    // The moment the finger landed (or the key went down), on the game clock.
    if (phase == Phase::Listening) tapTimes.push_back(time().inputTime());
}

// Measures with the default TapRules, copies the figures into the panel's fields and words the
// result by verdict. A refused result can only be retried, or left through done().
void TimingPanel::finishCalibration() {
    const TapMeasure m = measureTaps(clickTimes, tapTimes);
    medianMs = m.medianMs;
    spreadMs = m.spreadMs;
    answered = m.answered;
    measured = m.verdict == TapMeasure::Verdict::Measured;
    phase = Phase::Result;
    const std::string of = std::to_string(m.answered) + " of " + std::to_string(kClicks) + " clicks";
    switch (m.verdict) {
        case TapMeasure::Verdict::Measured:
            resultText_->text = "Your taps came " + signedMs(medianMs) + " after the clicks\n(give or take " +
                                std::to_string(spreadMs) + " ms, " + of + "). Keep it as the offset?";
            break;
        case TapMeasure::Verdict::TooFew:
            resultText_->text = "Only " + of + " had one tap near them.\nTry again: tap once on each click.";
            break;
        case TapMeasure::Verdict::TooScattered:
            resultText_->text = "Your taps spread " + std::to_string(spreadMs) +
                                " ms either way: too uneven to measure.\nTry again: tap steadily on each click.";
            break;
    }
    showCalibration(false, true);
    // Must follow showCalibration, which shows the keep button with every result.
    if (!measured) keepButton_->localScale = kHidden;
}

// Shared way out for keep() and done(). With no calibration under way it resumes nothing, because
// the music flag is false.
void TimingPanel::stopCalibration() {
    phase = Phase::Idle;
    showCalibration(false, false);
    if (musicWasPlaying_) music_->resume();
    musicWasPlaying_ = false;
}

// Takes the median as the new audio offset, replacing the old one rather than adding to it, and
// limits it to the range the slider allows.
void TimingPanel::keep() {
    if (phase != Phase::Result || !measured) return;
    const int kept = std::clamp(medianMs, kAudioOffsetMin, kAudioOffsetMax);
    offsetSlider_->setValue(static_cast<float>(kept));
    offsetMs = kept;
    stopCalibration();
    refreshLabels();
}

void TimingPanel::applySong() {
    // Presses that came late on average by the mean: the sound reaches the
    // player that much later than the offset allows for.
    if (phase != Phase::Idle || !songOffer || songApplied) return;
    // The mean is added to the present offset: 20 ms with a mean of +15 ms becomes 35 ms, if the
    // range allows it. songApplied then blocks a second press from adding it again.
    offsetMs = std::clamp(offsetMs + songMeanMs, kAudioOffsetMin, kAudioOffsetMax);
    offsetSlider_->setValue(static_cast<float>(offsetMs));
    songApplied = true;
    refreshLabels();
}

void TimingPanel::done() {
    // The sliders may have moved since the last fixed step, so they are read once more before
    // storing.
    offsetMs = static_cast<int>(std::lround(offsetSlider_->value()));
    visualMs = static_cast<int>(std::lround(visualSlider_->value()));
    SettingsStore& st = store();
    st.setInt(keys::kAudioOffset, offsetMs);
    st.setInt(keys::kVisualOffset, visualMs);
    // An applied song's timing is used up: it is not offered again.
    if (songApplied) {
        // Zero hits is below kEnoughSongHits, so the next set-up makes no offer from this song.
        st.setInt(keys::kTimingHits, 0);
        songOffer = songApplied = false;
    }
    st.setInt(keys::kStrictPresses, strict ? 1 : 0);
    st.save();
    // Closing in the middle of a calibration drops it and lets the paused music go on.
    stopCalibration();
    object().localScale = kHidden;
}

void TimingControl::setUp() { panel_ = &findComponent<TimingPanel>("CV_Timing"); }

// Taps are taken on the press, because waiting for the click would add the time the finger stays
// down to every measured error.
void TimingControl::pointerDown(const PointerEvent&) {
    if (panel_ && role == "tap") panel_->tap();
}

void TimingControl::pointerClick(const PointerEvent&) {
    if (!panel_) return;
    if (role == "open") panel_->open();
    else if (role == "strict") panel_->toggleStrict();
    else if (role == "calibrate" || role == "retry") panel_->startCalibration();
    else if (role == "keep") panel_->keep();
    else if (role == "apply") panel_->applySong();
    else if (role == "done") panel_->done();
}

// The looksUp lists repeat the names that the two setUp methods search for; keep them in step when
// a name changes.
void registerTimingPanel(ComponentRegistry& registry) {
    registry.add<TimingPanel>("TimingPanel")
        .field("offsetMs", &TimingPanel::offsetMs)
        .field("visualMs", &TimingPanel::visualMs)
        .field("strict", &TimingPanel::strict)
        .field("clicksPlayed", &TimingPanel::clicksPlayed)
        .field("medianMs", &TimingPanel::medianMs)
        .field("spreadMs", &TimingPanel::spreadMs)
        .field("answered", &TimingPanel::answered)
        .looksUp({"Slider_Offset", "Offset_Value", "Slider_Visual", "Visual_Value", "Strict_Toggle", "Timing_Apply",
                  "Calib_Tap", "Timing_Controls", "Calib_Result", "Calib_Text", "Calib_Keep", "Calib_Retry",
                  "Bg_image"});
    registry.add<TimingControl>("TimingControl").field("role", &TimingControl::role).looksUp({"CV_Timing"});
}

}  // namespace quorest::game
