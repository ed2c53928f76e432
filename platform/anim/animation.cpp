#include "platform/anim/animation.h"

#include <algorithm>
#include <cmath>

namespace quorest {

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

void Animator::setController(const AnimController* c) {
    if (c == controller_) return;
    const bool hadState = controller_ != nullptr && !state_.empty();
    controller_ = c;
    if (!c) { state_.clear(); return; }
    const AnimController& root = c->root();
    for (auto& p : root.params)
        if (!values_.count(p.name)) values_[p.name] = p.defaultValue;
    // Keep the state when the new controller has it (an override of the same base).
    bool known = false;
    for (auto& s : root.states) known |= s.name == state_;
    if (!hadState || !known) enter(root.states.empty() ? std::string() : root.states.front().name);
    else time_ = 0;
    applyTransitions();
}

void Animator::setInteger(const std::string& name, int v) { values_[name] = v; }
void Animator::setBool(const std::string& name, bool v) { values_[name] = v ? 1 : 0; }
int Animator::integer(const std::string& name) const {
    auto it = values_.find(name);
    return it == values_.end() ? 0 : it->second;
}
bool Animator::boolean(const std::string& name) const { return integer(name) != 0; }

void Animator::enter(const std::string& state) {
    state_ = state;
    time_ = 0;
}

void Animator::applyTransitions() {
    if (!controller_) return;
    const AnimController& root = controller_->root();
    for (auto& t : root.transitions) {
        const bool any = t.from.empty() || t.from == "*";
        if (!(any ? state_ != t.to : state_ == t.from)) continue;
        bool ok = true;
        for (auto& c : t.conditions) {
            const int v = integer(c.param);
            switch (c.op) {
                case AnimCondition::Equals: ok = v == c.value; break;
                case AnimCondition::NotEquals: ok = v != c.value; break;
                case AnimCondition::Greater: ok = v > c.value; break;
                case AnimCondition::Less: ok = v < c.value; break;
                case AnimCondition::IsTrue: ok = v != 0; break;
                case AnimCondition::IsFalse: ok = v == 0; break;
            }
            if (!ok) break;
        }
        if (ok) {
            enter(t.to);
            return;
        }
    }
}

void Animator::advance(float dt) {
    if (!controller_) return;
    applyTransitions();
    time_ += dt * speed;
}

namespace {
const AnimClip* currentClip(const AnimController* c, const std::string& state) {
    if (!c) return nullptr;
    for (auto& s : c->root().states)
        if (s.name == state) return c->clipFor(s.clip);
    return nullptr;
}

float clipTime(const AnimClip& clip, float t) {
    if (clip.length <= 0) return 0;
    if (clip.loop) return std::fmod(t, clip.length);
    return std::min(t, clip.length);
}
}  // namespace

const Sprite* Animator::frameSprite() const {
    const AnimClip* clip = currentClip(controller_, state_);
    if (!clip || clip->frames.empty()) return nullptr;
    const float t = clipTime(*clip, time_);
    auto n = static_cast<long long>(std::floor(t * clip->fps));
    const long long count = static_cast<long long>(clip->frames.size());
    if (clip->loop) n %= count;
    else n = std::min(n, count - 1);
    return clip->frames[static_cast<std::size_t>(std::max(0LL, n))];
}

AnimKey Animator::pose() const {
    const AnimClip* clip = currentClip(controller_, state_);
    if (!clip || clip->keys.empty()) return {};
    const float t = clipTime(*clip, time_);
    const auto& k = clip->keys;
    if (t <= k.front().t) return k.front();
    if (t >= k.back().t) return k.back();
    for (std::size_t i = 1; i < k.size(); ++i) {
        if (t <= k[i].t) {
            const float span = k[i].t - k[i - 1].t;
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
