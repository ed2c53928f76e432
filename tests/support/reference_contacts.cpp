/*
 * Works out the contact reports a scene should give at each step and compares them with those a
 * watched pass delivers. ReferenceContacts::step composes world boxes, sweeps them in y order and
 * sets the pairs it finds against the pairs kept from the step before. ContactsChecker wraps this:
 * beforeStep closes the previous step and computes the next expectation, reported collects what
 * arrives, and gone or finish closes the step still open. Pairs and reports hold plain object
 * pointers, so gone has to come while the object can still be read.
 */
#include "tests/support/reference_contacts.h"

#include <unordered_map>

#include "platform/contact/trigger_area.h"
#include "platform/scene/scene.h"

namespace quorest::test {

std::string describe(const ContactReport& r) {
    const char* kind = r.kind == ContactKind::Enter ? "enter" : r.kind == ContactKind::Stay ? "stay" : "exit";
    return std::string(kind) + " " + r.a->name() + "#" + std::to_string(r.a->id()) + " (" + r.a->tag() + ") / " +
           r.b->name() + "#" + std::to_string(r.b->id()) + " (" + r.b->tag() + ")";
}

bool silentRider(const SceneObject& o) { return o.rides() && o.parent() && o.behaviours().empty(); }

// Ordering on ids instead of addresses makes the set's order, and so the report order, the same
// from run to run. Each lookup reads the ids through the pointers, so every stored pair must point
// at live objects.
bool ReferenceContacts::ById::operator()(const Pair& a, const Pair& b) const {
    if (a.first->id() != b.first->id()) return a.first->id() < b.first->id();
    return a.second->id() < b.second->id();
}

std::vector<ContactReport> ReferenceContacts::step(const Scene& scene) {
    struct Node {
        Vec3 pos, scale;
        bool live, hasArea, taken;
        Box box;
        const SceneObject* root;
    };
    struct Item {
        Box box;
        SceneObject* obj;
        const SceneObject* root;
    };
    const auto& objects = scene.objects();
    std::vector<Node> nodes(objects.size());
    // Each object's place in scene order (kept while the scene's objects stay the same).
    auto& index = index_;
    // The index holds positions, so another scene, a new generation or a different object count
    // makes it stale and forces a rebuild.
    if (indexedFor_ != &scene || indexedGeneration_ != scene.generation() || index.size() != objects.size()) {
        index.clear();
        for (std::size_t i = 0; i < objects.size(); ++i) index[objects[i].get()] = i;
        indexedFor_ = &scene;
        indexedGeneration_ = scene.generation();
    }
    std::vector<Item> items;
    std::size_t areas = 0;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        SceneObject* o = objects[i].get();
        Node& n = nodes[i];
        const SceneObject* parent = o->parent();
        auto pi = parent ? index.find(parent) : index.end();
        // Only a parent earlier in scene order already has its node filled in. A child at local x
        // 1 under a parent at x 2 with scale 3 lands at 2 + 1 * 3 = 5. A child whose parent comes
        // later, or is not indexed, goes to the other branch and is not live there.
        if (parent && pi != index.end() && pi->second < i) {
            const Node& pn = nodes[pi->second];
            n.pos = pn.pos + o->localPosition.scaled(pn.scale);
            n.scale = pn.scale.scaled(o->localScale);
            n.live = pn.live && o->active() && !o->removed();
            n.root = pn.root;
        } else {
            n.pos = o->localPosition;
            n.scale = o->localScale;
            n.live = o->active() && !o->removed() && !parent;
            n.root = o;
        }
        n.hasArea = false;
        if (!n.live || n.scale.isZeroXY()) continue;
        auto* area = static_cast<const TriggerArea*>(o->triggerAreaPart());
        if (!area) continue;
        const float cx = n.pos.x + area->offset.x * n.scale.x, cy = n.pos.y + area->offset.y * n.scale.y;
        // A negative scale mirrors the area; the absolute value keeps min below max. Size 2 at
        // scale -3 gives a half width of 3.
        const float hw = std::abs(area->size.x * n.scale.x) * 0.5f, hh = std::abs(area->size.y * n.scale.y) * 0.5f;
        n.box = {cx - hw, cy - hh, cx + hw, cy + hh};
        n.hasArea = true;
        n.taken = false;
        ++areas;
    }
    auto add = [&](SceneObject* o) {
        auto it = index.find(o);
        if (it == index.end()) return;
        Node& n = nodes[it->second];
        if (!n.hasArea || n.taken) return;
        n.taken = true;
        items.push_back({n.box, o, n.root});
    };
    // Starting from the last step's order leaves little to sort when objects move slightly, and
    // keeps the earlier order among equal minY. The index lookup comes first because it compares
    // only the address, before removed() reads the object.
    for (SceneObject* o : order_)
        if (index.count(o) && !o->removed()) add(o);
    // Falls short only when some area was not in the last order; the taken flag keeps the others
    // from being added twice.
    if (items.size() < areas)
        for (auto& o : objects) add(o.get());
    for (std::size_t i = 1; i < items.size(); ++i) {
        Item it = items[i];
        std::size_t j = i;
        for (; j > 0 && items[j - 1].box.minY > it.box.minY; --j) items[j] = items[j - 1];
        items[j] = it;
    }
    order_.clear();
    for (auto& it : items) order_.push_back(it.obj);
    std::set<Pair, ById> now;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Sorted on minY, the first box starting at or above this one's top ends the scan. For a
        // box spanning y 0 to 2, one starting at 1 is tested and one starting at 2 stops the loop.
        for (std::size_t j = i + 1; j < items.size() && items[j].box.minY < items[i].box.maxY; ++j) {
            if (items[i].root != items[j].root) continue;
            if (!items[i].box.overlaps(items[j].box)) continue;
            SceneObject* a = items[i].obj;
            SceneObject* b = items[j].obj;
            if (leaveOutRiderPairs && silentRider(*a) && silentRider(*b)) continue;
            // One fixed order within a pair keeps it the same key when the sweep meets its objects
            // the other way round.
            if (b->id() < a->id()) std::swap(a, b);
            now.insert({a, b});
        }
    }
    std::vector<ContactReport> exits, rest;
    // With pairs 1-2 and 1-3 before and 1-3 and 2-3 now, this gives exit 1-2, enter 2-3, stay 1-3.
    // Both sets are needed for that, so pairs_ is replaced only afterwards.
    for (auto& p : pairs_)
        if (!now.count(p)) exits.push_back({ContactKind::Exit, p.first, p.second});
    std::vector<ContactReport> enters, stays;
    for (auto& p : now)
        (pairs_.count(p) ? stays : enters)
            .push_back({pairs_.count(p) ? ContactKind::Stay : ContactKind::Enter, p.first, p.second});
    pairs_ = std::move(now);
    exits.insert(exits.end(), enters.begin(), enters.end());
    exits.insert(exits.end(), stays.begin(), stays.end());
    return exits;
}

