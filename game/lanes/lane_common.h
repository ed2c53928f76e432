#pragma once
// Small rules shared by both sides' lanes and the buttons (internal to lanes/).
#include <string_view>

#include "game/state/level_table.h"
#include "platform/scene/scene_object.h"

namespace quorest::game::lanes {

// Lit-timer threshold in counter units (20 per fixed step), from the level
// table: a lit target stays lit for threshold / 20 more fixed steps. A level
// number outside the table (the recording raises it by one in the song's last
// step) keeps the nearest level's value, so a lit target still goes dark.
inline int litThreshold(const LevelTable& levels, int level) {
    const LevelFacts* lv = levels.nearest(level);
    return lv ? lv->litThreshold : 0;
}

// Both cooldowns (opponent miss, player miss voice) last 1000 counter units: 50 fixed steps.
constexpr int kMissCooldown = 1000;
// Counter units per fixed step.
constexpr int kCountPerStep = 20;

// Pose codes.
constexpr int kPoseMiss = 5;
constexpr int kPoseFalling = 7;
constexpr int kPoseDown = 8;
constexpr bool isDefeatPose(int pose) { return pose == kPoseFalling || pose == kPoseDown; }

inline bool hasTag(const SceneObject& o, std::string_view tag) { return o.tag() == tag; }

// Lit timer of one lane, on every fixed step: counts while lit, goes dark at the threshold.
template <class Lane, class SetDark>
void runLitTimer(Lane& lane, int threshold, SetDark setDark) {
    if (!lane.BienDeml) return;
    if (lane.SoDem < threshold) {
        lane.SoDem += kCountPerStep;
    } else {
        lane.SoDem = 0;
        setDark();
        lane.BienDeml = false;
    }
}

}  // namespace quorest::game::lanes
