#pragma once
// Where a banner ad stands on a window: a phone banner of 640 x 100 pixels at
// 720 pixels of window height, never wider than the window, centred at the
// bottom (or the top). The runtime keeps the game's view clear of it; the
// frontends draw the banner there.
#include "platform/ads/ad_service.h"

namespace quorest {

struct BannerArea {
    float x = 0, y = 0, w = 0, h = 0;  // window pixels, origin top-left
};

inline BannerArea bannerArea(int windowW, int windowH, BannerPosition pos) {
    const float k = static_cast<float>(windowH) / 720.0f;
    float w = 640.0f * k, h = 100.0f * k;
    if (w > static_cast<float>(windowW)) {
        h *= static_cast<float>(windowW) / w;
        w = static_cast<float>(windowW);
    }
    BannerArea a;
    a.w = w;
    a.h = h;
    a.x = (static_cast<float>(windowW) - w) * 0.5f;
    a.y = pos == BannerPosition::TopCenter ? 0.0f : static_cast<float>(windowH) - h;
    return a;
}

}  // namespace quorest
