#include "platform/scene/registry.h"

namespace quorest::game {

// The battle components register here.
void registerBattle(ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace quorest::game
