#pragma once
// House ads from content/: a banner and full-screen cards, as the game
// registered them (house_ads.h). Placements become
// ready after a short load; a card shown stays up until it is closed (by its
// close control, or by itself after a while), then "finished" is reported.
// Test mode marks everything "TEST". No network.
#include <map>
#include <string>
#include <utility>

#include "platform/ads/ad_service.h"
#include "platform/ads/house_ads.h"
#include "platform/view/parts.h"

namespace quorest {

class Assets;
class Log;
struct Sprite;

class LocalAdService : public AdService {
public:
    static constexpr double kLoadSeconds = 0.5;  // until a placement is ready
    static constexpr double kCardSeconds = 5.0;  // a card closes by itself after this

    LocalAdService(Assets& assets, Log& log, HouseAds ads = {}) : assets_(assets), log_(log), ads_(std::move(ads)) {}

    void initialise(const std::string& gameId, bool testMode) override;
    bool isReady(const std::string& placement) const override;
    void show(const std::string& placement) override;
    void setBannerPosition(BannerPosition p) override { bannerPos_ = p; }
    void showBanner(const std::string& placement) override;
    void setListener(AdListener* listener) override { listener_ = listener; }
    void update(double seconds) override;
    // The banner; the card over the whole screen with its close control at the
    // top right; "TEST" on both in test mode.
    void overlay(const ViewInfo& view, std::vector<DrawItem>& out) const override;
    void closeOverlay() override { closeCard(); }

    // Closes the card on screen (its close control): skipped before the end, finished after.
    void closeCard();

    // What the frontend draws.
    bool initialised() const { return initialised_; }
    bool testMode() const { return testMode_; }
    const std::string& gameId() const { return gameId_; }
    bool bannerShown() const override { return bannerShown_; }
    BannerPosition bannerPosition() const override { return bannerPos_; }
    const Sprite* bannerSprite() const { return bannerSprite_; }
    bool cardShown() const { return !card_.empty(); }
    const std::string& cardPlacement() const { return card_; }
    const Sprite* cardSprite() const { return cardSprite_; }
    int cardsShown() const { return cardsShown_; }

private:
    Assets& assets_;
    [[maybe_unused]] Log& log_;  // kept for the service's messages
    HouseAds ads_;
    AdListener* listener_ = nullptr;
    bool initialised_ = false;
    bool testMode_ = false;
    std::string gameId_;
    double clock_ = 0;
    std::map<std::string, double> readyAt_;  // placement -> time it becomes ready
    std::map<std::string, bool> announced_;
    bool bannerShown_ = false;
    BannerPosition bannerPos_ = BannerPosition::BottomCenter;
    const Sprite* bannerSprite_ = nullptr;
    std::string card_;
    const Sprite* cardSprite_ = nullptr;
    double cardOpenedAt_ = 0;
    int cardsShown_ = 0;
    const Sprite* closeSprite_ = nullptr;
    mutable Label bannerMark_, cardMark_;  // the "TEST" marks, sized for the screen drawn
};

}  // namespace quorest
