/*
 * Turns controller data into a playing state and samples its clip. Linking resolves names once, to
 * parameter ids, state indices and clip pointers, so the per-frame code compares only integers; a
 * controller must therefore be linked, after its base, before an Animator takes it. An Animator
 * keeps its own parameter values, state and time: advance first moves the state, then the time,
 * and frameSprite and pose read the clip at that time without changing anything. Parameter ids are
 * shared by the whole process, while values belong to each Animator.
 */
#include "platform/anim/animation.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace quorest {

// An override swaps a clip by name and keeps the base's states. If the replacement is not among
// this controller's own clips, the lookup falls back to the base under the original name.
const AnimClip* AnimController::clipFor(const std::string& clipName) const {
    if (base) {
        auto o = overrides.find(clipName);
        if (o != overrides.end()) {
            auto c = clips.find(o->second);
            if (c != clips.end()) return &c->second;
        }
        return base->clipFor(clipName);
    }
    auto c = clips.find(clipName);
    return c != clips.end() ? &c->second : nullptr;
}

namespace {

// Parameter names and their ids, for the whole process. Names are added while
// scenes load and components set up; frames only use the ids.
struct ParamNames {
    std::mutex mutex;
    std::unordered_map<std::string, int> ids;
};

// A function-local static is built on first use, so the table is ready whatever the order of
// static initialisation.
ParamNames& paramNames() {
    static ParamNames names;
    return names;
}

}  // namespace

AnimParamId animParamId(std::string_view name) {
    ParamNames& n = paramNames();
    const std::lock_guard<std::mutex> hold(n.mutex);
    // The size is read before the insertion, so ids run 0, 1, 2 in order of first use; a known
    // name keeps its id.
    auto [it, fresh] = n.ids.try_emplace(std::string(name), static_cast<int>(n.ids.size()));
    return {it->second};
}

// Looks a name up without adding it; an unknown name gives a default id and leaves the table as it
// was.
AnimParamId findAnimParamId(std::string_view name) {
    ParamNames& n = paramNames();
    const std::lock_guard<std::mutex> hold(n.mutex);
    auto it = n.ids.find(std::string(name));
    return it == n.ids.end() ? AnimParamId{} : AnimParamId{it->second};
}

void AnimController::link() {
    const AnimController& r = root();
    // The base goes first because an override takes its states from the root and resolves only
    // clips itself.
    if (base && !r.linked_) throw std::invalid_argument("its base controller \"" + r.path + "\" is not linked");
    auto stateIndex = [&r](const std::string& name) {
        for (std::size_t i = 0; i < r.states.size(); ++i)
            if (r.states[i].name == name) return static_cast<int>(i);
        return -1;
    };
    if (!base) {
        paramSpan_ = 0;
        // The span is the highest id used plus one, not a count: ids 4 and 9 give 10. Condition
        // parameters count too, even when undeclared.
        auto span = [this](AnimParamId id) { paramSpan_ = std::max(paramSpan_, id.index + 1); };
        for (auto& p : params) span(p.id = animParamId(p.name));
        for (auto& t : transitions) {
            // -1 means "from any state", but stateIndex also returns it for an unknown name, so
            // the check below tells the two apart.
            t.fromState = t.from.empty() || t.from == "*" ? -1 : stateIndex(t.from);
            t.toState = stateIndex(t.to);
            if (t.fromState < 0 && !(t.from.empty() || t.from == "*"))
                throw std::invalid_argument("a transition leaves state \"" + t.from + "\", which is not defined");
            if (t.toState < 0)
                throw std::invalid_argument("a transition enters state \"" + t.to + "\", which is not defined");
            for (auto& c : t.conditions) span(c.id = animParamId(c.param));
        }
    }
    // Filled in the order of the root's states, so a state index also finds its clip. The pointers
    // lead into the clip maps of this controller or its bases, which must keep those entries.
    stateClips_.clear();
    for (auto& s : r.states) {
        const AnimClip* clip = clipFor(s.clip);
        if (!clip)
            throw std::invalid_argument("state \"" + s.name + "\" plays clip \"" + s.clip + "\", which is not defined");
        stateClips_.push_back(clip);
    }
    linked_ = true;
}

// Setting the same controller again changes nothing; null clears the state and clip but keeps the
// parameter values for the next controller.
void Animator::setController(const AnimController* c) {
    if (c == controller_) return;
    if (c && !c->linked()) throw std::logic_error("animation controller \"" + c->path + "\" used before it was linked");
    // Keep the state when the new controller has it (an override of the same base).
    const std::string previous = controller_ ? state() : std::string();
    controller_ = c;
    if (!c) {
        state_ = -1;
        clip_ = nullptr;
        return;
    }
    const AnimController& root = c->root();
    const auto span = static_cast<std::size_t>(c->paramSpan());
    // Grows only, so values set before any controller arrived, or under an earlier one, survive.
    if (values_.size() < span) {
        values_.resize(span, 0);
        given_.resize(span, 0);
    }
    for (auto& p : root.params) {
        const auto i = static_cast<std::size_t>(p.id.index);
        // A default fills only a slot that has no value yet; whatever was given earlier wins.
        if (!given_[i]) {
            values_[i] = p.defaultValue;
            given_[i] = 1;
        }
    }
    int known = -1;
    for (std::size_t i = 0; i < root.states.size(); ++i)
        if (!previous.empty() && root.states[i].name == previous) known = static_cast<int>(i);
    if (known < 0) enter(root.states.empty() ? -1 : 0);
    else {
        state_ = known;
        clip_ = c->stateClip(known);
        // A kept state still starts its clip from the beginning.
        time_ = 0;
    }
    // Values already given can move the state at once, before the first advance.
    applyTransitions();
}

