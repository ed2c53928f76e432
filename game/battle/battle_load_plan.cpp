#include "game/battle/battle_load_plan.h"

#include <string>

#include "game/battle/control_light.h"
#include "game/state/level_table.h"
#include "game/state/settings_keys.h"
#include "platform/assets/assets.h"
#include "platform/scene/services.h"
#include "platform/store/settings_store.h"

namespace quorest::game {

LoadPlan battleLoadPlan(const LevelTable& levels, int level) {
    LoadPlan plan;
    const LevelFacts* played = levels.find(level);
    if (!played) return plan;
    auto playedClip = [&](const std::string& c) {
        return c == played->musicClip || c == played->bodyClip || c == played->djtableClip;
    };
    for (const LevelFacts& lv : levels.all()) {
        if (lv.number == level) continue;
        for (const std::string* carrier : {&lv.opponentCarrier, &lv.playerCarrier})
            if (*carrier != played->opponentCarrier && *carrier != played->playerCarrier)
                plan.emptyCarriers.insert(*carrier);
        // Clips named by a sound path are read when first played; the
        // conductor's own clip fields are read with the scene.
        for (const std::string* clip : {&lv.musicClip, &lv.bodyClip, &lv.djtableClip})
            if (!clip->empty() && !playedClip(*clip) && clip->find('/') == std::string::npos && isSongClipName(*clip))
                plan.silentFields.insert({"ControlLight", *clip});
        // The waiting music's loop of each other level.
        plan.silentFields.insert({"WaitMusic", "LevelMusic_" + std::to_string(lv.number)});
    }
    return plan;
}

LoadPlan battleLoadPlan(Services& services) {
    LevelTable levels;
    try {
        levels = LevelTable::load(services.assets());
    } catch (const std::exception&) {
        return {};  // the battle reports a broken table itself; load everything
    }
    const int level = services.store().hasKey(keys::kLevel) ? services.store().getInt(keys::kLevel) : 1;
    return battleLoadPlan(levels, level);
}

}  // namespace quorest::game
