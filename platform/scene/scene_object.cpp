#include "platform/scene/scene_object.h"

#include "platform/scene/scene.h"

namespace quorest {

// Known by its kind alone: the contact pass asks every object for its area.
struct TriggerArea;

namespace {
unsigned long long nextObjectId() {
    static unsigned long long next = 0;
    return ++next;
}
}  // namespace

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene), id_(nextObjectId()), name_(std::move(name)) {}
SceneObject::~SceneObject() = default;

void SceneObject::setActive(bool a) {
    if (a == active_) return;
    active_ = a;
    activityChanged();
}

bool SceneObject::walkActive() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->active_ || o->removed_) return false;
    return true;
}

void SceneObject::setSurvivesLoads(bool s) {
    // Only a root object can survive on its own; a child goes with its root.
    survives_ = s;
}

// With a root parent at x = 1 and scale 2, a local x of 3 gives 1 + 3 * 2 = 7.
Vec3 SceneObject::worldPosition() const {
    if (!parent_) return localPosition;
    return parent_->worldPosition() + localPosition.scaled(parent_->worldScale());
}

Vec3 SceneObject::worldScale() const {
    if (!parent_) return localScale;
    return parent_->worldScale().scaled(localScale);
}

bool SceneObject::hidden() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o->localScale.isZeroXY() || !o->drawn) return true;
    return false;
}

const SceneObject& SceneObject::spaceRoot() const {
    const SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

void SceneObject::attach(std::unique_ptr<Part> p, bool listed) {
    p->owner_ = this;
    Part& ref = *p;
    if (ref.kind() == &kPartKind<TriggerArea>) triggerArea_ = &ref;
    parts_.push_back(std::move(p));
    scene_->partAdded(ref, listed);
}

}  // namespace quorest
