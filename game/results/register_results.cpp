#include "platform/scene/registry.h"

namespace quorest::game {

// The results components register here.
void registerResults(ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace quorest::game
