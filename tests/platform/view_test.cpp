// The game's view: anchored canvas objects, the band a banner takes from the
// window, and fitting again at once when the view changes size.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "platform/ads/local_ad_service.h"
#include "platform/runtime/runtime.h"
#include "tests/platform/recorder.h"

using namespace quorest;
using namespace quorest::test;

namespace {

const DrawItem* itemOf(const std::vector<DrawItem>& list, const std::string& name) {
    for (const DrawItem& d : list)
        if (d.object && d.object->name() == name) return &d;
    return nullptr;
}

void showBanner(Runtime& rt, BannerPosition pos) {
    AdService& ads = rt.ads();
    ads.initialise("1234567", false);
    ads.update(LocalAdService::kLoadSeconds + 0.1);
    ads.setBannerPosition(pos);
    ads.showBanner("Banner_Android");
    ASSERT_TRUE(ads.bannerShown());
}

int screenChanges() {
    return static_cast<int>(std::count_if(journal().begin(), journal().end(), [](const std::string& l) {
        return l.find("screenChanged") != std::string::npos;
    }));
}

}  // namespace

// Where anchored objects stand, in window pixels: (view top, view height, window width).
struct ViewCase {
    const char* name;
    int w, h;
    bool banner;
    BannerPosition pos;
    float viewTop, viewH;
};

class AnchoredView : public ::testing::TestWithParam<ViewCase> {};

TEST_P(AnchoredView, CornersAndEdgesStayWithTheView) {
    const ViewCase c = GetParam();
    auto o = platformOptions();
    o.width = c.w;
    o.height = c.h;
    auto g = startFixture("view.json", o);
    if (c.banner) showBanner(g->runtime(), c.pos);
    g->frame();
    Runtime& rt = g->runtime();
    EXPECT_EQ(rt.screen().height(), static_cast<int>(c.viewH));
    EXPECT_EQ(rt.screen().viewTop(), static_cast<int>(c.viewTop));
    std::vector<DrawItem> list;
    rt.drawList(list);
    const float k = c.viewH / 720.0f;  // canvas pixels per unit (height matched)
    const DrawItem* bar = itemOf(list, "BottomBar");
    const DrawItem* corner = itemOf(list, "Corner");
    const DrawItem* dot = itemOf(list, "CornerDot");
    ASSERT_TRUE(bar && corner && dot);
    EXPECT_NEAR(bar->cx, c.w * 0.5f, 0.5f);
    EXPECT_NEAR(bar->cy, c.viewTop + c.viewH - 30 * k, 0.5f);
    EXPECT_NEAR(corner->cx, c.w - 40 * k, 0.5f);
    EXPECT_NEAR(corner->cy, c.viewTop + 40 * k, 0.5f);
    // A child follows its anchored parent.
    EXPECT_NEAR(dot->cx, corner->cx, 0.5f);
    EXPECT_NEAR(dot->cy, corner->cy + 50 * k, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    View, AnchoredView,
    ::testing::Values(ViewCase{"wide", 1280, 720, false, BannerPosition::BottomCenter, 0, 720},
                      ViewCase{"long", 2340, 1080, false, BannerPosition::BottomCenter, 0, 1080},
                      ViewCase{"bannerBelow", 1280, 720, true, BannerPosition::BottomCenter, 0, 620},
                      ViewCase{"bannerAbove", 1280, 720, true, BannerPosition::TopCenter, 100, 620},
                      // A window narrower than the banner: the banner shrinks to its width, and so does its band.
                      ViewCase{"narrow", 320, 720, true, BannerPosition::BottomCenter, 0, 670}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(BannerBand, APressOnTheBandReachesNothingOfTheGame) {
    auto g = startFixture("view.json");
    showBanner(g->runtime(), BannerPosition::BottomCenter);
    g->frame();
    Runtime& rt = g->runtime();
    EXPECT_EQ(rt.hitTest({640, 700}), nullptr);       // on the banner
    EXPECT_EQ(rt.hitTest({100, 700}), nullptr);       // on the band beside it
    const Vec2 bar = *g->screenPointOf("BottomBar");  // just above the band
    EXPECT_LT(bar.y, 620);
    ASSERT_NE(rt.hitTest(bar), nullptr);
    EXPECT_EQ(rt.hitTest(bar)->name(), "BottomBar");
}

TEST(ViewRefit, TheBannerAResizeAndFullScreenEachRefitAtOnce) {
    auto g = startFixture("view.json");
    g->frame();
    journal().clear();
    g->frame();
    EXPECT_EQ(screenChanges(), 0);  // nothing changed, nothing heard

    showBanner(g->runtime(), BannerPosition::BottomCenter);
    g->frame();
    EXPECT_NE(std::find(journal().begin(), journal().end(), "BottomBar:screenChanged(1280x620)"), journal().end());

    journal().clear();
    g->frontend().resize(2340, 1080);  // a resize, or a switch to full screen
    g->frame();
    EXPECT_EQ(screenChanges(), 1);
    EXPECT_NE(std::find(journal().begin(), journal().end(), "BottomBar:screenChanged(2340x930)"), journal().end());
    // The screen change is heard before the frame's input and callbacks.
    auto changed = std::find(journal().begin(), journal().end(), "BottomBar:screenChanged(2340x930)");
    auto frame = std::find(journal().begin(), journal().end(), "BottomBar:frame");
    EXPECT_LT(changed, frame);
}

TEST(PortraitNotice, AnUprightWindowShowsTheNoticeOverTheGameUntilItTurnsSideways) {
    auto o = platformOptions();
    o.width = 720;
    o.height = 1280;
    auto g = startFixture("view.json", o);
    g->frame();
    auto notice = [&] {
        std::vector<DrawItem> list;
        g->runtime().drawList(list);
        for (const DrawItem& d : list)
            if (d.overlay == DrawItem::Overlay::Cover && d.label) return std::optional<std::string>(d.label->text);
        return std::optional<std::string>();
    };
    EXPECT_EQ(notice(), std::optional<std::string>("turn your device sideways"));
    // Presses meet the notice, not the game under it.
    journal().clear();
    g->tap("BottomBar");
    g->frame();
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "BottomBar:pointerDown"), 0);

    g->frontend().resize(1280, 720);
    g->frame();
    EXPECT_EQ(notice(), std::nullopt);
    g->tap("BottomBar");
    g->frame();
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "BottomBar:pointerDown"), 1);
}
