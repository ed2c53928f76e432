#pragma once
// The advertising component, on "OsmarinAds". At set-up it starts the
// platform's advertising service, keeps its object alive across scene loads
// and, with SHOWBANNER, shows the banner at the bottom centre as soon as the
// service has one (first look after 1 s, then every 0.5 s of game time).
// Its operations show the rewarded and interstitial videos. With a rewarded
// button it listens to the service: every "ready" of the rewarded placement
// shows that video, and a failed video logs a warning.
#include <string>

#include "platform/ads/ad_service.h"
#include "platform/scene/behaviour.h"

namespace quorest {
class ComponentRegistry;
}

namespace quorest::game {

class adsosmarin : public Behaviour, public AdListener {
public:
    ~adsosmarin() override;

    std::string gameId = QUOREST_AD_GAME_ID;  // the build's identifier at the service; not scene data
    std::string bannerPlacementId = "Banner_Android";
    std::string videoPlacementId = "Interstitial_Android";
    std::string rewardPlacementId = "Rewarded_Android";
    // Optional control (an object with a Button part) that shows the rewarded video.
    SceneObject* rewardedVideoAdsButton = nullptr;
    bool testMode = false;    // ask the service for test advertisements
    bool SHOWBANNER = false;  // show the banner after start-up

    void setUp() override;

    void ShowRewardedVideo();
    // Rewarded video first, then the interstitial.
    void staticad();
    void staticVideoad();
    void staticBannerad();

    // Listener notifications (registered only with a rewarded button).
    void onAdReady(const std::string& placement) override;
    void onAdFinished(const std::string& placement, AdResult result) override;
    void onAdError(const std::string& message) override;
    void onAdStarted(const std::string& placement) override;

private:
    Sequence ShowBannerWhenReady();
    Sequence BannerADStime();
    bool listening_ = false;
};

void registerAdsosmarin(ComponentRegistry& registry);

}  // namespace quorest::game
