// The advertising component and its manager: set-up, the banner's polling,
// the listener's notifications, the video operations and the log lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "game/ads/adsosmarin.h"
#include "game/ads/manager.h"
#include "platform/ads/local_ad_service.h"
#include "platform/view/parts.h"
#include "tests/support/game_fixture.h"

namespace quorest::test {
namespace {

using game::adsosmarin;
using game::manager;

// One recorded call. Its arguments are flattened into a single string, so a test can compare them
// with one equality.
struct Call {
    std::string what;
    std::string arg;
    double at;  // game time of the call
};

// A service whose placements become ready at game times the test chooses,
// and that records every call.
class FakeAds : public AdService {
public:
    // Keeps a reference to the game's clock, not a copy, so each recorded time is the current one;
    // the clock must outlive this object.
    explicit FakeAds(const GameTime& t) : time_(t) {}

    // Both parameters go into one string: id "abc" with test mode on is recorded as "abc test",
    // with it off as plain "abc".
    void initialise(const std::string& gameId, bool testMode) override {
        record("initialise", gameId + (testMode ? " test" : ""));
    }
    // Records the question whatever the answer, which lets the banner tests count and time the
    // polls. A placement missing from readyAt is not ready at any time; the 1e-9 absorbs rounding
    // in the summed frame times.
    bool isReady(const std::string& p) const override {
        record("isReady", p);
        auto it = readyAt.find(p);
        return it != readyAt.end() && time_.now() >= it->second - 1e-9;
    }
    void show(const std::string& p) override { record("show", p); }
    void setBannerPosition(BannerPosition p) override {
        record("setBannerPosition", p == BannerPosition::BottomCenter ? "bottom centre" : "top centre");
    }
    void showBanner(const std::string& p) override { record("showBanner", p); }
    // Leaves no entry in calls. The tests read the pointer back and notify through it themselves,
    // since this service sends no notification of its own.
    void setListener(AdListener* l) override { listener = l; }

    // Calls of one kind in the order made; an empty arg matches every argument. The result is a
    // copy, so it stays valid when calls grows or is cleared.
    std::vector<Call> of(const std::string& what, const std::string& arg = "") const {
        std::vector<Call> out;
        for (auto& c : calls)
            if (c.what == what && (arg.empty() || c.arg == arg)) out.push_back(c);
        return out;
    }
    // Placement ids of the videos shown, in order. Comparing the whole list also catches a show
    // too many.
    std::vector<std::string> shows() const {
        std::vector<std::string> out;
        for (auto& c : of("show")) out.push_back(c.arg);
        return out;
    }

    // Placement id to absolute game time, not seconds since set-up. It is looked up on every
    // question, so a test may change it while the game runs.
    std::map<std::string, double> readyAt;
    AdListener* listener = nullptr;
    // Mutable because isReady is const and still has to record.
    mutable std::vector<Call> calls;

private:
    void record(const char* what, const std::string& arg) const { calls.push_back({what, arg, time_.now()}); }
    const GameTime& time_;
};

// A game on an advertising fixture, with the fake service in place before the set-up.
struct AdsGame {
    std::unique_ptr<headless::HeadlessGame> game;
    // Not owned: the runtime holds the service, so this is valid only while the game keeps it.
    FakeAds* ads = nullptr;
    double setUpAt = 0;

