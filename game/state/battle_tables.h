#pragma once
// The battle's fixed numbers, the same on every level: lane columns, carrier
// placement, camera centre, the clock's tick and the view width. What differs
// between levels is in the level table (game/state/level_table.h).

namespace quorest::game::battle {

// Lane columns: a note's local x on its carrier, and its target's x.
inline constexpr float kColumnLeft = -2.2596f;
inline constexpr float kColumnDown = -0.7596002f;
inline constexpr float kColumnUp = 0.7403998f;
inline constexpr float kColumnRight = 2.2f;

// Carriers' local x (opponent side, player side) and z.
inline constexpr float kOpponentCarrierX = -3.88f;
inline constexpr float kPlayerCarrierX = 3.8f;
inline constexpr float kCarrierZ = 1.0f;

// The camera's centre x for turns 3 and 4.
inline constexpr float kCentreX = -3.27f;

// Battle clock: one tick every 0.67 s of game time, the first 1 s after set-up.
inline constexpr double kTickFirst = 1.0;
inline constexpr double kTickPeriod = 0.67;

// Visible width of the world on every screen, world units.
inline constexpr float kViewWidth = 14.3162f;
// The stage's view is never shorter than this half-height (a 2:1 screen's):
// on wider screens it shows more across instead of cutting the singers at
// the feet and chest.
inline constexpr float kMinHalfHeight = kViewWidth / 4;

// The stage camera's rest half-height on a screen of w x h pixels: 14.3162
// units across, or kMinHalfHeight when that would be shorter.
inline float restHalfHeight(int w, int h) {
    const float across = kViewWidth / static_cast<float>(w) * 0.5f * static_cast<float>(h);
    return across > kMinHalfHeight ? across : kMinHalfHeight;
}

}  // namespace quorest::game::battle
