// Pointer routing: hit-testing, enter before press, up/click/leave, touch count.
#include <gtest/gtest.h>

#include "platform/view/parts.h"
#include "tests/platform/recorder.h"

using namespace quorest;
using namespace quorest::test;

TEST(Pointers, FingerEntersHeldThenPressesThenReleasesClicksAndLeaves) {
    auto g = startFixture("pointers.json");
    g->frame();
    journal().clear();
    g->fingerDown(1, "Left");
    g->frame();
    EXPECT_EQ(g->runtime().pointers().touchCount(), 1);
    g->fingerUp(1);
    g->frame();
    std::vector<std::string> events;
    for (auto& l : journal())
        if (l.rfind("Left:pointer", 0) == 0) events.push_back(l);
    EXPECT_EQ(events, (std::vector<std::string>{"Left:pointerEnter(held)", "Left:pointerDown", "Left:pointerUp",
                                                "Left:pointerClick", "Left:pointerLeave"}));
    EXPECT_EQ(g->runtime().pointers().touchCount(), 0);
}

TEST(Pointers, SlidingOntoAnotherObjectLeavesAndEntersWithoutClick) {
    auto g = startFixture("pointers.json");
    g->frame();
    g->fingerDown(2, "Left");
    g->frame();
    journal().clear();
    g->fingerMove(2, "Right");
    g->frame();
    g->fingerUp(2);
    g->frame();
    std::vector<std::string> events;
    for (auto& l : journal())
        if (l.find(":pointer") != std::string::npos) events.push_back(l);
    EXPECT_EQ(events, (std::vector<std::string>{"Left:pointerLeave", "Right:pointerEnter(held)", "Left:pointerUp",
                                                "Right:pointerLeave"}));
}

TEST(Pointers, TopmostElementIsHitAndHiddenOnesNever) {
    auto g = startFixture("pointers.json");
    g->frame();
    auto& rt = g->runtime();
    const Vec2 over = *g->screenPointOf("Over");
    EXPECT_EQ(rt.hitTest(over)->name(), "Over");
    EXPECT_EQ(rt.hitTest({over.x + 80, over.y})->name(), "Under");
    EXPECT_EQ(g->screenPointOf("Hidden"), std::nullopt);
    EXPECT_EQ(rt.hitTest({640, 360 + 200}), nullptr);
}

TEST(Pointers, TwoFingersCountAndPrimaryHeld) {
    auto g = startFixture("pointers.json");
    g->frame();
    g->fingerDown(1, "Left");
    g->fingerDown(2, "Right");
    g->frame();
    EXPECT_EQ(g->runtime().pointers().touchCount(), 2);
    EXPECT_TRUE(g->runtime().pointers().primaryHeld());
    g->fingerUp(1);
    g->fingerUp(2);
    g->frame();
    EXPECT_FALSE(g->runtime().pointers().primaryHeld());
}

TEST(Pointers, MouseEntersByMotionAndClicks) {
    auto g = startFixture("pointers.json");
    g->frame();
    journal().clear();
    g->mouseMove("Left");
    g->frame();
    g->click("Left");
    g->frame();
    g->frame();
    std::vector<std::string> events;
    for (auto& l : journal())
        if (l.rfind("Left:pointer", 0) == 0) events.push_back(l);
    EXPECT_EQ(events, (std::vector<std::string>{"Left:pointerEnter", "Left:pointerDown", "Left:pointerUp",
                                                "Left:pointerClick"}));
}

TEST(Pointers, BoundKeyActsAsAFingerOnItsObject) {
    auto g = startFixture("pointers.json");
    g->frame();
    journal().clear();
    g->keyDown("Right");
    g->frame();
    EXPECT_EQ(g->runtime().pointers().touchCount(), 0);  // keys are not fingers on the screen
    g->keyUp("Right");
    g->frame();
    std::vector<std::string> events;
    for (auto& l : journal())
        if (l.rfind("Right:pointer", 0) == 0) events.push_back(l);
    EXPECT_EQ(events, (std::vector<std::string>{"Right:pointerEnter(held)", "Right:pointerDown", "Right:pointerUp",
                                                "Right:pointerClick", "Right:pointerLeave"}));
}

// Sliders: a finger or the mouse pressed on the track or the handle moves the
// value while held. The fixture's sliders are 400 px wide at the screen's
// centre column (x 440..840); "Volume" sits at y 160, "Mirror" at y 360.
namespace {

float value(headless::HeadlessGame& g, const char* name) {
    return g.runtime().scene().find(name)->part<Slider>()->value();
}

void input(headless::HeadlessGame& g, const std::vector<InputEvent>& events) { g.runtime().frame(1.0 / 60, events); }

}  // namespace

TEST(Sliders, PressOnTheTrackMovesTheValueThereAndDragFollows) {
    struct Case {
        const char* what;
        InputEvent::Type down, move, up;
    };
    const Case cases[] = {
        {"finger", InputEvent::FingerDown, InputEvent::FingerMove, InputEvent::FingerUp},
        {"mouse", InputEvent::MouseDown, InputEvent::MouseMove, InputEvent::MouseUp},
    };
    for (const auto& c : cases) {
        auto g = startFixture("sliders.json");
        g->frame();
        input(*g, {{c.down, 3, {540, 162}, ""}});  // a quarter along, 2 px off the bar's middle
        EXPECT_FLOAT_EQ(value(*g, "Volume"), 0.25f) << c.what;
        input(*g, {{c.move, 3, {740, 300}, ""}});  // the drag goes on off the bar
        EXPECT_FLOAT_EQ(value(*g, "Volume"), 0.75f) << c.what;
        input(*g, {{c.move, 3, {1200, 300}, ""}});  // held to the range's end
        EXPECT_FLOAT_EQ(value(*g, "Volume"), 1.0f) << c.what;
        input(*g, {{c.up, 3, {1200, 300}, ""}});
        input(*g, {{c.move, 3, {440, 160}, ""}});  // released: moving no longer drags
        EXPECT_FLOAT_EQ(value(*g, "Volume"), 1.0f) << c.what;
    }
}

