/*
 * Keeps a scene's objects depth-first in one owning list and its behaviours in another, while
 * callbacks may add or remove either. Additions made during a walk wait in two queues until
 * joinNew() places them. Removal has two stages: remove() marks and unlinks a subtree, and purge()
 * later frees it. handOverSurvivors() moves the owning pointers, not the objects, so plain
 * pointers to survivors stay good.
 */
#include "platform/scene/scene.h"

#include <algorithm>

#include "platform/scene/behaviour.h"

namespace quorest {

Scene::Scene(std::string name, int buildIndex, std::string file)
    : name_(std::move(name)), buildIndex_(buildIndex), file_(std::move(file)) {}

// A behaviour with services drops its timers and sequences as it dies, so those services must
// outlive the scene.
Scene::~Scene() {
    // Behaviours go first: they may hold sequences that refer to objects.
    incomingBehaviours_.clear();
    behaviours_.clear();
    incoming_.clear();
    objects_.clear();
}

SceneObject& Scene::createObject(std::string name, SceneObject* parent) {
    auto obj = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& ref = *obj;
    // Set even for a queued object, so place() knows later where it belongs; the parent's
    // children_ does not list it until then.
    ref.parent_ = parent;
    if (walking_) incoming_.push_back(std::move(obj));
    else place(std::move(obj));
    return ref;
}

void Scene::place(std::unique_ptr<SceneObject> obj) {
    SceneObject& ref = *obj;
    SceneObject* parent = ref.parent_;
    // markRemoved() follows children_, so it misses a child still queued when its parent was
    // removed. Such a child is marked here and stored without a parent link, for purge() to free.
    if (parent && parent->removed_) ref.removed_ = true, pendingPurge_ = true;
    if (parent && !ref.removed_) {
        parent->children_.push_back(&ref);
        // Keep scene order depth-first: insert after the parent's last descendant.
        auto it = std::find_if(objects_.begin(), objects_.end(), [&](auto& o) { return o.get() == parent; });
        auto last = it;
        auto isDescendant = [&](SceneObject* o) {
            for (SceneObject* p = o->parent_; p; p = p->parent_)
                if (p == parent) return true;
            return false;
        };
        // With A, its child B, then C in the list, a new child of A starts at B, passes it as a
        // descendant, stops at C and goes in between.
        if (it != objects_.end()) {
            ++last;
            while (last != objects_.end() && last->get() != &ref && isDescendant(last->get())) ++last;
            objects_.insert(last, std::move(obj));
        } else {
            objects_.push_back(std::move(obj));
        }
    } else {
        if (ref.removed_) ref.parent_ = nullptr;
        objects_.push_back(std::move(obj));
    }
    ++generation_;
}

Behaviour& Scene::attach(SceneObject& obj, std::unique_ptr<Behaviour> b) {
    Behaviour& ref = *b;
    b->object_ = &obj;
    if (walking_) {
        incomingBehaviours_.push_back(std::move(b));
        return ref;
    }
    obj.behaviours_.push_back(&ref);
    behaviours_.push_back(std::move(b));
    ++generation_;
    return ref;
}

bool Scene::joinNew() {
    if (incoming_.empty() && incomingBehaviours_.empty()) return false;
    auto objects = std::move(incoming_);
    auto behaviours = std::move(incomingBehaviours_);
    incoming_.clear();
    incomingBehaviours_.clear();
    // Objects go first, in creation order, so a queued parent is in the list before its queued
    // children look for it.
    for (auto& o : objects) place(std::move(o));
    for (auto& b : behaviours) {
        b->object_->behaviours_.push_back(b.get());
        behaviours_.push_back(std::move(b));
    }
    // place() counts objects, but behaviours joining alone would otherwise leave the generation
    // unchanged.
    ++generation_;
    return true;
}

void Scene::partAdded(Part& p, bool listed) {
    if (listed) listed_[p.kind()].push_back(&p);
    if (partHook_) partHook_(p);
}

const std::vector<Part*>& Scene::listedOf(const void* kind) const {
    // Lets a kind with no parts return a reference without adding an entry to the map.
    static const std::vector<Part*> kNone;
    auto it = listed_.find(kind);
    return it == listed_.end() ? kNone : it->second;
}

void Scene::setPartHook(std::function<void(Part&)> hook) {
    partHook_ = std::move(hook);
    if (!partHook_) return;
    for (auto& o : objects_)
        for (auto& p : o->parts()) partHook_(*p);
}

// Scans the list on each call; Behaviour::find() turns the null result into a SceneDataFault.
SceneObject* Scene::find(std::string_view name) const {
    for (auto& o : objects_)
        if (o->name_ == name && o->activeInTree()) return o.get();
    return nullptr;
}

SceneObject* Scene::findAny(std::string_view name) const {
    for (auto& o : objects_)
        if (o->name_ == name && !o->removed_) return o.get();
    return nullptr;
}

std::vector<SceneObject*> Scene::findByTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (o->tag_ == tag && o->activeInTree()) out.push_back(o.get());
    return out;
}