    // Order matters here: the service and its ready times must be in place before the first frame,
    // because set-up runs in that frame and already asks whether the rewarded video is ready.
    explicit AdsGame(const std::string& fixture, std::map<std::string, double> readyAt = {}) {
        auto o = defaultOptions();
        // A frame is then 0.02 s, so the banner's 1 s and 0.5 s waits are whole numbers of frames
        // (50 and 25) and polls can be checked to the microsecond.
        o.fps = 50;
        game = startScene("fixtures/" + fixture, o);
        auto fake = std::make_unique<FakeAds>(game->runtime().time());
        fake->readyAt = std::move(readyAt);
        // Taken before the move below, which empties the unique_ptr.
        ads = fake.get();
        game->runtime().setAdService(std::move(fake));
        game->frame();  // set-up
        // Zero point for the polling times in the banner tests.
        setUpAt = game->runtime().time().now();
    }
    adsosmarin& component() { return test::component<adsosmarin>(*game, "OsmarinAds"); }
    const std::vector<std::string>& log() { return game->runtime().log().lines(); }
    bool logged(const std::string& line) { return std::count(log().begin(), log().end(), line) > 0; }
};

// --- set-up --------------------------------------------------------------------

TEST(AdsSetUp, InitialisesWithTheBuildsGameIdAndSurvivesLoads) {
    AdsGame t("screens_ads.json");
    const std::string id = QUOREST_AD_GAME_ID;
    ASSERT_EQ(id.size(), 7u);
    EXPECT_EQ(t.component().gameId, id);
    // ASSERT rather than EXPECT, because the next line indexes the first entry and must not run on
    // an empty list.
    ASSERT_EQ(t.ads->of("initialise").size(), 1u);
    EXPECT_EQ(t.ads->of("initialise")[0].arg, id + " test");  // testMode from the scene
    EXPECT_TRUE(object(*t.game, "OsmarinAds").survivesLoads());

    // The next scene gets the same object: not created or set up again, and its
    // manager finds it.
    adsosmarin* before = &t.component();
    // Goes through the running game's runtime instead of building a new AdsGame, so the fake and
    // its recorded calls carry over to the next scene.
    t.game->runtime().startScene("fixtures/screens_ads_next.json");
    t.game->frame();
    EXPECT_EQ(&t.component(), before);
    EXPECT_EQ(component<manager>(*t.game, "Manager")._adsosmarin, before);
    EXPECT_EQ(t.ads->of("initialise").size(), 1u);
}

TEST(AdsSetUp, DefaultsAreTheAndroidPlacements) {
    AdsGame t("screens_ads_plain.json");
    auto& a = t.component();
    EXPECT_EQ(a.bannerPlacementId, "Banner_Android");
    EXPECT_EQ(a.videoPlacementId, "Interstitial_Android");
    EXPECT_EQ(a.rewardPlacementId, "Rewarded_Android");
    EXPECT_FALSE(a.testMode);
    EXPECT_FALSE(a.SHOWBANNER);
    // No " test" suffix, as test mode is off in this scene.
    EXPECT_EQ(t.ads->of("initialise")[0].arg, std::string(QUOREST_AD_GAME_ID));
}

struct ButtonCase {
    bool readyAtSetUp;
    bool usable;
};
// GoogleTest finds this by argument type and uses it to print the parameter in test names and
// failures, in place of raw bytes.
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << (c.readyAtSetUp ? "ready" : "not ready"); }

class RewardButton : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(RewardButton, IsUsableOnlyWhenTheRewardedVideoIsReadyAtSetUp) {
    const auto c = GetParam();
    std::map<std::string, double> ready;
    // Time 0 means ready from the start; leaving the entry out means not ready at set-up.
    if (c.readyAtSetUp) ready["Rewarded_Android"] = 0;
    AdsGame t("screens_ads.json", ready);
    auto* button = object(*t.game, "RewardButton").part<Button>();
    EXPECT_EQ(button->usable, c.usable);
    // Holds in both cases: the listener is registered even when the video is not ready and the
    // button stays unusable.
    EXPECT_EQ(t.ads->listener, &t.component());
    // Set once: a later readiness does not change it.
    t.ads->readyAt["Rewarded_Android"] = 0;
    t.game->runSeconds(1);
    EXPECT_EQ(button->usable, c.usable);
}

INSTANTIATE_TEST_SUITE_P(Ads, RewardButton, ::testing::Values(ButtonCase{true, true}, ButtonCase{false, false}));

TEST(AdsSetUp, TheRewardedButtonShowsTheRewardedVideo) {
    AdsGame t("screens_ads.json", {{"Rewarded_Android", 0}});
    // The fake sends no "ready" notification, so the one show expected below can come only from
    // this click.
    t.game->click("RewardButton");
    t.game->frame();
    t.game->frame();
    EXPECT_EQ(t.ads->shows(), std::vector<std::string>{"Rewarded_Android"});
}

TEST(AdsSetUp, WithoutARewardedButtonNoListenerIsRegistered) {
    AdsGame t("screens_ads_plain.json");
    EXPECT_EQ(t.ads->listener, nullptr);
}

// --- banner ----------------------------------------------------------------------

struct BannerCase {
    // The two fields use different zero points: readyAt is absolute game time, shownAt counts from
    // set-up.
    double readyAt;  // game time the banner placement becomes ready
    double shownAt;  // seconds after set-up the banner is shown
};
void PrintTo(const BannerCase& c, std::ostream* os) { *os << "ready at " << c.readyAt << " s"; }

class Banner : public ::testing::TestWithParam<BannerCase> {};

TEST_P(Banner, FirstLookAfterOneSecondThenEveryHalfSecondUntilReady) {
    const auto c = GetParam();
    AdsGame t("screens_ads.json", {{"Banner_Android", c.readyAt}});
    // Runs two seconds past the expected showing, long enough for about four further polls to turn
    // up if polling did not stop.
    t.game->runSeconds(c.shownAt + 2);

    const auto polls = t.ads->of("isReady", "Banner_Android");
    ASSERT_FALSE(polls.empty());
    // A tolerance of one microsecond, not the length of a frame: a poll that comes one frame (0.02
    // s) late fails.
    const double frame = 1e-6;
    // Poll i is due 1.0 + 0.5 * i seconds after set-up, so a banner ready at 2.7 is polled at 1.0,
    // 1.5, 2.0, 2.5 and 3.0.
    for (std::size_t i = 0; i < polls.size(); ++i)
        EXPECT_NEAR(polls[i].at - t.setUpAt, 1.0 + 0.5 * static_cast<double>(i), frame) << "poll " << i;
    EXPECT_NEAR(polls.back().at - t.setUpAt, c.shownAt, frame);

    const auto shown = t.ads->of("showBanner");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].arg, "Banner_Android");
    EXPECT_EQ(shown[0].at, polls.back().at);  // no more polls after it
    const auto pos = t.ads->of("setBannerPosition");
    ASSERT_EQ(pos.size(), 1u);
    EXPECT_EQ(pos[0].arg, "bottom centre");
}

