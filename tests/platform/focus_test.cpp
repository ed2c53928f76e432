// Keyboard and pad focus: the controls in order of place, Tab and the arrows
// moving among them, an open panel keeping the focus to itself, the ring
// drawn around the focused control, Enter pressing it, a touch putting the
// ring away.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/view/parts.h"
#include "tests/platform/recorder.h"

using namespace quorest;
using namespace quorest::test;

namespace {

std::vector<std::string> targetNames(Runtime& rt) {
    std::vector<std::string> out;
    for (const FocusTarget& t : rt.focusTargets()) out.push_back(t.object->name());
    return out;
}

std::string focused(Runtime& rt) {
    const SceneObject* f = rt.focus().focused();
    return f ? f->name() : "";
}

void step(headless::HeadlessGame& g, FocusStep s) {
    g.focusStep(s);
    g.frame();
}

// The ring's bright bars: plain rectangles of the focus colour, with no object.
int ringBars(Runtime& rt) {
    std::vector<DrawItem> list;
    rt.drawList(list);
    return static_cast<int>(std::count_if(list.begin(), list.end(), [](const DrawItem& d) {
        return !d.object && d.kind == DrawItem::ImageQuad && !d.sprite && d.color.r == 1.0f && d.color.b < 0.2f;
    }));
}

bool clicked(const std::string& name) {
    const std::string line = name + ":pointerClick";
    return std::find(journal().begin(), journal().end(), line) != journal().end();
}

}  // namespace

TEST(Focus, ControlsInOrderOfPlaceOnlyThoseThatHearPresses) {
    auto g = startFixture("focus.json");
    g->frame();
    // Rows from the top, each from the left; A, B and C share a row though
    // their centres differ a little. Skip is kept out, Picture hears nothing.
    EXPECT_EQ(targetNames(g->runtime()), (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST(Focus, TabWalksTheControlsAndWrapsTheFirstPressShowsWhereItStands) {
    auto g = startFixture("focus.json");
    g->frame();
    Runtime& rt = g->runtime();
    EXPECT_FALSE(rt.focus().shown());
    EXPECT_EQ(ringBars(rt), 0);
    const struct {
        FocusStep step;
        const char* then;
    } cases[] = {{FocusStep::Next, "A"},  {FocusStep::Next, "B"},     {FocusStep::Next, "C"}, {FocusStep::Next, "D"},
                 {FocusStep::Next, "A"},  {FocusStep::Previous, "D"}, {FocusStep::Up, "A"},   {FocusStep::Right, "B"},
                 {FocusStep::Right, "C"}, {FocusStep::Right, "C"},    {FocusStep::Down, "D"}, {FocusStep::Left, "D"}};
    int i = 0;
    for (const auto& c : cases) {
        step(*g, c.step);
        EXPECT_EQ(focused(rt), c.then) << "step " << i;
        ++i;
    }
    EXPECT_TRUE(rt.focus().shown());
    EXPECT_EQ(ringBars(rt), 4);
}

TEST(Focus, AnOpenPanelKeepsTheFocusAndEnterPressesItsControl) {
    auto g = startFixture("focus.json");
    g->frame();
    Runtime& rt = g->runtime();
    step(*g, FocusStep::Next);
    step(*g, FocusStep::Next);
    ASSERT_EQ(focused(rt), "B");
    rt.scene().find("Panel")->localScale = {1, 1, 1};
    g->frame();
    // Behind the dim nothing takes a press, so nothing takes the focus.
    EXPECT_EQ(targetNames(rt), (std::vector<std::string>{"P1", "P2"}));
    step(*g, FocusStep::Up);  // lands on the panel's first control
    EXPECT_EQ(focused(rt), "P1");
    step(*g, FocusStep::Right);
    EXPECT_EQ(focused(rt), "P2");
    journal().clear();
    g->confirm("A");  // A's binding is behind the dim: the focus decides
    g->frame();
    g->frame();
    EXPECT_TRUE(clicked("P2"));
    EXPECT_FALSE(clicked("A"));
    // The panel closes: the focus goes back among what the screen shows.
    rt.scene().find("Panel")->localScale = {0, 0, 0};
    step(*g, FocusStep::Next);
    EXPECT_EQ(focused(rt), "A");
}

TEST(Focus, EnterPressesTheKeysOwnBindingUntilTheRingShowsThenTheFocusedControl) {
    auto g = startFixture("focus.json");
    g->frame();
    Runtime& rt = g->runtime();
    journal().clear();
    g->confirm("C");
    g->frame();
    g->frame();
    EXPECT_TRUE(clicked("C"));
    EXPECT_TRUE(rt.focus().shown());
    // Enter itself showed the ring, on C; from there the arrows move it.
    step(*g, FocusStep::Left);
    EXPECT_EQ(focused(rt), "B");
    journal().clear();
    g->confirm("C");
    g->frame();
    g->frame();
    EXPECT_TRUE(clicked("B"));
    EXPECT_FALSE(clicked("C"));
}

TEST(Focus, ATouchPutsTheRingAwayAndTheNextKeyBringsItBack) {
    auto g = startFixture("focus.json");
    g->frame();
    Runtime& rt = g->runtime();
    step(*g, FocusStep::Next);
    step(*g, FocusStep::Next);
    ASSERT_EQ(ringBars(rt), 4);
    g->tap("D");
    g->frame();
    g->frame();
    EXPECT_FALSE(rt.focus().shown());
    EXPECT_EQ(ringBars(rt), 0);
    step(*g, FocusStep::Next);  // shows where it stood, does not move yet
    EXPECT_EQ(focused(rt), "B");
    EXPECT_EQ(ringBars(rt), 4);
}

TEST(Focus, StepNamesReadBack) {
    for (FocusStep s :
         {FocusStep::Next, FocusStep::Previous, FocusStep::Up, FocusStep::Down, FocusStep::Left, FocusStep::Right}) {
        FocusStep back{};
        ASSERT_TRUE(focusStepFromName(focusStepName(s), back));
        EXPECT_EQ(back, s);
    }
    FocusStep unused{};
    EXPECT_FALSE(focusStepFromName("sideways", unused));
}
