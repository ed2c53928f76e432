#pragma once
// The base of every game component. The platform calls, in this order:
// created() right after its scene is built and the scene file's field values
// are applied (scene order); setUp() once before the first fixed step after
// creation (by the type's set-up rank, then scene order); then fixedStep(),
// frame(), contact and pointer callbacks while its object is active.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/pointer_event.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/services.h"
#include "platform/time/sequence.h"
#include "platform/time/time_owner.h"

namespace quorest {

class Behaviour : public TimeOwner {
public:
    virtual ~Behaviour();

    virtual void created() {}
    virtual void setUp() {}
    virtual void fixedStep() {}
    virtual void frame() {}
    virtual void contactEnter(SceneObject& other) {}
    virtual void contactStay(SceneObject& other) {}
    virtual void contactExit(SceneObject& other) {}
    virtual void pointerEnter(const PointerEvent& e) {}
    virtual void pointerLeave(const PointerEvent& e) {}
    virtual void pointerDown(const PointerEvent& e) {}
    virtual void pointerUp(const PointerEvent& e) {}
    virtual void pointerClick(const PointerEvent& e) {}
    // The game's view changed size (the window was resized or switched to
    // full screen, a banner came or went): fit to it again. Called at the
    // start of a frame, before its input, on behaviours already set up.
    virtual void screenChanged() {}
    // The game went to the background: minimised, hidden or out of focus.
    virtual void focusLost() {}

    SceneObject& object() const { return *object_; }
    Services& services() const { return *services_; }
    const std::string& typeName() const { return typeName_; }
    bool isSetUp() const { return setUpDone_; }
    // Called while its object is active in the tree and not removed.
    bool live() const override;

    // Lookups by name, meant for set-up. A missing object is a fault of the
    // scene data: the run stops with a message naming the scene, this component
    // and the name.
    SceneObject& find(std::string_view name) const;
    template <class T>
    T& findComponent(std::string_view objectName) const {
        SceneObject& o = find(objectName);
        if (T* t = o.behaviour<T>()) return *t;
        missing(objectName, "component");
    }
    template <class P>
    P& findPart(std::string_view objectName) const {
        SceneObject& o = find(objectName);
        if (P* p = o.part<P>()) return *p;
        missing(objectName, "part");
    }
    // A part on this component's own object.
    template <class P>
    P& ownPart() const {
        if (P* p = object_->part<P>()) return *p;
        missing(object_->name(), "part");
    }
    std::vector<SceneObject*> findByTag(std::string_view tag) const;

    // Services of the runtime.
    SettingsStore& store() const;
    GameTime& time() const;
    Random& random() const;
    Log& log() const;
    Screen& screen() const;
    SceneSwitcher& scenes() const;
    AdService& ads() const;
    Pointers& pointers() const;
    KeyActions& keyActions() const;
    Assets& assets() const;

    // A repeating timer in scaled game time, owned by this behaviour.
    void repeat(double first, double period, std::function<void()> fn);
    // Starts a timed sequence owned by this behaviour; it runs now up to its first wait.
    void start(Sequence seq);
    // Removes an object from the scene (no more callbacks; freed at frame end).
    void removeObject(SceneObject& obj) const;

private:
    friend class Runtime;
    friend class SceneLoader;
    friend class Scene;
    [[noreturn]] void missing(std::string_view name, const char* what) const;

    SceneObject* object_ = nullptr;
    Services* services_ = nullptr;
    std::string typeName_;
    int rank_ = 0;
    bool setUpDone_ = false;
};

}  // namespace quorest
