#pragma once
// The advertising service as the game uses it.
#include <string>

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
};

}  // namespace quorest
