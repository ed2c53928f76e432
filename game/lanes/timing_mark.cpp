/*
 * Shows briefly how early or late a hit was and gathers the errors for a song's summary.
 * pressErrorMs turns a note's distance from its target into milliseconds, show records and
 * displays such an error, fixedStep hides the mark again, and songTiming reduces a list of errors
 * to mean and spread. setUp must run before show, which writes through Text.
 */
#include "game/lanes/timing_mark.h"

#include <cmath>
#include <string>

#include "platform/loader/registry.h"
#include "platform/view/parts.h"

namespace quorest::game {

namespace {

// The mark is hidden by zero scale, so its object stays in place and its steps go on running.
constexpr Vec3 kHidden{0, 0, 0};
constexpr Vec3 kShown{1, 1, 0};
constexpr float kAbove = 0.75f;  // over the target, in its group's units
constexpr Color kEarly{0.45f, 0.8f, 1, 1};
constexpr Color kLate{1, 0.65f, 0.25f, 1};
constexpr Color kOnTime{1, 1, 1, 1};

}  // namespace

void TimingMark::setUp() {
    Text = &ownPart<Label>();
    object().localScale = kHidden;
    shownFor = 0;
}

void TimingMark::fixedStep() {
    if (shownFor <= 0) return;
    if (--shownFor == 0) object().localScale = kHidden;
}

// The spread divides by the number of hits: errors -10 and 20 give mean 5, squares 225 + 225, and
// spread 15. An empty list returns early, avoiding a division by zero.
SongTiming songTiming(const std::vector<int>& errorsMs) {
    SongTiming t;
    t.hits = static_cast<int>(errorsMs.size());
    if (errorsMs.empty()) return t;
    double sum = 0;
    for (int e : errorsMs) sum += e;
    const double mean = sum / t.hits;
    double squares = 0;
    for (int e : errorsMs) squares += (e - mean) * (e - mean);
    t.meanMs = static_cast<int>(std::lround(mean));
    t.spreadMs = static_cast<int>(std::lround(std::sqrt(squares / t.hits)));
    return t;
}

void TimingMark::show(int errorMs, const SceneObject& target) {
    songErrorsMs.push_back(errorMs);
    if (errorMs < 0) {
        Text->text = "EARLY " + std::to_string(-errorMs) + " ms";
        Text->color = kEarly;
    } else if (errorMs > 0) {
        Text->text = "LATE " + std::to_string(errorMs) + " ms";
        Text->color = kLate;
    } else {
        Text->text = "0 ms";
        Text->color = kOnTime;
    }
    object().localPosition = {target.localPosition.x, target.localPosition.y + kAbove, 0};
    object().localScale = kShown;
    shownFor = kShownSteps;
}

// Notes rise, so one above its target gives a positive, late error. With risePerStep 0.1 and scale
// 1 the speed is 5 units per second; 0.25 above is 0.05 s, and sinceStep 0.01 makes it 60 ms.
int pressErrorMs(const SceneObject& note, const SceneObject& target, float risePerStep, double sinceStep) {
    const SceneObject* carrier = note.parent();
    const float scale = carrier && carrier->parent() ? carrier->parent()->worldScale().y : 1.0f;
    const float risePerSecond = risePerStep * scale / 0.02f;
    // Also catches NaN; without a rising speed no time can be derived, so the error is 0.
    if (!(risePerSecond > 0)) return 0;
    const double seconds = (note.worldPosition().y - target.worldPosition().y) / risePerSecond + sinceStep;
    return static_cast<int>(std::lround(seconds * 1000.0));
}

void registerTimingMark(ComponentRegistry& registry) {
    registry.add<TimingMark>("TimingMark").field("shownFor", &TimingMark::shownFor);
}

}  // namespace quorest::game
