/*
 * Copies place, scale and drawn flag from the side's group onto its own object, once at set-up and
 * again on each step and frame; set-up throws when Side is null, before the first copy.
 */
#include "game/lanes/lane_backing.h"

#include <stdexcept>

#include "platform/loader/registry.h"

namespace quorest::game {

void LaneBacking::setUp() {
    if (!Side) throw std::runtime_error("LaneBacking on \"" + object().name() + "\": no side group given (Side)");
    follow();
}

void LaneBacking::fixedStep() { follow(); }

void LaneBacking::frame() { follow(); }

void LaneBacking::follow() {
    object().localPosition = Side->localPosition;
    object().localScale = Side->localScale;
    object().drawn = Side->drawn;
}

void registerLaneBacking(ComponentRegistry& registry) {
    registry.add<LaneBacking>("LaneBacking").rank(1).field("Side", &LaneBacking::Side);
}

}  // namespace quorest::game
