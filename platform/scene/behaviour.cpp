#include "platform/scene/behaviour.h"

#include "platform/scene/scene.h"
#include "platform/time/game_time.h"
#include "platform/time/timers.h"

namespace quorest {

Behaviour::~Behaviour() {
    if (services_) {
        services_->timers().dropOwner(this);
        services_->sequences().dropOwner(this);
    }
}

bool Behaviour::live() const { return object_ && object_->activeInTree(); }

// Nothing is returned after missing() because it is declared noreturn and throws.
SceneObject& Behaviour::find(std::string_view name) const {
    if (SceneObject* o = object_->scene().find(name)) return *o;
    missing(name, "object");
}

std::vector<SceneObject*> Behaviour::findByTag(std::string_view tag) const { return object_->scene().findByTag(tag); }

void Behaviour::missing(std::string_view name, const char* what) const {
    const Scene& s = object_->scene();
    std::string msg = s.file() + ": component " + typeName_ + " on \"" + object_->name() + "\" needs ";
    if (std::string_view(what) == "object")
        msg += "an active object named \"" + std::string(name) + "\", which the scene lacks";
    else msg += "a " + std::string(what) + " of the expected kind on \"" + std::string(name) + "\", which is missing";
    throw SceneDataFault(msg);
}

SettingsStore& Behaviour::store() const { return services_->store(); }
GameTime& Behaviour::time() const { return services_->time(); }
Random& Behaviour::random() const { return services_->random(); }
Log& Behaviour::log() const { return services_->log(); }
Screen& Behaviour::screen() const { return services_->screen(); }
SceneSwitcher& Behaviour::scenes() const { return services_->scenes(); }
AdService& Behaviour::ads() const { return services_->ads(); }
Pointers& Behaviour::pointers() const { return services_->pointers(); }
KeyActions& Behaviour::keyActions() const { return services_->keyActions(); }
Assets& Behaviour::assets() const { return services_->assets(); }

void Behaviour::repeat(double first, double period, std::function<void()> fn) {
    // From the moment of what runs now (a press, a step, a due call), as a sequence's waits.
    services_->timers().start(this, services_->sequences().now(), first, period, std::move(fn));
}

void Behaviour::start(Sequence seq) {
    // Waits count from the game time of what runs now: the frame loop keeps
    // the sequences' clock at the press, step or due call being handled.
    services_->sequences().start(this, std::move(seq));
}

void Behaviour::removeObject(SceneObject& obj) const { services_->removeObject(obj); }

}  // namespace quorest