void ReferenceContacts::objectGone(const SceneObject& obj) {
    std::erase(order_, &obj);
    std::erase_if(pairs_, [&](const Pair& p) { return p.first == &obj || p.second == &obj; });
}

void ContactsChecker::compare() {
    // The flag lets each step be counted and compared once, whichever of beforeStep, gone or
    // finish closes it.
    if (!open_) return;
    open_ = false;
    ++steps;
    reports += static_cast<long long>(actual_.size());
    if (expected_ == actual_) return;
    ++mismatches;
    // Later mismatches are still counted, but only the first is described.
    if (!firstMismatch.empty()) return;
    firstMismatch = "step " + std::to_string(steps) + ": expected " + std::to_string(expected_.size()) +
                    " reports, got " + std::to_string(actual_.size());
    const std::size_t n = std::max(expected_.size(), actual_.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::string e = i < expected_.size() ? describe(expected_[i]) : "-";
        const std::string a = i < actual_.size() ? describe(actual_[i]) : "-";
        if (e != a) {
            firstMismatch += "; first difference at " + std::to_string(i) + ": expected " + e + ", got " + a;
            break;
        }
    }
}

ContactsChecker::ContactsChecker() { ref_.leaveOutRiderPairs = true; }

void ContactsChecker::beforeStep(const Scene& scene) {
    compare();
    expected_ = ref_.step(scene);
    actual_.clear();
    open_ = true;
}

void ContactsChecker::reported(ContactKind kind, SceneObject& a, SceneObject& b) { actual_.push_back({kind, &a, &b}); }

void ContactsChecker::gone(SceneObject& obj) {
    // Compares first, because describing a mismatch reads names and ids from the objects in the
    // reports, this one included.
    compare();
    ref_.objectGone(obj);
}

void ContactsChecker::finish() { compare(); }

}  // namespace quorest::test
