#include "game/register.h"

#include "game/ads/house_ads.h"
#include "game/lanes/note_chart.h"
#include "game/state/main_menu.h"
#include "platform/loader/registry.h"

namespace quorest::game {

// Each subsystem registers its own component types.
void registerBattle(ComponentRegistry& registry);
void registerLanes(ComponentRegistry& registry);
void registerMenus(ComponentRegistry& registry);
void registerCompanions(ComponentRegistry& registry);
void registerResults(ComponentRegistry& registry);
void registerAds(ComponentRegistry& registry);

void registerAll(ComponentRegistry& registry) {
    registerState(registry);
    registerBattle(registry);
    registerLanes(registry);
    registerMenus(registry);
    registerCompanions(registry);
    registerResults(registry);
    registerAds(registry);
    // What the game adds to the platform's scene format and ad service.
    registerNoteChart(registry);
    registerHouseAds(registry);
}

}  // namespace quorest::game
