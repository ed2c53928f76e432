// Pointer routing: hit-testing, enter before press, up/click/leave, touch count.
#include <gtest/gtest.h>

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
    EXPECT_EQ(events, (std::vector<std::string>{"Left:pointerEnter", "Left:pointerDown", "Left:pointerUp", "Left:pointerClick"}));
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
