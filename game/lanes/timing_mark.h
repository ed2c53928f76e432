#pragma once
// The timing mark of strict presses: on every hit, a small label over the hit
// target says how early or late the press came, in milliseconds, for half a
// second. It lives on "TimingMark", a label among the player's targets.
#include <vector>

#include "platform/scene/behaviour.h"

namespace quorest {
struct Label;
class ComponentRegistry;
}  // namespace quorest

namespace quorest::game {

// The song's hits with strict presses, for the results and the timing panel.
struct SongTiming {
    int hits = 0;
    int meanMs = 0;    // mean error, ms; negative: early
    int spreadMs = 0;  // standard deviation of the errors, ms
};
SongTiming songTiming(const std::vector<int>& errorsMs);

class TimingMark : public Behaviour {
public:
    static constexpr int kShownSteps = 25;

    Label* Text = nullptr;          // the mark's label
    int shownFor = 0;               // fixed steps left to show it
    std::vector<int> songErrorsMs;  // every hit's error in this song, ms

    void setUp() override;
    void fixedStep() override;

    // A hit `errorMs` after the note's centre met the target's (negative: early), over `target`.
    void show(int errorMs, const SceneObject& target);
};

// How far the note in `target` is from the target's centre at a press, in
// milliseconds of its rise: positive when it has passed the centre (the press
// is late). `risePerStep` is the carriers' rise in their parent's units; the
// note stands where the last fixed step put it, and the press came
// `sinceStep` seconds after that step.
int pressErrorMs(const SceneObject& note, const SceneObject& target, float risePerStep, double sinceStep = 0);

void registerTimingMark(ComponentRegistry& registry);

}  // namespace quorest::game