TEST(Sliders, PressOnTheHandleKeepsTheValueUntilTheDrag) {
    auto g = startFixture("sliders.json");
    g->frame();
    journal().clear();
    // The handle (40 px) stands at the middle; take it 15 px right of its
    // centre and 18 px above the bar (outside the 10 px bar, inside the handle).
    input(*g, {{InputEvent::FingerDown, 1, {655, 142}, ""}});
    EXPECT_FLOAT_EQ(value(*g, "Volume"), 0.5f);
    input(*g, {{InputEvent::FingerMove, 1, {555, 142}, ""}});
    EXPECT_FLOAT_EQ(value(*g, "Volume"), 0.25f);
    input(*g, {{InputEvent::FingerUp, 1, {555, 142}, ""}});
    // Pointer events reach the slider's behaviours as on any element.
    int clicks = 0;
    for (auto& l : journal())
        if (l == "Volume:pointerClick") ++clicks;
    EXPECT_EQ(clicks, 1);
}

TEST(Sliders, FillFromTheRightRunsTheRangeRightToLeft) {
    auto g = startFixture("sliders.json");
    g->frame();
    input(*g, {{InputEvent::FingerDown, 1, {540, 360}, ""}});
    EXPECT_FLOAT_EQ(value(*g, "Mirror"), 7.5f);
    input(*g, {{InputEvent::FingerMove, 1, {840, 360}, ""}});
    EXPECT_FLOAT_EQ(value(*g, "Mirror"), 0.0f);
    input(*g, {{InputEvent::FingerUp, 1, {840, 360}, ""}});
}

TEST(Sliders, FixedSlidersTwoFingersAndHiddenSliders) {
    auto g = startFixture("sliders.json");
    g->frame();
    // A slider that is not draggable takes no pointer: the backing is hit.
    EXPECT_EQ(g->runtime().hitTest({540, 460})->name(), "Back");
    input(*g, {{InputEvent::FingerDown, 1, {540, 460}, ""}});
    EXPECT_FLOAT_EQ(value(*g, "Fixed"), 0.5f);
    // Two fingers drag two sliders at once.
    input(*g, {{InputEvent::FingerDown, 2, {440, 160}, ""}, {InputEvent::FingerDown, 3, {440, 360}, ""}});
    EXPECT_FLOAT_EQ(value(*g, "Volume"), 0.0f);
    EXPECT_FLOAT_EQ(value(*g, "Mirror"), 10.0f);
    // A slider hidden while held stops following.
    g->runtime().scene().find("Volume")->localScale = {0, 0, 0};
    input(*g, {{InputEvent::FingerMove, 2, {840, 160}, ""}});
    EXPECT_FLOAT_EQ(value(*g, "Volume"), 0.0f);
}

TEST(Pointers, AnElementCanPassItsPointersToAnotherObject) {
    auto g = startFixture("sliders.json");
    g->frame();
    journal().clear();
    input(*g, {{InputEvent::FingerDown, 1, {790, 610}, ""}});  // on the row face, far from the tick
    input(*g, {{InputEvent::FingerUp, 1, {790, 610}, ""}});
    std::vector<std::string> events;
    for (auto& l : journal())
        if (l.rfind("Tick:pointer", 0) == 0) events.push_back(l);
    EXPECT_EQ(events, (std::vector<std::string>{"Tick:pointerEnter(held)", "Tick:pointerDown", "Tick:pointerUp",
                                                "Tick:pointerClick", "Tick:pointerLeave"}));
}

// A pointer's repeated or stray events: a finger put down again without its
// lift, a key's auto-repeat, a key bound to an object that is hidden.
namespace {

std::vector<std::string> pointerEvents() {
    std::vector<std::string> events;
    for (auto& l : journal())
        if (l.find(":pointer") != std::string::npos) events.push_back(l);
    return events;
}

}  // namespace

TEST(Pointers, AFingerDownAgainWithoutItsLiftIsLiftedFirst) {
    auto g = startFixture("pointers.json");
    g->frame();
    g->fingerDown(1, "Left");
    g->frame();
    journal().clear();
    g->fingerDown(1, "Right");
    g->frame();
    EXPECT_EQ(pointerEvents(), (std::vector<std::string>{"Left:pointerUp", "Left:pointerClick", "Left:pointerLeave",
                                                         "Right:pointerEnter(held)", "Right:pointerDown"}));
    EXPECT_EQ(g->runtime().pointers().touchCount(), 1);
}

TEST(Pointers, AKeysRepeatPressesOnceAndAHiddenObjectsKeyReachesNothing) {
    auto g = startFixture("pointers.json");
    g->frame();
    journal().clear();
    g->keyDown("Right");
    g->frame();
    g->keyDown("Right");  // the key held: its repeat
    g->frame();
    g->keyUp("Right");
    g->frame();
    EXPECT_EQ(pointerEvents(),
              (std::vector<std::string>{"Right:pointerEnter(held)", "Right:pointerDown", "Right:pointerUp",
                                        "Right:pointerClick", "Right:pointerLeave"}));
    journal().clear();
    g->keyDown("Hidden");
    g->frame();
    g->keyUp("Hidden");
    g->frame();
    EXPECT_EQ(pointerEvents(), std::vector<std::string>{});
}
