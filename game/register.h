#pragma once
// Registers every game component type with the platform's registry.
namespace quorest {
class ComponentRegistry;
}

namespace quorest::game {

void registerAll(ComponentRegistry& registry);

}  // namespace quorest::game
