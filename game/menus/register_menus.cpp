#include "platform/scene/registry.h"

namespace quorest::game {

// The menus components register here.
void registerMenus(ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace quorest::game