// Ready at 0 still waits for the first look at 1.0. Ready at 1.53 just misses the look at 1.5 and
// is shown at 2.0.
INSTANTIATE_TEST_SUITE_P(Ads, Banner,
                         ::testing::Values(BannerCase{0, 1.0}, BannerCase{1.2, 1.5}, BannerCase{2.7, 3.0},
                                           BannerCase{1.53, 2.0}));

TEST(AdsBanner, NeverReadyKeepsPollingAndStopsWhilePaused) {
    AdsGame t("screens_ads.json");
    t.game->runSeconds(10);
    const auto polls = t.ads->of("isReady", "Banner_Android").size();
    // Nine seconds after the first look hold 18 half-second intervals, which with the first look
    // makes 19.
    EXPECT_EQ(polls, 19u);  // 1.0, 1.5, ... 10.0
    EXPECT_TRUE(t.ads->of("showBanner").empty());
    // Game time stands still at time scale 0, and so does the polling.
    t.game->runtime().time().setTimeScale(0);
    t.game->runSeconds(3);
    EXPECT_EQ(t.ads->of("isReady", "Banner_Android").size(), polls);
}

TEST(AdsBanner, WithoutShowBannerOnlyStaticBanneradStartsIt) {
    AdsGame t("screens_ads_plain.json");
    t.game->runSeconds(3);
    EXPECT_TRUE(t.ads->of("isReady", "Banner_Android").empty());
    // staticBannerad looks at once, then every half second.
    t.component().staticBannerad();
    const double calledAt = t.game->runtime().time().now();
    // Set after the immediate look, which therefore finds nothing. The look at +0.5 is too early
    // for +0.7, and the one at +1.0 shows the banner: three polls in all.
    t.ads->readyAt["Banner_Android"] = calledAt + 0.7;
    t.game->runSeconds(2);
    const auto polls = t.ads->of("isReady", "Banner_Android");
    ASSERT_EQ(polls.size(), 3u);
    // Exact equality, because the first look happens inside the call itself and no frame passes in
    // between.
    EXPECT_EQ(polls[0].at, calledAt);
    ASSERT_EQ(t.ads->of("showBanner").size(), 1u);
    EXPECT_NEAR(t.ads->of("showBanner")[0].at - calledAt, 1.0, 1e-6);
}

