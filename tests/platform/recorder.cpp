/*
 * Gives the platform tests behaviours that write down the callbacks they receive, and starts a
 * headless game on a fixture scene with those behaviours registered. A test calls startFixture,
 * which empties the shared journal and starts the game; callbacks then append lines as frames run,
 * and the test compares them with what it expects. The journal is one list for the whole process,
 * so two games running at once would mix their lines.
 */
#include "tests/platform/recorder.h"

#include "game/ads/house_ads.h"
#include "game/lanes/note_chart.h"
#include "platform/runtime/runtime.h"
#include "tests/support/paths.h"

namespace quorest::test {

std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

namespace {
void note(const Behaviour& b, const std::string& what) { journal().push_back(b.object().name() + ":" + what); }
}  // namespace

void Recorder::created() { note(*this, "created"); }
void Recorder::setUp() {
    note(*this, "setUp");
    if (onSetUp) onSetUp();
}
void Recorder::fixedStep() {
    ++fixedSteps;
    note(*this, "fixedStep");
    // Asked again on each fixed step while the flag is set, so one frame of five steps makes five
    // requests.
    if (requestLoadInFixedStep) scenes().load(loadIndex);
    if (onFixedStep) onFixedStep();
}
void Recorder::frame() {
    ++frames;
    note(*this, "frame");
    if (onFrame) onFrame();
}
void Recorder::contactEnter(SceneObject& o) {
    contacts.push_back("enter:" + o.tag());
    note(*this, "enter:" + o.name());
}
// Goes to contacts alone, by tag: stays are left out of the journal, where enter and exit are
// noted by object name.
void Recorder::contactStay(SceneObject& o) { contacts.push_back("stay:" + o.tag()); }
void Recorder::contactExit(SceneObject& o) {
    contacts.push_back("exit:" + o.tag());
    note(*this, "exit:" + o.name());
    if (onContactExit) onContactExit();
}
void Recorder::pointerEnter(const PointerEvent&) {
    // The held state is read while the callback runs: a finger landing on Left gives
    // "Left:pointerEnter(held)", a mouse moved there with no button down gives
    // "Left:pointerEnter".
    note(*this, std::string("pointerEnter") + (pointers().primaryHeld() ? "(held)" : ""));
}
void Recorder::pointerLeave(const PointerEvent&) { note(*this, "pointerLeave"); }
void Recorder::pointerDown(const PointerEvent&) {
    note(*this, "pointerDown");
    if (onPointerDown) onPointerDown();
}
void Recorder::pointerUp(const PointerEvent&) { note(*this, "pointerUp"); }
void Recorder::pointerClick(const PointerEvent&) { note(*this, "pointerClick"); }
void Recorder::screenChanged() {
    note(*this, "screenChanged(" + std::to_string(screen().width()) + "x" + std::to_string(screen().height()) + ")");
}

void Ticker::setUp() {
    repeat(first, period, [this] {
        ++timerCalls;
        // Grows together with timerCalls, so entry n - 1 belongs to the nth call.
        callSteps.push_back(time().fixedSteps());
    });
    start(run());
}

Sequence Ticker::run() {
    for (;;) {
        // Counted before the wait, so it runs one ahead of the finished waits: two finished waits
        // give 3.
        ++sequenceSteps;
        co_await waitSeconds(wait);
    }
}

const ComponentRegistry& platformRegistry() {
    // Built on the first call and kept until exit, so the returned reference stays valid for every
    // caller.
    static const ComponentRegistry r = [] {
        ComponentRegistry reg;
        // The fixtures load charts and show house ads: what the game adds to
        // the platform, registered as the game does.
        game::registerNoteChart(reg);
        game::registerHouseAds(reg);
        reg.add<Recorder>("Recorder")
            .field("value", &Recorder::value)
            .field("label", &Recorder::label)
            .field("requestLoadInFixedStep", &Recorder::requestLoadInFixedStep)
            .field("loadIndex", &Recorder::loadIndex)
            .readOnly("fixedSteps", [](const Recorder& x) { return x.fixedSteps; });
        reg.add<EarlyRecorder>("EarlyRecorder").rank(-5).field("value", &EarlyRecorder::value);
        reg.add<Ticker>("Ticker")
            .field("first", &Ticker::first)
            .field("period", &Ticker::period)
            .field("wait", &Ticker::wait);
        reg.add<Seeker>("Seeker").field("target", &Seeker::target).looksUp({"Partner"});
        return reg;
    }();
    return r;
}

headless::SimOptions platformOptions() {
    headless::SimOptions o;
    o.contentRoots = {sourceDir() + "/tests/fixtures/platform", sourceDir() + "/tests", contentDir()};
    o.quiet = true;
    o.buildFile = "build.json";
    return o;
}

std::unique_ptr<headless::HeadlessGame> startFixture(const std::string& file, headless::SimOptions o) {
    // Emptied before the game is built, so lines noted during its start are kept; tests of later
    // events clear it again themselves.
    journal().clear();
    o.scene = file;
    auto g = std::make_unique<headless::HeadlessGame>(platformRegistry(), std::move(o));
    g->start();
    return g;
}

}  // namespace quorest::test
