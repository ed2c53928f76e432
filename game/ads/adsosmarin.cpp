/*
 * Ties a scene object to the advertising service, using placement ids held in its fields. setUp
 * hooks up the optional button and listener, initialises the service and may start the coroutines
 * that end with a banner on display. After that, control comes from button clicks, named
 * operations and the service's own callbacks.
 */
#include "game/ads/adsosmarin.h"

#include "platform/base/log.h"
#include "platform/loader/registry.h"
#include "platform/scene/scene.h"
#include "platform/view/parts.h"

namespace quorest::game {

adsosmarin::~adsosmarin() {
    // The service outlives this object: it must not call a listener that is gone.
    if (listening_) ads().setListener(nullptr);
}

void adsosmarin::setUp() {
    if (rewardedVideoAdsButton) {
        Button* button = rewardedVideoAdsButton->part<Button>();
        // Throwing here leaves listening_ false, so the destructor won't clear a listener this
        // object never set.
        if (!button)
            throw SceneDataFault(object().scene().file() + ": adsosmarin on \"" + object().name() +
                                 "\": rewardedVideoAdsButton \"" + rewardedVideoAdsButton->name() +
                                 "\" has no Button part");
        button->usable = ads().isReady(rewardPlacementId);
        button->clickActions.push_back([this] { ShowRewardedVideo(); });
        // Registered before initialise below, so a notification raised during initialisation
        // already finds its listener.
        ads().setListener(this);
        listening_ = true;
    }
    ads().initialise(gameId, testMode);
    object().setSurvivesLoads(true);
    if (SHOWBANNER) start(BannerADStime());
}

Sequence adsosmarin::BannerADStime() {
    co_await waitSeconds(1.0);
    start(ShowBannerWhenReady());
}

// Tests before it waits, so a banner that is ready shows without delay; otherwise it polls with no
// limit on attempts.
Sequence adsosmarin::ShowBannerWhenReady() {
    while (!ads().isReady(bannerPlacementId)) co_await waitSeconds(0.5);
    ads().setBannerPosition(BannerPosition::BottomCenter);
    ads().showBanner(bannerPlacementId);
}

void adsosmarin::ShowRewardedVideo() { ads().show(rewardPlacementId); }

void adsosmarin::staticad() {
    ads().show(rewardPlacementId);
    ads().show(videoPlacementId);
}

void adsosmarin::staticVideoad() {
    ads().show(rewardPlacementId);
    ads().show(videoPlacementId);
}

// Skips the one-second delay of BannerADStime, and each call starts its own polling sequence.
void adsosmarin::staticBannerad() { start(ShowBannerWhenReady()); }

void adsosmarin::onAdReady(const std::string& placement) {
    // Without this test, a banner or interstitial becoming ready would also set off the rewarded
    // video.
    if (placement == rewardPlacementId) ads().show(rewardPlacementId);
}

void adsosmarin::onAdFinished(const std::string&, AdResult result) {
    if (result == AdResult::Failed) log().warning("AD didn't finish due to error");
}

void adsosmarin::onAdError(const std::string&) {}
void adsosmarin::onAdStarted(const std::string&) {}

}  // namespace quorest::game

namespace quorest::game {

void registerAdsosmarin(ComponentRegistry& registry) {
    using T = adsosmarin;
    // gameId gets only a getter, while the other fields are bound by member pointer.
    registry.add<T>("adsosmarin")
        .readOnly("gameId", [](const T& t) { return nlohmann::ordered_json(t.gameId); })
        .field("bannerPlacementId", &T::bannerPlacementId)
        .field("videoPlacementId", &T::videoPlacementId)
        .field("rewardPlacementId", &T::rewardPlacementId)
        .field("rewardedVideoAdsButton", &T::rewardedVideoAdsButton)
        .field("testMode", &T::testMode)
        .field("SHOWBANNER", &T::SHOWBANNER)
        .operation("ShowRewardedVideo", &T::ShowRewardedVideo)
        .operation("staticad", &T::staticad)
        .operation("staticVideoad", &T::staticVideoad)
        .operation("staticBannerad", &T::staticBannerad);
}

}  // namespace quorest::game
