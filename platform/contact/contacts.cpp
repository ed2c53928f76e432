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
        if (!n.live || n.scale.isZeroXY()) continue;
        auto* area = o->part<TriggerArea>();
        if (!area) continue;
        const float cx = n.pos.x + area->offset.x * n.scale.x, cy = n.pos.y + area->offset.y * n.scale.y;
        const float hw = std::abs(area->size.x * n.scale.x) * 0.5f, hh = std::abs(area->size.y * n.scale.y) * 0.5f;
        items_.push_back({{cx - hw, cy - hh, cx + hw, cy + hh}, o, n.root});
    }
    for (auto& o : objects) o->passIndex = -1;
    auto& items = items_;
    // Broad phase: sort by the bottom edge and sweep upward.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.box.minY < b.box.minY; });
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