// Works without a controller, growing the arrays to fit the id. The new value takes effect at the
// next check of transitions, not here.
void Animator::setInteger(AnimParamId id, int v) {
    if (!id.valid()) return;
    const auto i = static_cast<std::size_t>(id.index);
    if (i >= values_.size()) {
        values_.resize(i + 1, 0);
        given_.resize(i + 1, 0);
    }
    values_[i] = v;
    given_[i] = 1;
}

const std::string& Animator::state() const {
    static const std::string none;
    return controller_ && state_ >= 0 ? controller_->root().states[static_cast<std::size_t>(state_)].name : none;
}

void Animator::enter(int state) {
    state_ = state;
    clip_ = controller_ ? controller_->stateClip(state) : nullptr;
    time_ = 0;
}

// Takes at most one transition per call, the first in list order whose conditions all hold; one
// without conditions holds whenever its source state matches.
void Animator::applyTransitions() {
    if (!controller_) return;
    const AnimController& root = controller_->root();
    for (auto& t : root.transitions) {
        // A transition from any state is skipped while its target is active; otherwise it would
        // restart the clip on every call.
        if (!(t.fromState < 0 ? state_ != t.toState : state_ == t.fromState)) continue;
        bool ok = true;
        for (auto& c : t.conditions) {
            const int v = integer(c.id);
            switch (c.op) {
                case AnimCondition::Equals:
                    ok = v == c.value;
                    break;
                case AnimCondition::NotEquals:
                    ok = v != c.value;
                    break;
                case AnimCondition::Greater:
                    ok = v > c.value;
                    break;
                case AnimCondition::Less:
                    ok = v < c.value;
                    break;
                case AnimCondition::IsTrue:
                    ok = v != 0;
                    break;
                case AnimCondition::IsFalse:
                    ok = v == 0;
                    break;
            }
            if (!ok) break;
        }
        if (ok) {
            enter(t.toState);
            return;
        }
    }
}

void Animator::advance(float dt) {
    if (!controller_) return;
    // Transitions come before the time step, so a state entered now already has this frame's dt on
    // its clock.
    applyTransitions();
    time_ += dt * speed;
}

namespace {
// Maps running time into the clip: at length 2, time 5 gives 1 when looping and 2 when not.
float clipTime(const AnimClip& clip, float t) {
    if (clip.length <= 0) return 0;
    if (clip.loop) return std::fmod(t, clip.length);
    return std::min(t, clip.length);
}
}  // namespace

const Sprite* Animator::frameSprite() const {
    const AnimClip* clip = clip_;
    if (!clip || clip->frames.empty()) return nullptr;
    const float t = clipTime(*clip, time_);
    auto n = static_cast<long long>(std::floor(t * clip->fps));
    const long long count = static_cast<long long>(clip->frames.size());
    // The frames may be fewer than length times fps. With 4 frames at 8 fps, time 0.75 gives 6,
    // which loops to frame 2 or holds at frame 3.
    if (clip->loop) n %= count;
    else n = std::min(n, count - 1);
    return clip->frames[static_cast<std::size_t>(std::max(0LL, n))];
}

// Expects keys in ascending time. Outside their range the nearest end key holds; between two keys,
// offset, scale and alpha are blended linearly.
AnimKey Animator::pose() const {
    const AnimClip* clip = clip_;
    if (!clip || clip->keys.empty()) return {};
    const float t = clipTime(*clip, time_);
    const auto& k = clip->keys;
    if (t <= k.front().t) return k.front();
    if (t >= k.back().t) return k.back();
    for (std::size_t i = 1; i < k.size(); ++i) {
        if (t <= k[i].t) {
            const float span = k[i].t - k[i - 1].t;
            // With keys at 1 and 3, time 1.5 gives u = 0.25; the test keeps keys at equal times
            // from dividing by zero.
            const float u = span > 0 ? (t - k[i - 1].t) / span : 1;
            AnimKey out;
            out.t = t;
            out.offset = lerp(k[i - 1].offset, k[i].offset, u);
            out.scale = lerp(k[i - 1].scale, k[i].scale, u);
            out.alpha = lerp(k[i - 1].alpha, k[i].alpha, u);
            return out;
        }
    }
    return k.back();
}

}  // namespace quorest
