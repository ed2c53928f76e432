#include "platform/scene/registry.h"

namespace quorest::game {

// The lanes components register here.
void registerLanes(ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace quorest::game
