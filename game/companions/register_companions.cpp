#include "game/companions/pause_panel.h"
#include "game/companions/show_text.h"
#include "game/companions/skin_enemy.h"
#include "game/companions/wait_music.h"
#include "platform/loader/registry.h"

namespace quorest::game {

// The pre-song dialogue, the pause panel with its navigation controls, and the
// opponent's skin.
void registerCompanions(ComponentRegistry& registry) {
    registerShowText(registry);
    registerPausePanel(registry);
    registerSkinEnemy(registry);
    registerWaitMusic(registry);
}

}  // namespace quorest::game