// --- notifications ---------------------------------------------------------------

TEST(AdsNotifications, ReadyForTheRewardedPlacementShowsItEveryTime) {
    AdsGame t("screens_ads.json");
    ASSERT_NE(t.ads->listener, nullptr);
    t.ads->listener->onAdReady("Interstitial_Android");
    t.ads->listener->onAdReady("Banner_Android");
    EXPECT_TRUE(t.ads->shows().empty());
    t.ads->listener->onAdReady("Rewarded_Android");
    t.ads->listener->onAdReady("Rewarded_Android");
    EXPECT_EQ(t.ads->shows(), (std::vector<std::string>{"Rewarded_Android", "Rewarded_Android"}));
}

TEST(AdsNotifications, ReadyFollowsAReplacedRewardPlacement) {
    AdsGame t("screens_ads.json");
    // Changed after set-up, so the test passes only if the notification is compared with the
    // field's current value.
    t.component().rewardPlacementId = "Rewarded_Other";
    t.ads->listener->onAdReady("Rewarded_Android");
    t.ads->listener->onAdReady("Rewarded_Other");
    EXPECT_EQ(t.ads->shows(), std::vector<std::string>{"Rewarded_Other"});
}

struct FinishedCase {
    AdResult result;
    bool warns;
};
void PrintTo(const FinishedCase& c, std::ostream* os) {
    *os << (c.result == AdResult::Failed ? "failed" : c.result == AdResult::Skipped ? "skipped" : "finished");
}

class AdFinished : public ::testing::TestWithParam<FinishedCase> {};

TEST_P(AdFinished, OnlyAFailedVideoLogsTheWarning) {
    AdsGame t("screens_ads.json");
    // Set-up may have logged lines already, so the test compares counts instead of expecting an
    // empty log.
    const auto before = t.log().size();
    t.ads->listener->onAdFinished("Rewarded_Android", GetParam().result);
    if (GetParam().warns) {
        ASSERT_EQ(t.log().size(), before + 1);
        EXPECT_EQ(t.log().back(), "warning: AD didn't finish due to error");
    } else {
        EXPECT_EQ(t.log().size(), before);
    }
    // No result, not even a failure, leads to another video.
    EXPECT_TRUE(t.ads->shows().empty());
}

INSTANTIATE_TEST_SUITE_P(Ads, AdFinished,
                         ::testing::Values(FinishedCase{AdResult::Failed, true}, FinishedCase{AdResult::Skipped, false},
                                           FinishedCase{AdResult::Finished, false}));

TEST(AdsNotifications, ErrorAndStartedAreIgnored) {
    AdsGame t("screens_ads.json");
    const auto before = t.log().size();
    t.ads->listener->onAdError("no fill");
    t.ads->listener->onAdStarted("Rewarded_Android");
    EXPECT_EQ(t.log().size(), before);
    EXPECT_TRUE(t.ads->shows().empty());
}

// --- operations and the manager ---------------------------------------------------

