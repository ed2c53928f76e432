#include "game/ads/manager.h"

#include "game/ads/adsosmarin.h"
#include "platform/base/log.h"
#include "platform/loader/registry.h"

namespace quorest::game {

void manager::setUp() { _adsosmarin = &findComponent<adsosmarin>("OsmarinAds"); }

// A button may call these in the scene's first frame, before the set-up has
// found the advertising component.
void manager::inters() {
    if (!_adsosmarin) return;
    log().info("interssssssssss");
    _adsosmarin->staticad();
}

void manager::rewared() {
    if (!_adsosmarin) return;
    log().info("rewareddddddd");
    _adsosmarin->staticVideoad();
}

}  // namespace quorest::game

namespace quorest::game {

void registerManager(ComponentRegistry& registry) {
    registry.add<manager>("manager")
        .readOnly(
            "_adsosmarin",
            [](const manager& t) { return detail::readObject(t._adsosmarin ? &t._adsosmarin->object() : nullptr); })
        .operation("inters", &manager::inters)
        .operation("rewared", &manager::rewared)
        .looksUp({"OsmarinAds"});
}

}  // namespace quorest::game
