#include "platform/contact/contacts.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "platform/contact/trigger_area.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/scene.h"

namespace quorest {

namespace {

// The box of an area whose object has world position p and world scale s.
// Every box of the pass is made here, so boxes compare the same however
// their object was reached.
Box boxAt(const TriggerArea& area, const Vec3& p, const Vec3& s) {
    const float cx = p.x + area.offset.x * s.x, cy = p.y + area.offset.y * s.y;
    const float hw = std::abs(area.size.x * s.x) * 0.5f, hh = std::abs(area.size.y * s.y) * 0.5f;
    return {cx - hw, cy - hh, cx + hw, cy + hh};
}

template <class Fn>
void tell(SceneObject* obj, Fn fn) {
    auto list = obj->behaviours();
    for (Behaviour* b : list)
        if (b->live() && b->isSetUp()) fn(*b);
}

bool finite(float v) { return std::isfinite(v); }

// Sort key of a box along y: a box without a number sorts last (it touches nothing).
float sortKey(const Box& b) { return std::isnan(b.minY) ? std::numeric_limits<float>::infinity() : b.minY; }

}  // namespace

Box worldBox(const TriggerArea& area) {
    const SceneObject& o = area.object();
    return boxAt(area, o.worldPosition(), o.worldScale());
}

void Contacts::clear() {
    pairs_.clear();
    groups_.clear();
    free_.clear();
    builtFor_ = nullptr;
}

void Contacts::rebuild(Scene& scene) {
    free_.clear();
    groups_.clear();
    std::unordered_map<const SceneObject*, std::size_t> groupOf;
    for (auto& up : scene.objects()) {
        SceneObject* o = up.get();
        if (o->removed()) continue;
        auto* area = static_cast<const TriggerArea*>(o->triggerAreaPart());
        if (!area) continue;
        if (!o->rides() || !o->parent() || !o->behaviours().empty()) {
            free_.push_back(o);
            continue;
        }
        const Vec3 ls = o->localScale;
        if (ls.isZeroXY()) continue;  // no size: it can never touch
        const float cy = o->localPosition.y + area->offset.y * ls.y;
        const float hh = std::abs(area->size.y * ls.y) * 0.5f;
        const Rider r{cy - hh, cy + hh, o};
        if (!finite(r.lo) || !finite(r.hi)) {  // out of any sorted order: checked in full each step
            free_.push_back(o);
            continue;
        }
        auto [it, fresh] = groupOf.try_emplace(o->parent(), groups_.size());
        if (fresh) groups_.push_back(Group{o->parent(), {}, 0, 0});
        Group& g = groups_[it->second];
        g.riders.push_back(r);
        g.tallest = std::max(g.tallest, r.hi - r.lo);
        g.reach = std::max(g.reach, std::abs(o->localPosition.y) + std::abs(area->offset.y * ls.y) + hh);
    }
    for (Group& g : groups_)
        std::sort(g.riders.begin(), g.riders.end(), [](const Rider& a, const Rider& b) { return a.lo < b.lo; });
    builtFor_ = &scene;
    builtGeneration_ = scene.generation();
    builtRiderEpoch_ = scene.riderEpoch();
}

void Contacts::collideGroup(const Group& g) {
    SceneObject* carrier = g.parent;
    if (!carrier->activeInTree()) return;
    const Vec3 cs = carrier->worldScale();
    if (cs.isZeroXY()) return;  // every rider has no size
    const Vec3 cp = carrier->worldPosition();
    const SceneObject* root = &carrier->spaceRoot();
    const auto first = g.riders.begin(), last = g.riders.end();
    for (const Item& it : items_) {
        if (it.root != root) continue;
        // The box's span in the carrier's units, widened by a margin for the
        // rounding between the two units; the exact test below decides.
        auto from = first, to = last;
        const float a = (it.box.minY - cp.y) / cs.y, b = (it.box.maxY - cp.y) / cs.y;
        const float lo = std::min(a, b), hi = std::max(a, b);
        const float margin = 1e-5f * (std::abs(cp.y / cs.y) + std::abs(lo) + std::abs(hi) + g.reach);
        if (finite(lo) && finite(hi) && finite(margin)) {
            const float below = lo - g.tallest - margin, above = hi + margin;
            from = std::lower_bound(first, last, below, [](const Rider& r, float v) { return r.lo < v; });
            to = std::lower_bound(from, last, above, [](const Rider& r, float v) { return r.lo < v; });
        }
        for (auto r = from; r != to; ++r) {
            SceneObject* o = r->obj;
            if (!o->activeInTree()) continue;
            const Vec3 s = cs.scaled(o->localScale);
            if (s.isZeroXY()) continue;
            const Box box =
                boxAt(*static_cast<const TriggerArea*>(o->triggerAreaPart()), cp + o->localPosition.scaled(cs), s);
            if (!it.box.overlaps(box)) continue;
            SceneObject* x = it.obj;
            if (o->id() < x->id()) now_.push_back({o->id(), x->id(), o, x});
            else now_.push_back({x->id(), o->id(), x, o});
        }
    }
}

void Contacts::report(const Pair& p, ContactKind kind) {
    if (watcher_) watcher_->reported(kind, *p.a, *p.b);
    // Both objects hear of it.
    auto call = [kind](SceneObject* self, SceneObject* other) {
        tell(self, [&](Behaviour& beh) {
            if (kind == ContactKind::Enter) beh.contactEnter(*other);
            else if (kind == ContactKind::Stay) beh.contactStay(*other);
            else beh.contactExit(*other);
        });
    };
    call(p.a, p.b);
    call(p.b, p.a);
}

void Contacts::step(Scene& scene) {
    if (watcher_) watcher_->beforeStep(scene);
    if (builtFor_ != &scene || builtGeneration_ != scene.generation() || builtRiderEpoch_ != scene.riderEpoch())
        rebuild(scene);

    // Free areas: world boxes composed up their parents, then swept in y.
    items_.clear();
    for (SceneObject* o : free_) {
        if (!o->activeInTree()) continue;
        const Vec3 s = o->worldScale();
        if (s.isZeroXY()) continue;
        items_.push_back(
            {boxAt(*static_cast<const TriggerArea*>(o->triggerAreaPart()), o->worldPosition(), s), o, &o->spaceRoot()});
    }
    std::sort(items_.begin(), items_.end(),
              [](const Item& a, const Item& b) { return sortKey(a.box) < sortKey(b.box); });
    now_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        for (std::size_t j = i + 1; j < items_.size() && items_[j].box.minY < items_[i].box.maxY; ++j) {
            if (items_[i].root != items_[j].root) continue;
            if (!items_[i].box.overlaps(items_[j].box)) continue;
            SceneObject* a = items_[i].obj;
            SceneObject* b = items_[j].obj;
            if (b->id() < a->id()) std::swap(a, b);
            now_.push_back({a->id(), b->id(), a, b});
        }
    }
    // Free areas against each carrier's riders.
    for (const Group& g : groups_) collideGroup(g);

