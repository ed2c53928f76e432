#pragma once
// A scene: the objects built from one scene file, in scene order, and the
// behaviours attached to them. The scene owns everything in it; game code keeps
// plain pointers for the life of the scene.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/scene_object.h"

namespace quorest {

class Behaviour;
class Part;

// Thrown when the scene data lacks what a component needs at run time.
struct SceneDataFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Scene {
public:
    Scene(std::string name, int buildIndex, std::string file);
    ~Scene();

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    const std::string& file() const { return file_; }

    // Creates an object at the end of scene order (or under a parent).
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // Takes ownership of a behaviour and attaches it to its object.
    Behaviour& attach(SceneObject& obj, std::unique_ptr<Behaviour> b);

    // While the frame loop walks the scene, objects and behaviours made by a
    // callback wait in a queue (they exist, but are not yet in scene order,
    // lookups or their parent's children) and join at the next joinNew(), so no
    // walk over the scene's lists sees them change under it.
    void setWalking(bool walking) { walking_ = walking; }
    bool walking() const { return walking_; }
    // Puts the queued objects and behaviours in their places; false when none waited.
    bool joinNew();

    // First active (in tree), not removed object of that name, in scene order.
    SceneObject* find(std::string_view name) const;
    // First not-removed object of that name, active or not (used by validation).
    SceneObject* findAny(std::string_view name) const;
    // All active objects of that tag.
    std::vector<SceneObject*> findByTag(std::string_view tag) const;

    // Removes an object and its children: no further callbacks, gone from
    // lookups at once; memory is freed by purge() at the end of the frame.
    void remove(SceneObject& obj);
    // Objects removed since the last purge (for the passes that must forget them).
    std::vector<SceneObject*> takeRemoved();
    void purge();

    // The parts that every frame visits, kept in lists as they are added (in
    // scene-building order), so the frame loop need not scan every object.
    // Those are the kinds marked kListedPart (part.h).
    template <class P>
    const std::vector<Part*>& listed() const {
        static_assert(kListedPart<P>, "only the kinds marked kListedPart are kept in lists");
        return listedOf(&kPartKind<P>);
    }

    // Called with every part of the scene's objects, those there now and those
    // added later (the runtime hands audio sources to its mixer so).
    void setPartHook(std::function<void(Part&)> hook);
    void partAdded(Part& p, bool listed);

    // Scene order: objects and behaviours as the scene file lists them.
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

    // Moves the objects that survive loads (with their subtrees and behaviours)
    // out of this scene and into another one, ahead of that scene's own objects.
    void handOverSurvivors(Scene& next);

    // Incremented whenever objects or behaviours are added or removed, so
    // iteration can notice structural changes.
    unsigned generation() const { return generation_; }
    // Riders (SceneObject::rides) may have been moved against their parents:
    // set-ups run, or code that moves a rider says so. The contact pass then
    // reads their boxes again.
    void ridersMoved() { ++riderEpoch_; }
    unsigned riderEpoch() const { return riderEpoch_; }

private:
    const std::vector<Part*>& listedOf(const void* kind) const;
    void markRemoved(SceneObject& obj);
    void place(std::unique_ptr<SceneObject> obj);

    std::string name_;
    int buildIndex_;
    std::string file_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    bool pendingPurge_ = false;
    std::function<void(Part&)> partHook_;
    std::map<const void*, std::vector<Part*>> listed_;  // by part kind
    unsigned generation_ = 0;
    bool walking_ = false;
    std::vector<std::unique_ptr<SceneObject>> incoming_;
    std::vector<std::unique_ptr<Behaviour>> incomingBehaviours_;
    unsigned riderEpoch_ = 0;
};

}  // namespace quorest
