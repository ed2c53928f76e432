/*
 * Claims rating pop-up slots in rising order, ages them and decodes the last claim. claim() writes
 * the code as text and code() parses it, so both must keep the same form.
 */
#include "game/battle/popup_slots.h"

namespace quorest::game {

int PopupSlots::claim(bool hit) {
    // Highest busy slot, 1..11, or 0 when every slot is free.
    int highest = 0;
    for (int k = kSlots; k >= 1; --k) {
        if (Chay[k - 1]) {
            highest = k;
            break;
        }
    }
    // With slots 1 and 3 busy, highest is 3 and the claim takes slot 4.
    if (highest == kSlots) return 0;
    const int k = highest + 1;
    BienDem[k - 1] = 0;
    Chay_Status = std::to_string(k) + (hit ? "" : "b");
    Chay[k - 1] = true;
    return k;
}

void PopupSlots::age() {
    for (int i = 0; i < kSlots; ++i) {
        if (!Chay[i]) continue;
        if (BienDem[i] < kLifetime) {
            BienDem[i] += 20;
        } else {
            BienDem[i] = 0;
            Chay[i] = false;
        }
    }
}

std::optional<PopupSlots::Code> PopupSlots::code() const {
    const std::string& c = Chay_Status;
    std::size_t digits = 0;
    while (digits < c.size() && c[digits] >= '0' && c[digits] <= '9') ++digits;
    // Two digits at most also keeps std::stoi in range; "12" passes here and fails the slot check
    // below.
    if (digits == 0 || digits > 2 || c[0] == '0') return std::nullopt;
    const std::string rest = c.substr(digits);
    if (!rest.empty() && rest != "b") return std::nullopt;
    const int k = std::stoi(c.substr(0, digits));
    if (k < 1 || k > kSlots) return std::nullopt;
    return Code{k - 1, rest.empty()};
}

}  // namespace quorest::game
