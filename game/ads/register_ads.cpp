#include "game/ads/adsosmarin.h"
#include "game/ads/manager.h"
#include "platform/loader/registry.h"

namespace quorest::game {

// The advertising component and the manager that scene controls call.
void registerAds(ComponentRegistry& registry) {
    registerAdsosmarin(registry);
    registerManager(registry);
}

}  // namespace quorest::game
