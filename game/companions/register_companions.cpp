#include "platform/scene/registry.h"

namespace quorest::game {

// The companions components register here.
void registerCompanions(ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace quorest::game
