#pragma once
// The pop-up slot claim, shared by the player lanes (misses) and the input
// buttons (hits).
namespace quorest::game {

class ControlLight;

// Claims the slot above the highest busy one: slot 1 when none is busy, none
// when slot 11 is busy (free slots below a busy one are not reused). On a
// claim of slot k: BienDem[k-1] = 0, Chay_Status = "k" (hit) or "kb" (miss),
// Chay[k-1] = true. Returns k (1..11), or 0 when nothing was claimed, in which
// case nothing is written. The combo count is the caller's business.
int claimSlot(ControlLight& c, bool hit);

}  // namespace quorest::game
