/*
 * Holds the constant per-level configuration of the battle and hands it out by level number. Each
 * level has one row in kLevels, and the row ends with its own cue list, which is why the lists are
 * defined first. levelConfig turns the number into a row and returns a pointer into this static
 * table, so nothing is copied.
 */
#include "game/battle/battle_tables.h"

#include <array>

namespace quorest::game::battle {

namespace {

// Cues stand in ascending order of their leading pair, whose second number starts over when the
// first rises, as from {0, 56} to {1, 3}.
constexpr TurnCue kCues1[] = {
    {{0, 20}, 1}, {{0, 27}, 2}, {{0, 34}, 1}, {{0, 42}, 2}, {{0, 50}, 1},
    {{0, 56}, 2}, {{1, 3}, 1},  {{1, 11}, 2}, {{1, 17}, 1}, {{1, 21}, 2},
};

// Entries that leave out the third value take its default; here those are exactly the ones with a
// 2.
constexpr TurnCue kCues2[] = {
    {{0, 19}, 2},       {{0, 27}, 1, true}, {{0, 35}, 2},       {{0, 42}, 1, true},
    {{0, 51}, 2},       {{0, 59}, 1, true}, {{1, 7}, 2},        {{1, 15}, 1, true},
    {{1, 23}, 2},       {{1, 28}, 4, true}, {{1, 31}, 1, true}, {{1, 38}, 2},
    {{1, 47}, 1, true}, {{1, 55}, 2},       {{2, 3}, 4, true},  {{2, 19}, 1, true},
    {{2, 27}, 3, true}, {{2, 36}, 1, true}, {{2, 43}, 3, true}, {{2, 44}, 2},
    {{2, 51}, 1, true}, {{2, 59}, 2},
};

// The false is spelled out because values are positional: the fourth can't be given without the
// third.
constexpr TurnCue kCues3[] = {
    {{1, 9}, 1, false, 5},  {{1, 23}, 2, false, 0}, {{1, 39}, 1, false, 5},
    {{1, 41}, 2, false, 0}, {{1, 51}, 1, false, 5}, {{2, 6}, 2, false, 0},
    {{3, 4}, 1, false, 5},  {{4, 31}, 2, false, 0}, {{4, 45}, 1, false, 5},
};

// Rows are in level order and filled by position, so a value added or dropped shifts those after
// it, often between fields of the same type. The pair just before each cue list lies later than
// the list's last cue, such as {1, 55} after {1, 21} in the first row.
const std::array<LevelConfig, 3> kLevels = {{
    {
        "Tutorial", "Lirabel", true,
        -4.34f, -2.94f, -0.53f, -2.94f,
        {-2.47f, -2.94f, -10}, {-0.53f, -2.94f, -10},
        {0, 0, 0, 0}, false, {0, 4.05f, 0}, {1, 1, 0},
        {-1.4f, -3, 0}, {-1.7f, -2.78f, 0}, {1.02f, 1.05f, 0},
        1, 1, 1,
        {0, 0, 0},
        {1, 1, 1, 0.5f}, {4.2f, -0.5f, 0}, {-4.98f, -2.9f, 0}, {1, 1, 0},
        true,
        3, 7, -130, -158, 0.12f, 6, {1, 55},
        kCues1,
    },
    {
        "Pendulo", "Dorrak", true,
        -4.34f, -2.94f, -0.53f, -2.94f,
        {-4.24f, -2.94f, -10}, {-0.53f, -2.94f, -10},
        {0, 0, 0, 0}, false, {0, 4.05f, 0}, {1, 1, 0},
        {-1.4f, -3, 0}, {-1.7f, -2.78f, 0}, {1.02f, 1.05f, 0},
        1.5f, 3, 1.5f,
        {0.7f, 0.8f, 0},
        {1, 1, 1, 0.5f}, {4.2f, -0.5f, 0}, {-4.98f, -2.9f, 0}, {1, 1, 0},
        false,
        3, 7, -55, -95.6f, 0.15f, 6, {3, 14},
        kCues2,
    },
    {
        "Vesperline", "Skarnoth", false,
        -3.27f, 0.11f, -3.27f, -3.21f,
        {-6.08f, -2.94f, -10}, {-0.11f, -2.94f, -10},
        {1, 1, 1, 0.5f}, true, {0, 2.67f, 0}, {0, 0, 0},
        {-3.21f, -3.21f, 0}, {-3.4f, -1.7f, 0}, {1.1f, 1.09f, 0},
        1.5f, 3, 1.5f,
        {0.7f, 0.8f, 0},
        {1, 1, 1, 1}, {3.06f, -1.55f, 0}, {-3.29f, -1.55f, 0}, {0.6f, 0.6f, 0},
        true,
        5, 9, -375.7f, -73, 0.15f, 8, {5, 10},
        kCues3,
    },
}};

}  // namespace

const LevelConfig* levelConfig(int level) {
    // The upper bound repeats the size of kLevels, so both must change together. Callers have to
    // expect nullptr for other numbers.
    if (level < 1 || level > 3) return nullptr;
    // Levels count from 1 and rows from 0, so level 3 gives row 2.
    return &kLevels[static_cast<std::size_t>(level - 1)];
}

}  // namespace quorest::game::battle
