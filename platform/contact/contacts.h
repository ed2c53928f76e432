#pragma once
// The contact pass: after the fixed steps of the behaviours, every pair of
// overlapping trigger areas within one space root is found. A pair that starts
// overlapping reports entry to the behaviours of both objects, one that goes on
// reports stay on every later step, one that stops (or whose object is removed
// or deactivated) reports exit. Broad phase: sort on y.
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "platform/contact/trigger_area.h"
#include "platform/scene/math.h"

namespace quorest {

class Scene;
class SceneObject;
struct TriggerArea;

class Contacts {
public:
    void step(Scene& scene);
    // Forget every pair (scene change).
    void clear() {
        pairs_.clear();
        order_.clear();
    }
    // Reports exits for pairs that involve this object (removal) and forgets them.
    void objectGone(SceneObject& obj);
    std::size_t pairCount() const { return pairs_.size(); }

private:
    using Pair = std::pair<SceneObject*, SceneObject*>;
    // Ordered by the objects' creation ids, so callbacks come in the same order on every run.
    struct ById {
        bool operator()(const Pair& a, const Pair& b) const;
    };
    std::set<Pair, ById> pairs_;
    struct Node {
        Vec3 pos, scale;
        bool live;
        bool hasArea;
        bool taken;
        Box box;
        const SceneObject* root;
    };
    struct Item {
        Box box;
        SceneObject* obj;
        const SceneObject* root;
    };
    std::vector<Node> nodes_;
    std::vector<Item> items_;
    std::vector<SceneObject*> order_;  // areas in last step's sorted order
};

}  // namespace quorest
