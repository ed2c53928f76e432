#include "game/menus/hand.h"

#include "game/state/settings_keys.h"
#include "platform/runtime/runtime.h"
#include "platform/store/settings_store.h"

namespace quorest::game {

void hand::setUp() {
    if (!handOBJ)
        throw SceneDataFault(object().scene().file() + ": the hand hint on \"" + object().name() +
                             "\" needs its hint object (field handOBJ)");
    start(markShown());
}

Sequence hand::markShown() {
    co_await waitSeconds(10);
    store().setInt(keys::kHandHintDone, 2);
}

void hand::frame() {
    x = store().getInt(keys::kHandHintDone);
    if (x == 2) handOBJ->setActive(false);
}

}  // namespace quorest::game
