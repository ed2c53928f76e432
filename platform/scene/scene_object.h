#pragma once
// A named object of a scene: transform (position and scale, no rotation),
// parent and children, its parts and behaviours.
//
// Hidden means scale (0,0,0): the object stays active and keeps running, but it
// can neither be hit by a pointer nor touch a trigger area. An object not
// drawn (drawn false) is left out of the picture and out of the pointers'
// reach too, but keeps its size: its trigger contacts go on as they were.
#include <atomic>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/part.h"

namespace quorest {

class Behaviour;
class Scene;

class SceneObject {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    // Creation number: increases with every object made, gives a stable order.
    unsigned long long id() const { return id_; }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }

    // Active flag of this object alone; activeInTree() also looks at the parents.
    // The answer of activeInTree() is kept until any object's activity changes
    // (an active flag set to another value, a removal), so the frame's many
    // asks do not walk the parents each time.
    bool active() const { return active_; }
    void setActive(bool a);
    bool activeInTree() const {
        const unsigned long long e = activityEpoch();
        if (activeSeen_ != e) {
            activeInTree_ = walkActive();
            activeSeen_ = e;
        }
        return activeInTree_;
    }
    // Counts changes of activity anywhere (every scene of the process).
    static unsigned long long activityEpoch() { return activityEpoch_.load(std::memory_order_relaxed); }
    static void activityChanged() { activityEpoch_.fetch_add(1, std::memory_order_relaxed); }

    // Removed objects get no callbacks and are gone from lookups at once.
    bool removed() const { return removed_; }

    bool survivesLoads() const { return survives_; }
    void setSurvivesLoads(bool s);

    // Local transform, in the parent's units.
    Vec3 localPosition;
    Vec3 localScale{1, 1, 1};
    // Rectangle size for UI parts (images, labels, sliders), in local units before scale.
    Vec2 size{100, 100};
    // Inside a canvas: the point of the visible canvas this object (with its
    // children) is placed from, -1..1 from the centre to the edges ((1, 1): the
    // top-right corner). Its position is then an offset from that point, so a
    // corner button stays in its corner on every screen shape. Only drawing
    // and pointers follow it; the game's positions stay as they are.
    Vec2 anchor{0, 0};
    // Drawing only: this object (with its children) is drawn this far from
    // its place, in its parent's units; its contacts keep the place. A
    // player's visual offset moves the notes' picture so.
    Vec3 drawOffset{0, 0, 0};

    Vec3 worldPosition() const;
    Vec3 worldScale() const;
    // Drawing only: false leaves this object and its children out of the
    // picture and of the pointers' reach, with their sizes and contacts kept.
    bool drawn = true;

    // Hidden by a zero x or y scale, or not drawn, anywhere up the tree.
    bool hidden() const;

    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    // Root of this object's space: the top-most ancestor (a canvas root or a world object).
    const SceneObject& spaceRoot() const;

    Scene& scene() const { return *scene_; }

    // A rider is fixed against its parent once its scene is set up: its local
    // position, scale and trigger area do not change (a chart's notes ride their
    // carrier). The contact pass keeps riders' boxes in the parent's units and
    // reads them again only when the scene's objects change (see Contacts).
    bool rides() const { return rides_; }
    void setRides(bool r) { rides_ = r; }

    // Keys and pads may focus the object when it takes presses (scene data
    // "focus": false keeps full-screen tap areas and the battle's own
    // buttons, which have keys of their own, out of the focus ring).
    bool focusable() const { return focusable_; }
    void setFocusable(bool f) { focusable_ = f; }

    // Parts: one of each kind per object.
    template <class P>
    P* part() const {
        for (auto& p : parts_)
            if (p->kind_ == &kPartKind<P>) return static_cast<P*>(p.get());
        return nullptr;
    }
    template <class P, class... Args>
    P& addPart(Args&&... args) {
        auto p = std::make_unique<P>(std::forward<Args>(args)...);
        p->kind_ = &kPartKind<P>;
        P& ref = *p;
        attach(std::move(p), kListedPart<P>);
        return ref;
    }
    const std::vector<std::unique_ptr<Part>>& parts() const { return parts_; }
    // The object's trigger area, if any (kept at hand for the contact pass).
    Part* triggerAreaPart() const { return triggerArea_; }

    // Behaviours attached to this object, in scene-file order.
    template <class B>
    B* behaviour() const {
        for (auto* b : behaviours_)
            if (auto* q = dynamic_cast<B*>(b)) return q;
        return nullptr;
    }
    const std::vector<Behaviour*>& behaviours() const { return behaviours_; }

private:
    friend class Scene;
    void attach(std::unique_ptr<Part> p, bool listed);

    Scene* scene_;
    unsigned long long id_;
    std::string name_;
    std::string tag_;
    bool active_ = true;
    bool removed_ = false;
    bool survives_ = false;
    bool rides_ = false;
    bool focusable_ = true;
    mutable bool activeInTree_ = false;
    mutable unsigned long long activeSeen_ = 0;
    static inline std::atomic<unsigned long long> activityEpoch_{1};  // activity epoch of activeInTree_ (0: never)
    bool walkActive() const;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Part>> parts_;
    Part* triggerArea_ = nullptr;
    std::vector<Behaviour*> behaviours_;  // owned by the scene
};

}  // namespace quorest
