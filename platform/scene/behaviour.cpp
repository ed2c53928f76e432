/*
 * Links a component to the Runtime and the Scene through two back pointers that the platform fills
 * in after construction. Timers and sequences are registered under the behaviour's own address,
 * and destruction withdraws them by that same key. A failed object lookup ends in one throwing
 * helper, so find() can return a reference rather than a pointer to test.
 */
#include "platform/scene/behaviour.h"

#include "platform/runtime/runtime.h"

namespace quorest {

// A behaviour destroyed before runtime_ was set has nothing to withdraw. Otherwise the runtime
// must still exist at this point.
Behaviour::~Behaviour() {
    if (runtime_) {
        runtime_->timers().dropOwner(this);
        runtime_->sequences().dropOwner(this);
    }
}

bool Behaviour::live() const { return object_ && object_->activeInTree(); }

// Nothing is returned after missing() because it is declared noreturn and throws.
SceneObject& Behaviour::find(std::string_view name) const {
    if (SceneObject* o = object_->scene().find(name)) return *o;
    missing(name, "object");
}

std::vector<SceneObject*> Behaviour::findByTag(std::string_view tag) const {
    return object_->scene().findByTag(tag);
}

void Behaviour::missing(std::string_view name, const char* what) const {
    const Scene& s = object_->scene();
    std::string msg = s.file() + ": component " + typeName_ + " on \"" + object_->name() + "\" needs ";
    // Wrapping in a string_view compares the text; comparing two char pointers would compare
    // addresses.
    if (std::string_view(what) == "object")
        msg += "an active object named \"" + std::string(name) + "\", which the scene lacks";
    else
        msg += "a " + std::string(what) + " of the expected kind on \"" + std::string(name) + "\", which is missing";
    throw SceneDataFault(msg);
}

// These accessors dereference runtime_ unchecked, so a component's constructor must not call them.
SettingsStore& Behaviour::store() const { return runtime_->store(); }
GameTime& Behaviour::time() const { return runtime_->time(); }
Random& Behaviour::random() const { return runtime_->random(); }
Log& Behaviour::log() const { return runtime_->log(); }
Screen& Behaviour::screen() const { return runtime_->screen(); }
SceneSwitcher& Behaviour::scenes() const { return runtime_->scenes(); }
AdService& Behaviour::ads() const { return runtime_->ads(); }
Pointers& Behaviour::pointers() const { return runtime_->pointers(); }

void Behaviour::repeat(double first, double period, std::function<void()> fn) {
    runtime_->timers().start(this, runtime_->time().now(), first, period, std::move(fn));
}

void Behaviour::start(Sequence seq) {
    // Waits count from the game time of this moment, wherever the sequence starts.
    runtime_->sequences().setNow(runtime_->time().now());
    runtime_->sequences().start(this, std::move(seq));
}

void Behaviour::removeObject(SceneObject& obj) const { runtime_->removeObject(obj); }

}  // namespace quorest