void Scene::markRemoved(SceneObject& obj) {
    obj.removed_ = true;
    for (auto* c : obj.children_) markRemoved(*c);
}

void Scene::remove(SceneObject& obj) {
    if (obj.removed_) return;
    markRemoved(obj);
    SceneObject::activityChanged();
    // Only the top object is unlinked, so a surviving parent keeps no pointer to freed memory.
    // Links inside the subtree can stay, as it is freed together.
    if (obj.parent_) {
        auto& sib = obj.parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &obj), sib.end());
        obj.parent_ = nullptr;
    }
    pendingPurge_ = true;
    ++generation_;
}

// Takes nothing out: repeated calls give the same objects until purge(), after which the pointers
// are dead.
std::vector<SceneObject*> Scene::takeRemoved() {
    std::vector<SceneObject*> out;
    if (!pendingPurge_) return out;
    for (auto& o : objects_)
        if (o->removed_) out.push_back(o.get());
    return out;
}

void Scene::purge() {
    if (!pendingPurge_) return;
    pendingPurge_ = false;
    // Part lists and behaviours are filtered before objects_ because both tests read the owning
    // object, which must still exist.
    auto gone = [](Part* p) { return p->object().removed(); };
    for (auto& [kind, list] : listed_) list.erase(std::remove_if(list.begin(), list.end(), gone), list.end());
    behaviours_.erase(
        std::remove_if(behaviours_.begin(), behaviours_.end(), [](auto& b) { return b->object_->removed_; }),
        behaviours_.end());
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->removed_; }),
                   objects_.end());
    ++generation_;
}

void Scene::handOverSurvivors(Scene& next) {
    auto rootOf = [](SceneObject* o) {
        while (o->parent_) o = o->parent_;
        return o;
    };
    std::vector<std::unique_ptr<SceneObject>> keptObjects, rest;
    for (auto& o : objects_) {
        // The root's flag decides for its whole subtree; a flag set on a child alone has no
        // effect.
        if (!o->removed_ && rootOf(o.get())->survives_) {
            o->scene_ = &next;
            keptObjects.push_back(std::move(o));
        } else {
            rest.push_back(std::move(o));
        }
    }
    std::vector<std::unique_ptr<Behaviour>> keptBehaviours, restB;
    for (auto& b : behaviours_) {
        // The scene_ pointer switched above now marks what moves, for behaviours here and listed
        // parts below.
        if (b->object_->scene_ == &next) keptBehaviours.push_back(std::move(b));
        else restB.push_back(std::move(b));
    }
    objects_ = std::move(rest);
    behaviours_ = std::move(restB);
    for (auto& [kind, mine] : listed_) {
        std::vector<Part*> moved, kept;
        for (Part* p : mine) (&p->object().scene() == &next ? moved : kept).push_back(p);
        mine = std::move(kept);
        auto& theirs = next.listed_[kind];
        theirs.insert(theirs.begin(), moved.begin(), moved.end());
    }
    // Survivors go in front, so find() meets an active survivor before a new object of the same
    // name.
    next.objects_.insert(next.objects_.begin(), std::make_move_iterator(keptObjects.begin()),
                         std::make_move_iterator(keptObjects.end()));
    next.behaviours_.insert(next.behaviours_.begin(), std::make_move_iterator(keptBehaviours.begin()),
                            std::make_move_iterator(keptBehaviours.end()));
    ++generation_;
    ++next.generation_;
}

}  // namespace quorest
