/*
 * Moves and scales the object that carries the buttons once, on creation, using the anchor and
 * place that belong to the stored layout.
 */
#include "game/lanes/button_frame.h"

#include "game/state/settings_keys.h"
#include "game/state/stored_settings.h"
#include "platform/loader/registry.h"
#include "platform/store/settings_store.h"

namespace quorest::game {

void ButtonFrame::created() {
    Layout = storedButtonLayout(store());
    const Vec3* anchors[] = {&Anchor_1, &Anchor_2, &Anchor_3, &Anchor_4};
    const Vec3* places[] = {&Place_1, &Place_2, &Place_3, &Place_4};
    // Checked before the indexing below: layout 3 reads element 2 of both arrays, and a number
    // outside 1..4 would read past them.
    if (Layout < 1 || Layout > 4) return;
    const Vec3& place = *places[Layout - 1];
    if (place.z == 0) return;  // no place given for this layout
    const Vec3& anchor = *anchors[Layout - 1];
    object().anchor = {anchor.x, anchor.y};
    object().localPosition = {place.x, place.y, object().localPosition.z};
    // The place's z serves as the scale of both x and y, which is why 0 can mean "not given"; the
    // object's own z position and z scale stay as they were.
    object().localScale = {place.z, place.z, object().localScale.z};
}

void registerButtonFrame(ComponentRegistry& registry) {
    using T = ButtonFrame;
    registry.add<T>("ButtonFrame")
        .field("Anchor_1", &T::Anchor_1)
        .field("Anchor_2", &T::Anchor_2)
        .field("Anchor_3", &T::Anchor_3)
        .field("Anchor_4", &T::Anchor_4)
        .field("Place_1", &T::Place_1)
        .field("Place_2", &T::Place_2)
        .field("Place_3", &T::Place_3)
        .field("Place_4", &T::Place_4)
        .field("Layout", &T::Layout);
}

}  // namespace quorest::game
