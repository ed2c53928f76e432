#include "platform/ads/local_ad_service.h"

#include "platform/runtime/assets.h"
#include "platform/runtime/log.h"

namespace quorest {

void LocalAdService::initialise(const std::string& gameId, bool testMode) {
    initialised_ = true;
    gameId_ = gameId;
    testMode_ = testMode;
    for (const char* p : {"Banner_Android", "Interstitial_Android", "Rewarded_Android"}) {
        readyAt_[p] = clock_ + kLoadSeconds;
        announced_[p] = false;
    }
}

bool LocalAdService::isReady(const std::string& placement) const {
    auto it = readyAt_.find(placement);
    return initialised_ && it != readyAt_.end() && clock_ >= it->second;
}

void LocalAdService::show(const std::string& placement) {
    if (!isReady(placement)) {
        if (listener_) listener_->onAdFinished(placement, AdResult::Failed);
        return;
    }
    if (!card_.empty()) return;  // one card at a time
    card_ = placement;
    cardSprite_ = assets_.sprite(placement == "Rewarded_Android" ? "art/ads/card_2.svg" : "art/ads/card_1.svg");
    cardOpenedAt_ = clock_;
    ++cardsShown_;
    if (listener_) listener_->onAdStarted(placement);
}

void LocalAdService::showBanner(const std::string& placement) {
    if (!isReady(placement)) return;
    bannerShown_ = true;
    bannerSprite_ = assets_.sprite("art/ads/banner.svg");
}

void LocalAdService::closeCard() {
    if (card_.empty()) return;
    const std::string placement = card_;
    const bool full = clock_ - cardOpenedAt_ >= kCardSeconds;
    card_.clear();
    cardSprite_ = nullptr;
    // The placement loads its next card.
    readyAt_[placement] = clock_ + kLoadSeconds;
    announced_[placement] = false;
    if (listener_) listener_->onAdFinished(placement, full ? AdResult::Finished : AdResult::Skipped);
}

void LocalAdService::update(double seconds) {
    clock_ += seconds;
    if (!card_.empty() && clock_ - cardOpenedAt_ >= kCardSeconds) closeCard();
    for (auto& [p, at] : readyAt_) {
        if (!announced_[p] && clock_ >= at) {
            announced_[p] = true;
            if (listener_) listener_->onAdReady(p);
        }
    }
}

}  // namespace quorest
