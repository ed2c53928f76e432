/*
 * Builds one set of placement names and image paths, then hands it whole to the registry.
 */
#include "game/ads/house_ads.h"

#include "platform/loader/registry.h"

namespace quorest::game {

void registerHouseAds(ComponentRegistry& registry) {
    HouseAds ads;
    // Banner and interstitial share one card; the rewarded placement has its own.
    ads.placements = {{"Banner_Android", "art/ads/card_1.svg"},
                      {"Interstitial_Android", "art/ads/card_1.svg"},
                      {"Rewarded_Android", "art/ads/card_2.svg"}};
    ads.banner = "art/ads/banner.svg";
    ads.close = "art/ads/close.svg";
    registry.setHouseAds(std::move(ads));
}

}  // namespace quorest::game
