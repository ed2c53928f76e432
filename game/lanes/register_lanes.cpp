#include "game/lanes/button_frame.h"
#include "game/lanes/input_buttons.h"
#include "game/lanes/lane_backing.h"
#include "game/lanes/opponent_lanes.h"
#include "game/lanes/player_lanes.h"
#include "game/lanes/timing_mark.h"
#include "game/lanes/chuyen_kho.h"
#include "platform/loader/registry.h"

namespace quorest::game {

// The lanes of both sides, the input buttons and their frame, and the battle panel's
// difficulty arrows with the spectator player.
void registerLanes(ComponentRegistry& registry) {
    registerOpponentLanes(registry);
    registerPlayerLanes(registry);
    registerInputButtons(registry);
    registerButtonFrame(registry);
    registerTimingMark(registry);
    registerLaneBacking(registry);
    registerChuyenKho(registry);
}

}  // namespace quorest::game
