#include "platform/scene/scene_switcher.h"

namespace quorest {

void SceneSwitcher::load(int buildIndex) {
    if (!pending_) pending_ = buildIndex;
}

void SceneSwitcher::load(const std::string& name) {
    const int i = indexOf(name);
    // A scene outside the build (a fixture loaded by file) reloads itself by its own name.
    if (i < 0 && name == activeName_) {
        load(activeIndex_ < 0 ? -2 : activeIndex_);
        return;
    }
    if (i >= 0) load(i);
}

std::optional<int> SceneSwitcher::takePending() {
    if (held_) return std::nullopt;
    gatedLast_ = pending_ && gate_ && !gate_(*pending_);
    if (gatedLast_) return std::nullopt;
    auto p = pending_;
    pending_.reset();
    return p;
}

int SceneSwitcher::indexOf(const std::string& name) const {
    for (std::size_t i = 0; i < build_.size(); ++i)
        if (build_[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace quorest
