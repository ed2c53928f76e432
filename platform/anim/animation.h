#pragma once
// Animation controllers (content/anim/*.json): integer and boolean parameters,
// states with a clip each, transitions on parameter conditions. A clip has
// sprite frames and/or keyframed offset, scale and alpha, looping or not.
// An override controller replaces clips by name and keeps states and parameters.
// Names are resolved once: parameters get process-wide ids, states indices,
// so an animator's per-frame work compares no strings.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/part.h"

namespace quorest {

struct Sprite;

struct AnimKey {
    float t = 0;           // seconds from the clip's start
    Vec3 offset{0, 0, 0};  // added to the drawn position, local units
    Vec3 scale{1, 1, 1};   // multiplies the drawn size
    float alpha = 1;       // multiplies the drawn alpha
};

struct AnimClip {
    std::string name;
    float length = 1;  // seconds
    bool loop = true;
    float fps = 8;  // sprite frames per second
    std::vector<const Sprite*> frames;
    std::vector<AnimKey> keys;  // sorted by t; empty: neutral
};

// A parameter's id: one name has the same id in every controller and animator
// of the process, so a component looks it up once and then sets values by it.
struct AnimParamId {
    int index = -1;
    bool valid() const { return index >= 0; }
};
// The id of `name`, given one the first time it is asked for.
AnimParamId animParamId(std::string_view name);
// The id of `name` if it has one; an invalid id otherwise.
AnimParamId findAnimParamId(std::string_view name);

struct AnimCondition {
    std::string param;
    enum Op { Equals, NotEquals, Greater, Less, IsTrue, IsFalse } op = Equals;
    int value = 0;
    AnimParamId id;  // set by link()
};

struct AnimTransition {
    std::string from;  // "" or "*": from any state
    std::string to;
    std::vector<AnimCondition> conditions;  // all must hold
    int fromState = -1;                     // set by link(): index in states, -1 for any
    int toState = -1;
};

struct AnimState {
    std::string name;
    std::string clip;
};

struct AnimParam {
    std::string name;
    bool isBool = false;
    int defaultValue = 0;
    AnimParamId id;  // set by link()
};

class AnimController {
public:
    std::string path;
    std::vector<AnimParam> params;
    std::vector<AnimState> states;  // first is the entry state
    std::vector<AnimTransition> transitions;
    std::map<std::string, AnimClip> clips;
    // Override controller: the base it dresses and the clips it replaces.
    const AnimController* base = nullptr;
    std::map<std::string, std::string> overrides;  // base clip name -> own clip name

    // The controller whose states and parameters apply.
    const AnimController& root() const { return base ? base->root() : *this; }
    // The clip a state plays, after overrides.
    const AnimClip* clipFor(const std::string& clipName) const;

    // Resolves names once the controller is filled in (a base before the
    // controllers that dress it): parameter ids, transitions' state indices,
    // each state's clip. Throws std::invalid_argument naming a transition to
    // or from a state that does not exist, or a state whose clip is missing.
    void link();
    bool linked() const { return linked_; }
    // The clip of root().states[i], after overrides (linked controllers only).
    const AnimClip* stateClip(int i) const {
        return i >= 0 && static_cast<std::size_t>(i) < stateClips_.size() ? stateClips_[static_cast<std::size_t>(i)]
                                                                          : nullptr;
    }
    // One more than the largest parameter id the root's parameters and conditions use.
    int paramSpan() const { return root().paramSpan_; }

private:
    std::vector<const AnimClip*> stateClips_;
    int paramSpan_ = 0;
    bool linked_ = false;
};

// The animator part: a controller with its parameter values and current state.
// Values live in a flat array indexed by parameter id; a value set before the
// controller that uses it arrives is kept.
struct Animator : Part {
    const AnimController* controller() const { return controller_; }
    // Assigning the controller already in place changes nothing (no restart).
    // The controller must be linked (std::logic_error otherwise).
    void setController(const AnimController* c);

    float speed = 1;

    void setInteger(AnimParamId id, int v);
    void setBool(AnimParamId id, bool v) { setInteger(id, v ? 1 : 0); }
    int integer(AnimParamId id) const {
        return id.index >= 0 && static_cast<std::size_t>(id.index) < values_.size()
                   ? values_[static_cast<std::size_t>(id.index)]
                   : 0;
    }
    bool boolean(AnimParamId id) const { return integer(id) != 0; }
    // By name, for tools and tests; the game's components use ids.
    void setInteger(std::string_view name, int v) { setInteger(animParamId(name), v); }
    void setBool(std::string_view name, bool v) { setBool(animParamId(name), v); }
    int integer(std::string_view name) const { return integer(findAnimParamId(name)); }
    bool boolean(std::string_view name) const { return boolean(findAnimParamId(name)); }

    // Advances by dt seconds (already scaled) times speed; applies transitions.
    void advance(float dt);

    // The current state's name ("" without a controller).
    const std::string& state() const;
    float stateTime() const { return time_; }
    // The current pose: sprite frame (or null) and key values.
    const Sprite* frameSprite() const;
    AnimKey pose() const;

private:
    void enter(int state);
    void applyTransitions();
    const AnimController* controller_ = nullptr;
    std::vector<int> values_;           // by parameter id
    std::vector<unsigned char> given_;  // by parameter id: set, or defaulted by a controller
    int state_ = -1;                    // index in the root's states
    const AnimClip* clip_ = nullptr;    // the current state's clip
    float time_ = 0;
};
template <>
inline constexpr bool kListedPart<Animator> = true;

}  // namespace quorest
