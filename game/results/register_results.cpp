#include "game/results/result_buttons.h"
#include "game/results/scene_kq.h"
#include "platform/loader/registry.h"

namespace quorest::game {

// The results screen and its two buttons.
void registerResults(ComponentRegistry& registry) {
    registerSceneKQ(registry);
    registerResultButtons(registry);
}

}  // namespace quorest::game
