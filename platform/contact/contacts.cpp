#include "platform/contact/contacts.h"

#include <algorithm>

#include "platform/contact/trigger_area.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/scene.h"

namespace quorest {

Box worldBox(const TriggerArea& area) {
    const SceneObject& o = area.object();
    const Vec3 s = o.worldScale();
    const Vec3 p = o.worldPosition();
    const float cx = p.x + area.offset.x * s.x, cy = p.y + area.offset.y * s.y;
    const float hw = std::abs(area.size.x * s.x) * 0.5f, hh = std::abs(area.size.y * s.y) * 0.5f;
    return {cx - hw, cy - hh, cx + hw, cy + hh};
}

bool Contacts::ById::operator()(const Pair& a, const Pair& b) const {
    if (a.first->id() != b.first->id()) return a.first->id() < b.first->id();
    return a.second->id() < b.second->id();
}

namespace {

template <class Fn>
void tell(SceneObject* obj, Fn fn) {
    auto list = obj->behaviours();
    for (Behaviour* b : list)
        if (b->live() && b->isSetUp()) fn(*b);
}

void report(SceneObject* a, SceneObject* b, int kind) {
    // 0 entry, 1 stay, 2 exit; both objects hear of it.
    auto call = [kind](SceneObject* self, SceneObject* other) {
        tell(self, [&](Behaviour& beh) {
            if (kind == 0) beh.contactEnter(*other);
            else if (kind == 1) beh.contactStay(*other);
            else beh.contactExit(*other);
        });
    };
    call(a, b);
    call(b, a);
}

}  // namespace

void Contacts::step(Scene& scene) {
    // One walk in scene order (parents come before their children) gives every
    // object's world transform, activity and visibility from its parent's.
    const auto& objects = scene.objects();
    nodes_.resize(objects.size());
    items_.clear();
    items_.reserve(order_.size() + 16);
    std::size_t areas = 0;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        SceneObject* o = objects[i].get();
        o->passIndex = static_cast<int>(i);
        Node& n = nodes_[i];
        const SceneObject* parent = o->parent();
        if (parent && parent->passIndex >= 0 && static_cast<std::size_t>(parent->passIndex) < i) {
            const Node& pn = nodes_[static_cast<std::size_t>(parent->passIndex)];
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
        auto* area = static_cast<TriggerArea*>(o->triggerAreaPart());
        if (!area) continue;
        const float cx = n.pos.x + area->offset.x * n.scale.x, cy = n.pos.y + area->offset.y * n.scale.y;
        const float hw = std::abs(area->size.x * n.scale.x) * 0.5f, hh = std::abs(area->size.y * n.scale.y) * 0.5f;
        n.box = {cx - hw, cy - hh, cx + hw, cy + hh};
        n.hasArea = true;
        n.taken = false;
        ++areas;
    }
    // Broad phase: areas sorted by their bottom edge, swept upward. Last
    // step's order is the starting point: notes move together, so an insertion
    // sort has little to do.
    auto& items = items_;
    auto add = [&](SceneObject* o) {
        Node& n = nodes_[static_cast<std::size_t>(o->passIndex)];
        if (!n.hasArea || n.taken) return;
        n.taken = true;
        items.push_back({n.box, o, n.root});
    };
    for (SceneObject* o : order_)
        if (!o->removed() && o->passIndex >= 0 && &o->scene() == &scene) add(o);
    if (items.size() < areas)  // areas new since the last step join in scene order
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
        for (std::size_t j = i + 1; j < items.size() && items[j].box.minY < items[i].box.maxY; ++j) {
            if (items[i].root != items[j].root) continue;
            if (!items[i].box.overlaps(items[j].box)) continue;
            SceneObject* a = items[i].obj;
            SceneObject* b = items[j].obj;
            if (b->id() < a->id()) std::swap(a, b);
            now.insert({a, b});
        }
    }
    // Exits first (pairs that ended), then entries and stays, in a stable order.
    std::vector<Pair> exits, enters, stays;
    for (auto& p : pairs_)
        if (!now.count(p)) exits.push_back(p);
    for (auto& p : now) (pairs_.count(p) ? stays : enters).push_back(p);
    pairs_ = std::move(now);
    // A removed or deactivated object hears nothing; its partner hears the exit.
    for (auto& p : exits) report(p.first, p.second, 2);
    for (auto& p : enters) report(p.first, p.second, 0);
    for (auto& p : stays) report(p.first, p.second, 1);
}

void Contacts::objectGone(SceneObject& obj) {
    order_.erase(std::remove(order_.begin(), order_.end(), &obj), order_.end());
    std::vector<Pair> gone;
    for (auto& p : pairs_)
        if (p.first == &obj || p.second == &obj) gone.push_back(p);
    for (auto& p : gone) {
        pairs_.erase(p);
        SceneObject* other = p.first == &obj ? p.second : p.first;
        // The removed object gets no callback; the other one hears the exit.
        if (!other->removed())
            tell(other, [&](Behaviour& b) { b.contactExit(obj); });
    }
}

}  // namespace quorest
