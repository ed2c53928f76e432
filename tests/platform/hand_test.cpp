// Sizes for the hand: where the screen's density is known, a control's touch
// area is at least 9 mm on each side and a label's smallest letters at least
// 16 CSS px, whatever the art's size; pictures that take no press and small
// print keep their size; without a density nothing changes.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ads/local_ad_service.h"
#include "platform/runtime/runtime.h"
#include "platform/view/hand.h"
#include "tests/platform/recorder.h"

using namespace quorest;
using namespace quorest::test;

namespace {

struct Drawn {
    std::vector<DrawItem> list;
    const DrawItem& of(const std::string& name) const {
        for (const DrawItem& d : list)
            if (d.object && d.object->name() == name) return d;
        throw std::runtime_error("nothing drawn of " + name);
    }
};

float touchSide(const DrawItem& d) { return std::fabs(d.w) + 2 * d.touchPadX; }
float letterPx(const DrawItem& d) { return d.label->fontSize * std::fabs(d.unitPixels); }

struct DensityCase {
    const char* name;
    float dpi;
    float touchPx, textPx;  // 0: the designed size stays
};

class HandSizes : public ::testing::TestWithParam<DensityCase> {};

TEST_P(HandSizes, GrowControlsAndLettersToTheHandOnly) {
    const DensityCase c = GetParam();
    auto o = platformOptions();
    o.width = 1280;
    o.height = 720;
    o.dpi = c.dpi;
    auto g = startFixture("hand.json", o);
    g->frame();
    Drawn d;
    g->runtime().drawList(d.list);
    const float thumb = std::max(20.0f, c.touchPx);
    EXPECT_NEAR(touchSide(d.of("SmallButton")), thumb, 0.01f);
    EXPECT_NEAR(std::fabs(d.of("SmallButton").h) + 2 * d.of("SmallButton").touchPadY, thumb, 0.01f);
    EXPECT_EQ(touchSide(d.of("SmallPicture")), 20.0f);  // no control: its art is all
    EXPECT_NEAR(letterPx(d.of("SmallLabel")), std::max(12.0f, c.textPx), 0.01f);
    EXPECT_NEAR(letterPx(d.of("SmallPrint")), 12.0f, 0.01f);
    // The half-size values reach the reader's size, so the label is twice that.
    EXPECT_NEAR(letterPx(d.of("HalfValues")) * 0.5f, std::max(20.0f, c.textPx), 0.01f);
}

// 264 dpi: a 1280 x 720 phone (360 CSS px tall); 396: 2340 x 1080's; 96: a
// desktop monitor, where 9 mm is 34 px and 16 CSS px are 11.6 (the design is larger).
INSTANTIATE_TEST_SUITE_P(Densities, HandSizes,
                         ::testing::Values(DensityCase{"phone_720", 264, 9 * 264 / 25.4f, 32},
                                           DensityCase{"phone_1080", 396, 9 * 396 / 25.4f, 48},
                                           DensityCase{"desktop", 96, 9 * 96 / 25.4f, 0}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(HandSizes, APressWithinAThumbOfASmallButtonReachesIt) {
    auto o = platformOptions();
    o.width = 1280;
    o.height = 720;
    o.dpi = 264;  // a thumb: 93.5 px
    auto g = startFixture("hand.json", o);
    g->frame();
    Runtime& rt = g->runtime();
    const SceneObject* button = rt.scene().find("SmallButton");
    // The button's art is 20 px wide at (340, 360); 40 px to its side is outside the art, inside the thumb.
    EXPECT_EQ(rt.hitTest({340 + 40, 360}), button);
    EXPECT_EQ(rt.hitTest({340, 360 - 40}), button);
    EXPECT_EQ(rt.hitTest({340 + 50, 360}), nullptr);
    // The picture that takes no press keeps its art's size.
    EXPECT_EQ(rt.hitTest({940 + 15, 360}), nullptr);
}

TEST(HandSizes, TheHeadlessScreenIsAPhoneOfItsSizeUnlessTold) {
    auto o = platformOptions();
    o.width = 2340;
    o.height = 1080;
    auto g = startFixture("hand.json", o);
    g->frame();
    EXPECT_NEAR(g->runtime().screen().dpi(), 396, 0.01f);
    o.dpi = 160;
    auto told = startFixture("hand.json", o);
    told->frame();
    EXPECT_EQ(told->runtime().screen().dpi(), 160);
}

}  // namespace

namespace {

// The house ad card's close control: drawn a thumb wide where the density
// is known (48 CSS px on a 2340 x 1080 phone), so a press a thumb's width
// from its centre still closes the card.
TEST(HandSizes, TheAdCardsCloseControlIsAThumbWide) {
    auto o = platformOptions();
    o.width = 2340;
    o.height = 1080;  // 396 dpi: a thumb is 140 px
    auto g = startFixture("hand.json", o);
    g->frame();
    Runtime& rt = g->runtime();
    AdService& ads = rt.ads();
    ads.initialise("1234567", false);
    ads.update(LocalAdService::kLoadSeconds + 0.1);
    ads.show("Interstitial_Android");
    std::vector<DrawItem> items;
    rt.overlay(items);
    const DrawItem* close = nullptr;
    for (const DrawItem& d : items)
        if (d.overlay == DrawItem::Overlay::Close) close = &d;
    ASSERT_NE(close, nullptr);
    EXPECT_NEAR(std::fabs(close->w), 9 * 396 / 25.4f, 0.01f);
    EXPECT_NEAR(std::fabs(close->w) + 2 * close->touchPadX, 9 * 396 / 25.4f, 0.01f);
    EXPECT_TRUE(close->touches({close->cx - 60, close->cy + 60}));
}

}  // namespace
