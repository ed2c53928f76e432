// Every scene at every landscape shape a phone has (4:3 to 21:9), with and
// without the banner: labels and controls whole inside the view, no two
// controls on top of each other, nothing to read or touch under the banner,
// and the stage art covering the view at every camera position of every level.
#include <gtest/gtest.h>

#include <map>

#include "platform/ads/local_ad_service.h"
#include "platform/runtime/runtime.h"
#include "tests/layout/layout_check.h"
#include "tests/layout/tour.h"
#include "tests/support/game_fixture.h"
#include "tests/support/paths.h"

namespace quorest::test::layout {
namespace {

std::string shapeName(const ::testing::TestParamInfo<Shape>& i) {
    std::string n = i.param.name;
    for (char& c : n)
        if (c == ':' || c == '.') c = '_';
    return n + (i.param.banner ? "_banner" : "");
}

const Shape kShapes[] = {
    {"4:3", 960, 720, false},
    {"4:3", 960, 720, true},
    {"16:9", 1280, 720, false},
    {"16:9", 1280, 720, true},
    {"18:9", 1440, 720, false},
    {"18:9", 1440, 720, true},
    {"19.5:9", 2340, 1080, false},
    {"19.5:9", 2340, 1080, true},
    {"20:9", 1600, 720, false},
    {"20:9", 1600, 720, true},
    {"21:9", 1680, 720, false},
    {"21:9", 1680, 720, true},
    // 844 x 390 CSS px at 3x with 47 px insets at the sides (a notch held
    // sideways), and with a 21 px gesture bar below as well.
    {"844x390.sides", 2532, 1170, false, 141, 0, 141, 0},
    {"844x390.sides", 2532, 1170, true, 141, 0, 141, 0},
    {"844x390.bottom", 2532, 1170, false, 141, 0, 141, 63},
};

// The tour headless; each sight checked. Problems of one kind (the same
// object, the same check, the same sight) are reported once, with where they
// were first seen and how often.
class Checker : public TourDriver {
public:
    explicit Checker(Shape shape) : shape_(shape) {}
    void open(const std::string& scene, const Sets& sets) override {
        auto o = defaultOptions();
        o.fps = fps;
        o.width = shape_.w;
        o.height = shape_.h;
        o.dpi = phoneDpi(shape_);
        o.sets = sets;
        game_ = startScene(scene, o);
        game_->runtime().screen().setSafeInsets(shape_.insetLeft, shape_.insetTop, shape_.insetRight,
                                                shape_.insetBottom);
        if (shape_.banner) showBanner(game_->runtime());
        game_->frame();
    }
    Runtime& runtime() override { return game_->runtime(); }
    void frame() override { game_->frame(); }
    void tap(const std::string& object) override {
        game_->tap(object);
        game_->frame();
    }
    void look(const std::string& where) override {
        const Frame f = frameOf(game_->runtime());
        for (const std::string& p : check(game_->runtime(), f)) {
            const std::string sight = where.substr(0, where.find(' '));
            auto [it, fresh] = seen_.try_emplace(sight + p.substr(0, p.find(':')), where + ": " + p, 0);
            ++it->second.second;
        }
    }
    void report() const {
        for (auto& [kind, first] : seen_)
            ADD_FAILURE() << first.first
                          << (first.second > 1 ? " (seen " + std::to_string(first.second) + " times)" : "");
    }

private:
    Shape shape_;
    std::unique_ptr<headless::HeadlessGame> game_;
    std::map<std::string, std::pair<std::string, int>> seen_;
};

class Layout : public ::testing::TestWithParam<Shape> {
protected:
    Checker checker{GetParam()};
    void TearDown() override { checker.report(); }
};

TEST_P(Layout, Title) { tourTitle(checker); }
TEST_P(Layout, MenuTitleWordLevelListAndOptions) { tourMenu(checker); }
TEST_P(Layout, Level1EveryCameraPosition) { tourBattle(checker, 1); }
TEST_P(Layout, Level2EveryCameraPosition) { tourBattle(checker, 2); }
TEST_P(Layout, Level3DialogueAndEveryCameraPosition) { tourBattle(checker, 3); }
TEST_P(Layout, ButtonLayoutsLeaveThePlayerInSight) {
    for (int level : {1, 2, 3})
        for (int layout = 1; layout <= 4; ++layout) tourButtons(checker, level, layout);
}
TEST_P(Layout, PausePanels) { tourPause(checker); }
TEST_P(Layout, DefeatScreen) { tourDefeat(checker); }
TEST_P(Layout, Results) { tourResults(checker); }
TEST_P(Layout, AdCards) { tourAdCard(checker); }

INSTANTIATE_TEST_SUITE_P(Shapes, Layout, ::testing::ValuesIn(kShapes), shapeName);

// The checker itself, on a small scene: a label reaching under the banner,
// one past the view's edge, two controls on top of each other, a stage that
// leaves a band of the view bare, a label on its panel's frame line and one
// running past the panel's side, a marker picture across the frame line, a lane arrow past the edge, a label over a
// lane arrow, and the player's figure cut by the edge with a pop-up and a
// button on it are each found.
TEST(LayoutCheck, FindsWhatAPlayerWouldMeet) {
    auto o = defaultOptions();
    o.contentRoots.push_back(sourceDir() + "/tests/fixtures/layout");
    o.width = 1280;
    o.height = 720;
    auto g = startScene("faults.json", o);
    showBanner(g->runtime());
    g->frame();
    const std::vector<std::string> found = check(g->runtime(), frameOf(g->runtime()));
    auto has = [&](const std::string& what) {
        for (const std::string& f : found)
            if (f.find(what) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("label \"UnderBanner\" under the banner")) << ::testing::PrintToString(found);
    EXPECT_TRUE(has("label \"PastTheEdge\" partly outside the view")) << ::testing::PrintToString(found);
    EXPECT_TRUE(has("controls \"ButtonA\" and \"ButtonB\" overlap")) << ::testing::PrintToString(found);
    EXPECT_TRUE(has("the stage art leaves the view bare")) << ::testing::PrintToString(found);
    EXPECT_TRUE(has("lane arrow \"LaneArrow\" partly outside the view")) << ::testing::PrintToString(found);
    EXPECT_TRUE(has("label \"OverTarget\" over lane arrow \"LaneTarget\"")) << ::testing::PrintToString(found);
    EXPECT_FALSE(has("lane arrow \"LaneTarget\" partly outside")) << ::testing::PrintToString(found);
    EXPECT_TRUE(has("figure \"Player\" cut by a side of the view")) << ::testing::PrintToString(found);
    EXPECT_TRUE(has("pop-up \"Khen\" on the player's figure")) << ::testing::PrintToString(found);
    EXPECT_TRUE(has("control \"ButtonOnPlayer\" on the player's figure")) << ::testing::PrintToString(found);
    EXPECT_TRUE(has("label \"OnTheFrame\" outside its panel's frame \"Panel\"")) << ::testing::PrintToString(found);
    EXPECT_TRUE(has("label \"PastThePanel\" outside its panel's frame \"Panel\"")) << ::testing::PrintToString(found);
    EXPECT_TRUE(has("picture \"MarkerOnTheFrame\" outside its panel's frame \"Panel\""))
        << ::testing::PrintToString(found);
    EXPECT_FALSE(has("\"InThePanel\"")) << ::testing::PrintToString(found);
    EXPECT_FALSE(has("\"MarkerInside\"")) << ::testing::PrintToString(found);
    EXPECT_FALSE(has("\"Fine\"")) << ::testing::PrintToString(found);
}

// A control moved into an inset is found: the battle at 844 x 390 with side
// insets, its pause button put in the right-hand inset.
TEST(LayoutCheck, FindsAControlInAnInset) {
    auto o = defaultOptions();
    o.width = 2532;
    o.height = 1170;
    o.sets = {{"Level2", 1}};
    auto g = startScene("battle", o);
    g->runtime().screen().setSafeInsets(141, 0, 141, 0);
    g->frame();
    g->frame();
    Frame f = frameOf(g->runtime());
    auto clean = check(g->runtime(), f);
    for (const std::string& p : clean) EXPECT_EQ(p.find("inset"), std::string::npos) << p;
    bool moved = false;
    for (DrawItem& d : f.items)
        if (d.object && d.object->name() == "Pausebutt") {
            d.cx = static_cast<float>(f.windowW) - 60;
            moved = true;
        }
    ASSERT_TRUE(moved) << "no pause button drawn";
    const auto found = check(g->runtime(), f);
    bool has = false;
    for (const std::string& p : found)
        has = has || p.find("control \"Pausebutt\" in the safe area's inset") != std::string::npos;
    EXPECT_TRUE(has) << ::testing::PrintToString(found);
}

}  // namespace
}  // namespace quorest::test::layout

namespace quorest::test::layout {
namespace {

// The hand's rules on a small scene drawn as a screen without a known
// density draws it (no touch area grown, no letter raised) and checked at a
// 1280 x 720 phone's (264 dpi): each fault is found, and small print and a
// label under an opaque panel pass. Drawn at that density, the platform's
// own growth leaves no small control or label.
TEST(LayoutCheck, FindsWhatAHandWouldMeet) {
    auto o = defaultOptions();
    o.contentRoots.push_back(sourceDir() + "/tests/fixtures/layout");
    o.width = 1280;
    o.height = 720;
    o.dpi = 264;
    auto g = startScene("hand_faults.json", o);
    g->frame();
    Runtime& rt = g->runtime();
    auto findings = [&](float drawnAt) {
        rt.screen().setDpi(drawnAt);
        Frame f = frameOf(rt);
        f.dpi = 264;
        return check(rt, f);
    };
    auto has = [](const std::vector<std::string>& found, const std::string& what) {
        for (const std::string& f : found)
            if (f.find(what) != std::string::npos) return true;
        return false;
    };
    const auto bare = findings(0);
    EXPECT_TRUE(has(bare, "control \"SmallButton\" smaller than a thumb")) << ::testing::PrintToString(bare);
    EXPECT_TRUE(has(bare, "label \"SmallLabel\" too small to read")) << ::testing::PrintToString(bare);
    EXPECT_TRUE(has(bare, "labels \"LabelA\" and \"LabelB\" overlap")) << ::testing::PrintToString(bare);
    EXPECT_TRUE(has(bare, "control \"ButtonOnTarget\" over lane arrow \"LaneTarget\""))
        << ::testing::PrintToString(bare);
    EXPECT_TRUE(has(bare, "control \"ButtonOnFace\" on the face of \"Enemy\"")) << ::testing::PrintToString(bare);
    EXPECT_TRUE(has(bare, "figure \"Enemy\" in front of the face of \"Body\"")) << ::testing::PrintToString(bare);
    EXPECT_FALSE(has(bare, "figure \"Body\" in front")) << ::testing::PrintToString(bare);  // drawn behind
    EXPECT_TRUE(has(bare, "pop-ups \"Khen (1)\" and \"Khen (2)\" overlap")) << ::testing::PrintToString(bare);
    EXPECT_TRUE(has(bare, "ghost \"Minion\" on lane arrow \"LaneTarget\"")) << ::testing::PrintToString(bare);
    EXPECT_FALSE(has(bare, "\"Number_DV (1)\" overlap")) << ::testing::PrintToString(bare);  // its own slot's word
    EXPECT_FALSE(has(bare, "\"SmallPrint\"")) << ::testing::PrintToString(bare);
    EXPECT_FALSE(has(bare, "\"Hidden\"")) << ::testing::PrintToString(bare);

    const auto grown = findings(264);
    EXPECT_FALSE(has(grown, "smaller than a thumb")) << ::testing::PrintToString(grown);
    EXPECT_FALSE(has(grown, "too small to read")) << ::testing::PrintToString(grown);
}

}  // namespace
}  // namespace quorest::test::layout

namespace quorest::test::layout {
namespace {

// The house ad card drawn as a screen without a known density draws it and
// checked at a 2340 x 1080 phone's (396 dpi): its close control is under a
// thumb; its art drawn at another shape is found stretched. Drawn at that
// density, it passes.
TEST(LayoutCheck, FindsWhatAnAdCardGetsWrong) {
    auto o = defaultOptions();
    o.width = 2340;
    o.height = 1080;
    o.dpi = 396;
    auto g = startScene("menu", o);
    g->frame();
    Runtime& rt = g->runtime();
    AdService& ads = rt.ads();
    ads.initialise("1234567", true);
    ads.update(LocalAdService::kLoadSeconds + 0.1);
    ads.show("Interstitial_Android");
    auto has = [](const std::vector<std::string>& found, const std::string& what) {
        for (const std::string& f : found)
            if (f.find(what) != std::string::npos) return true;
        return false;
    };
    g->frame();
    rt.screen().setDpi(0);
    Frame bare = frameOf(rt);
    bare.dpi = 396;
    for (DrawItem& d : bare.card)
        if (d.sprite && d.overlay == DrawItem::Overlay::Cover) d.h *= 1.2f;  // the art at another shape
    const auto found = check(rt, bare);
    EXPECT_TRUE(has(found, "the ad card's close control smaller than a thumb")) << ::testing::PrintToString(found);
    EXPECT_TRUE(has(found, "the ad card's art stretched")) << ::testing::PrintToString(found);

    rt.screen().setDpi(396);
    const auto clean = check(rt, frameOf(rt));
    EXPECT_FALSE(has(clean, "the ad card")) << ::testing::PrintToString(clean);
}

}  // namespace
}  // namespace quorest::test::layout
