#include "platform/scene/registry.h"

namespace quorest::game {

// The ads components register here.
void registerAds(ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace quorest::game