    // This step's pairs against the last step's, both in id order.
    auto before = [](const Pair& x, const Pair& y) { return x.ida != y.ida ? x.ida < y.ida : x.idb < y.idb; };
    std::sort(now_.begin(), now_.end(), before);
    exits_.clear();
    enters_.clear();
    stays_.clear();
    std::size_t i = 0, j = 0;
    while (i < pairs_.size() || j < now_.size()) {
        if (j == now_.size() || (i < pairs_.size() && before(pairs_[i], now_[j]))) exits_.push_back(pairs_[i++]);
        else if (i == pairs_.size() || before(now_[j], pairs_[i])) enters_.push_back(now_[j++]);
        else {
            stays_.push_back(now_[j++]);
            ++i;
        }
    }
    pairs_.swap(now_);
    // A removed or deactivated object hears nothing; its partner hears the exit.
    for (const Pair& p : exits_) report(p, ContactKind::Exit);
    for (const Pair& p : enters_) report(p, ContactKind::Enter);
    for (const Pair& p : stays_) report(p, ContactKind::Stay);
}

void Contacts::objectGone(SceneObject& obj) {
    if (watcher_) watcher_->gone(obj);
    std::vector<Pair> gone;
    for (const Pair& p : pairs_)
        if (p.a == &obj || p.b == &obj) gone.push_back(p);
    if (gone.empty()) return;
    pairs_.erase(
        std::remove_if(pairs_.begin(), pairs_.end(), [&](const Pair& p) { return p.a == &obj || p.b == &obj; }),
        pairs_.end());
    for (const Pair& p : gone) {
        SceneObject* other = p.a == &obj ? p.b : p.a;
        // The removed object gets no callback; the other one hears the exit.
        if (!other->removed()) tell(other, [&](Behaviour& b) { b.contactExit(obj); });
    }
}

}  // namespace quorest
