#pragma once
// The eleven rating pop-up slots: which are busy, how old each is, the combo
// text each shows, and the code of the one just claimed.
#include <array>
#include <optional>
#include <string>

namespace quorest::game {

struct PopupSlots {
    static constexpr int kSlots = 11;
    static constexpr int kLifetime = 1400;  // a slot frees 70 fixed steps after its claim, at 20 per step

    std::string Chay_Status;                  // code of the pop-up just claimed: "1".."11" hit, "1b".."11b" miss
    std::array<bool, kSlots> Chay{};          // Chay[k-1] is Chay_k-1: slot k busy
    std::array<int, kSlots> BienDem{};        // BienDem[k-1] is BienDem_k: age of slot k, +20 per step
    std::array<std::string, kSlots> SoDem{};  // SoDem[k-1] is SoDem_k: slot k's combo text, four digits

    // Claims the slot above the highest busy one: slot 1 when none is busy,
    // none when slot 11 is busy (free slots below a busy one are not reused).
    // On a claim of slot k: BienDem[k-1] = 0, Chay_Status = "k" (hit) or "kb"
    // (miss), Chay[k-1] = true. Returns k (1..11), or 0 when nothing was
    // claimed, in which case nothing is written.
    int claim(bool hit);
    // One fixed step: busy slots age, and free at their lifetime.
    void age();

    struct Code {
        int index;  // 0..10
        bool hit;
    };
    // The slot Chay_Status names: "1".."11" is a hit in slot 1..11, "1b".."11b"
    // a miss; anything else is nothing.
    std::optional<Code> code() const;
};

}  // namespace quorest::game
