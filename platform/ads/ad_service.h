#pragma once
// The advertising service as the game uses it.
#include <string>
#include <vector>

#include "platform/view/draw_list.h"

namespace quorest {

enum class AdResult { Failed, Skipped, Finished };
enum class BannerPosition { BottomCenter, TopCenter };

class AdListener {
public:
    virtual ~AdListener() = default;
    virtual void onAdReady(const std::string& placement) = 0;
    virtual void onAdFinished(const std::string& placement, AdResult result) = 0;
    virtual void onAdError(const std::string& message) = 0;
    virtual void onAdStarted(const std::string& placement) = 0;
};

class AdService {
public:
    virtual ~AdService() = default;
    virtual void initialise(const std::string& gameId, bool testMode) = 0;
    virtual bool isReady(const std::string& placement) const = 0;
    virtual void show(const std::string& placement) = 0;
    virtual void setBannerPosition(BannerPosition p) = 0;
    virtual void showBanner(const std::string& placement) = 0;
    virtual void setListener(AdListener* listener) = 0;
    // Advances the service by real seconds (loading, cards closing).
    virtual void update(double seconds) {}
    // What the service shows over the game, appended as overlay draw items
    // (draw_list.h) for a screen of `view`'s size. Every frontend draws them
    // from the list, and presses are routed by them.
    virtual void overlay(const ViewInfo& view, std::vector<DrawItem>& out) const {}
    // The player used the close control of what covers the game.
    virtual void closeOverlay() {}
    // Whether a banner is on screen, and where: the game's view keeps clear of it.
    virtual bool bannerShown() const { return false; }
    virtual BannerPosition bannerPosition() const { return BannerPosition::BottomCenter; }
};

}  // namespace quorest
