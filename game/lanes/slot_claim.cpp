/*
 * Finds the highest busy slot by scanning from the top, and writes to the conductor only once a
 * slot above it is known to exist.
 */
#include "game/lanes/slot_claim.h"

#include <string>

#include "game/battle/control_light.h"

namespace quorest::game {

int claimSlot(ControlLight& c, bool hit) {
    constexpr int kSlots = 11;
    // Highest busy slot, 1..11, or 0 when every slot is free.
    int highest = 0;
    for (int k = kSlots; k >= 1; --k) {
        if (c.Chay[k - 1]) {
            highest = k;
            break;
        }
    }
    if (highest == kSlots) return 0;
    const int k = highest + 1;
    c.BienDem[k - 1] = 0;
    // With slots 1 and 3 busy, a miss claims 4 and writes "4b".
    c.Chay_Status = std::to_string(k) + (hit ? "" : "b");
    c.Chay[k - 1] = true;
    return k;
}

}  // namespace quorest::game
