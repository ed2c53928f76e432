#pragma once
// Scenes in build order, and requests to change scene. Several requests
// before the change takes effect give one change: the first.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorest {

struct BuildEntry {
    std::string name;
    std::string file;  // content path of the scene file
};

class SceneSwitcher {
public:
    void setBuild(std::vector<BuildEntry> build) { build_ = std::move(build); }
    const std::vector<BuildEntry>& build() const { return build_; }

    int activeIndex() const { return activeIndex_; }
    const std::string& activeName() const { return activeName_; }

    void load(int buildIndex);
    void load(const std::string& name);

    // The pending change (build index, or -1 with a file for scenes outside the build).
    bool pending() const { return pending_.has_value(); }
    std::optional<int> takePending();
    // While held, a requested change waits, still pending, until the hold is
    // let go (a frontend still fetching what scenes need: the browser's songs).
    void hold(bool on) { held_ = on; }
    bool held() const { return held_; }
    // Asked as a change is about to take effect: false makes it wait, still
    // pending, to be asked again at the next frame's end (a frontend still
    // preparing the scene's sounds). Given the build index (-2: a scene file
    // outside the build).
    void setGate(std::function<bool(int buildIndex)> ready) { gate_ = std::move(ready); }
    bool gated() const { return gatedLast_; }
    int changes() const { return changes_; }

    void setActive(int index, std::string name) {
        activeIndex_ = index;
        activeName_ = std::move(name);
        ++changes_;
    }
    int indexOf(const std::string& name) const;

private:
    std::vector<BuildEntry> build_;
    int activeIndex_ = -1;
    std::string activeName_;
    std::optional<int> pending_;
    int changes_ = 0;
    bool held_ = false;
    bool gatedLast_ = false;
    std::function<bool(int)> gate_;
};

}  // namespace quorest
