/*
 * Hides the hint as soon as the stored mark reads 2; a timed sequence and a touch both set that
 * mark through markSeen, whichever comes first.
 */
#include "game/menus/hand.h"

#include "game/state/settings_keys.h"
#include "platform/input/pointers.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"

namespace quorest::game {

void hand::setUp() {
    // frame() uses handOBJ without a null test, so a scene lacking it has to stop here.
    if (!handOBJ)
        throw SceneDataFault(object().scene().file() + ": the hand hint on \"" + object().name() +
                             "\" needs its hint object (field handOBJ)");
    start(markShown());
}

Sequence hand::markShown() {
    co_await waitSeconds(10);
    markSeen();
}

void hand::markSeen() {
    // The sequence may still run out after a touch; this spares a second save.
    if (store().getInt(keys::kHandHintDone) == 2) return;
    store().setInt(keys::kHandHintDone, 2);
    store().save();
}

void hand::frame() {
    x = store().getInt(keys::kHandHintDone);
    // A touch while the hint shows: the player has seen it and done what it asks.
    if (x != 2 && handOBJ->activeInTree() && !handOBJ->hidden() && pointers().primaryHeld()) {
        markSeen();
        x = 2;
    }
    if (x == 2) handOBJ->setActive(false);
}

}  // namespace quorest::game
