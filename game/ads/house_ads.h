#pragma once
// The game's house ads: its three placements and their cards, for the local ad service.
namespace quorest {
class ComponentRegistry;
}

namespace quorest::game {

void registerHouseAds(ComponentRegistry& registry);

}  // namespace quorest::game
