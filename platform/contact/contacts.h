#pragma once
// The contact pass: after the fixed steps of the behaviours, every pair of
// overlapping trigger areas within one space root is found. A pair that starts
// overlapping reports entry to the behaviours of both objects, one that goes on
// reports stay on every later step, one that stops (or whose object is removed
// or deactivated) reports exit. Reports come exits first, then entries, then
// stays, each in the order of the objects' creation ids.
//
// Cost follows the areas near other areas, not the areas in the scene:
//  - riders (SceneObject::rides, a chart's notes) are kept per parent in a flat
//    array sorted by height in the parent's own units, read once when the
//    scene's objects change; each step only the parent's world transform is
//    composed, and a binary search finds the riders that can touch a box;
//  - every other area ("free") has its world box composed each step and is
//    swept against the other free areas in y (there are few of them).
// Two riders never make a pair: a rider has no behaviour to hear it (a rider
// with a behaviour is treated as free).
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/contact/trigger_area.h"
#include "platform/base/math.h"

namespace quorest {

class Scene;
class SceneObject;
struct TriggerArea;

enum class ContactKind : std::uint8_t { Enter, Stay, Exit };

// Sees every report the pass makes, before the behaviours hear it (tests and
// tools; the pass works without one).
struct ContactWatcher {
    virtual ~ContactWatcher() = default;
    // The scene as the pass is about to read it (before anything is reported).
    virtual void beforeStep(const Scene&) {}
    virtual void reported(ContactKind, SceneObject& a, SceneObject& b) { (void)a, (void)b; }
    // An object removed: its pairs end (the partner hears the exit).
    virtual void gone(SceneObject&) {}
};

class Contacts {
public:
    void step(Scene& scene);
    // Forget every pair (scene change).
    void clear();
    // Reports exits for pairs that involve this object (removal) and forgets them.
    void objectGone(SceneObject& obj);
    std::size_t pairCount() const { return pairs_.size(); }
    void setWatcher(ContactWatcher* w) { watcher_ = w; }

private:
    // a has the lower creation id.
    struct Pair {
        unsigned long long ida, idb;
        SceneObject* a;
        SceneObject* b;
    };
    // A free area's world box this step.
    struct Item {
        Box box;
        SceneObject* obj;
        const SceneObject* root;
    };
    // A rider's box along its parent's y, in the parent's units.
    struct Rider {
        float lo, hi;
        SceneObject* obj;
    };
    struct Group {
        SceneObject* parent;
        std::vector<Rider> riders;  // sorted by lo
        float tallest = 0;          // largest hi - lo
        float reach = 0;            // largest magnitude of the terms of a rider's box
    };

    void rebuild(Scene& scene);
    void collideGroup(const Group& g);
    void report(const Pair& p, ContactKind kind);

    std::vector<Pair> pairs_;  // last step's, sorted by ids
    std::vector<Pair> now_;    // this step's
    std::vector<Pair> exits_, enters_, stays_;
    std::vector<SceneObject*> free_;
    std::vector<Group> groups_;
    std::vector<Item> items_;
    const Scene* builtFor_ = nullptr;
    unsigned builtGeneration_ = 0, builtRiderEpoch_ = 0;
    ContactWatcher* watcher_ = nullptr;
};

}  // namespace quorest
