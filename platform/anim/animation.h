#pragma once
// Animation controllers (content/anim/*.json): integer and boolean parameters,
// states with a clip each, transitions on parameter conditions. A clip has
// sprite frames and/or keyframed offset, scale and alpha, looping or not.
// An override controller replaces clips by name and keeps states and parameters.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/math.h"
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
    float length = 1;      // seconds
    bool loop = true;
    float fps = 8;         // sprite frames per second
    std::vector<const Sprite*> frames;
    std::vector<AnimKey> keys;  // sorted by t; empty: neutral
};

struct AnimCondition {
    std::string param;
    enum Op { Equals, NotEquals, Greater, Less, IsTrue, IsFalse } op = Equals;
    int value = 0;
};

struct AnimTransition {
    std::string from;  // "" or "*": from any state
    std::string to;
    std::vector<AnimCondition> conditions;  // all must hold
};

struct AnimState {
    std::string name;
    std::string clip;
};

struct AnimParam {
    std::string name;
    bool isBool = false;
    int defaultValue = 0;
};

class AnimController {
public:
    std::string path;
    std::vector<AnimParam> params;
    std::vector<AnimState> states;       // first is the entry state
    std::vector<AnimTransition> transitions;
    std::map<std::string, AnimClip> clips;
    // Override controller: the base it dresses and the clips it replaces.
    const AnimController* base = nullptr;
    std::map<std::string, std::string> overrides;  // base clip name -> own clip name

    // The controller whose states and parameters apply.
    const AnimController& root() const { return base ? base->root() : *this; }
    // The clip a state plays, after overrides.
    const AnimClip* clipFor(const std::string& clipName) const;
};

// The animator part: a controller with its parameter values and current state.
struct Animator : Part {
    const AnimController* controller() const { return controller_; }
    // Assigning the controller already in place changes nothing (no restart).
    void setController(const AnimController* c);

    float speed = 1;

    void setInteger(const std::string& name, int v);
    void setBool(const std::string& name, bool v);
    int integer(const std::string& name) const;
    bool boolean(const std::string& name) const;

    // Advances by dt seconds (already scaled) times speed; applies transitions.
    void advance(float dt);

    const std::string& state() const { return state_; }
    float stateTime() const { return time_; }
    // The current pose: sprite frame (or null) and key values.
    const Sprite* frameSprite() const;
    AnimKey pose() const;

private:
    void enter(const std::string& state);
    void applyTransitions();
    const AnimController* controller_ = nullptr;
    std::map<std::string, int> values_;
    std::string state_;
    float time_ = 0;
};

}  // namespace quorest