TEST(AdsOperations, StaticadAndStaticVideoadShowRewardedThenInterstitial) {
    AdsGame t("screens_ads_plain.json");
    const std::vector<std::string> both{"Rewarded_Android", "Interstitial_Android"};
    t.component().staticad();
    EXPECT_EQ(t.ads->shows(), both);
    // Drops the first pair of shows, so the next comparison sees only what staticVideoad does.
    t.ads->calls.clear();
    t.component().staticVideoad();
    EXPECT_EQ(t.ads->shows(), both);
    t.ads->calls.clear();
    t.component().ShowRewardedVideo();
    EXPECT_EQ(t.ads->shows(), std::vector<std::string>{"Rewarded_Android"});
}

// A scene object's name and the exact text it logs. Both are matched letter for letter, so their
// spelling has to follow the scene and the component.
struct ManagerCase {
    const char* button;
    const char* line;
};
void PrintTo(const ManagerCase& c, std::ostream* os) { *os << c.button; }

class ManagerButtons : public ::testing::TestWithParam<ManagerCase> {};

TEST_P(ManagerButtons, LogTheirLineThenShowBothVideos) {
    AdsGame t("screens_ads.json");
    t.game->click(GetParam().button);
    t.game->frame();
    t.game->frame();
    // Both buttons show the same two videos, so this line is what tells them apart. It must also
    // be the last one logged.
    EXPECT_EQ(t.log().back(), GetParam().line);
    EXPECT_EQ(t.ads->shows(), (std::vector<std::string>{"Rewarded_Android", "Interstitial_Android"}));
}

INSTANTIATE_TEST_SUITE_P(Ads, ManagerButtons,
                         ::testing::Values(ManagerCase{"IntersButton", "interssssssssss"},
                                           ManagerCase{"RewaredButton", "rewareddddddd"}));

// --- with the platform's house-ads service -------------------------------------------

TEST(AdsLocalService, BannerAtTheBottomAndTheRewardedVideoByItselfWithAButton) {
    // Built without AdsGame, which would replace the platform's own service with the fake.
    auto o = defaultOptions();
    o.fps = 50;
    auto g = startScene("fixtures/screens_ads.json", o);
    // Stops between the service's readiness at 0.5 s and the banner's first look at 1.0 s; the
    // further 0.2 s below crosses that look.
    g->runSeconds(0.9);
    // A cast to a reference throws std::bad_cast if the runtime holds another kind of service, so
    // the test fails here instead of going on with a null pointer.
    auto& local = dynamic_cast<LocalAdService&>(g->runtime().ads());
    EXPECT_FALSE(local.bannerShown());
    // The service is ready after half a second: its "ready" shows the rewarded card.
    EXPECT_TRUE(local.cardShown());
    EXPECT_EQ(local.cardPlacement(), "Rewarded_Android");
    g->runSeconds(0.2);
    EXPECT_TRUE(local.bannerShown());
    EXPECT_EQ(local.bannerPosition(), BannerPosition::BottomCenter);
    EXPECT_TRUE(local.testMode());
}

TEST(AdsLocalService, NoVideoPlaysByItselfWithoutAButton) {
    auto o = defaultOptions();
    o.fps = 50;
    auto g = startScene("fixtures/screens_ads_plain.json", o);
    // Far beyond the half second the service needs to become ready, so a video that started by
    // itself would have been counted.
    g->runSeconds(12);
    auto& local = dynamic_cast<LocalAdService&>(g->runtime().ads());
    EXPECT_TRUE(local.initialised());
    EXPECT_EQ(local.cardsShown(), 0);
    EXPECT_FALSE(local.bannerShown());
    // Asked for both, the house service shows one card at a time: the rewarded one.
    component<adsosmarin>(*g, "OsmarinAds").staticad();
    EXPECT_EQ(local.cardsShown(), 1);
    EXPECT_EQ(local.cardPlacement(), "Rewarded_Android");
}

}  // namespace
}  // namespace quorest::test
