/*
 * Carries component fields between C++ and the JSON of scene data. The accessors that TypeBuilder
 * makes call the read helpers, which give a path or name, and the write helpers, which check the
 * JSON first and then set the field. A writer reports failure as text, with an empty string for
 * success.
 */
#include "platform/loader/registry.h"

#include "platform/anim/animation.h"
#include "platform/audio/audio_clip.h"
#include "platform/assets/assets.h"
#include "platform/view/sprite.h"

namespace quorest {

using json = nlohmann::ordered_json;

// The array order is the one writeVec3() reads, so a value read out can be written back; the
// colour below pairs with writeColor() in the same way.
void to_json(json& j, const Vec3& v) { j = json::array({v.x, v.y, v.z}); }
void to_json(json& j, const Color& c) { j = json::array({c.r, c.g, c.b, c.a}); }

const FieldInfo* ComponentType::field(const std::string& n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

// The pointer leads into a std::map, so adding other types leaves it valid.
const ComponentType* ComponentRegistry::find(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
}

namespace detail {

// A null pointer reads as JSON null, which the matching writer turns back into a null pointer.
json readSprite(const Sprite* s) { return s ? json(s->path) : json(nullptr); }
json readClip(const AudioClip* c) { return c ? json(c->path) : json(nullptr); }
json readController(const AnimController* c) { return c ? json(c->path) : json(nullptr); }
json readObject(const SceneObject* o) { return o ? json(o->name()) : json(nullptr); }

// dst is the component's own field. A value of the wrong kind returns before the assignment and
// leaves the field as it was.
std::string writeSprite(const Sprite*& dst, const json& v, FieldContext& cx) {
    if (v.is_null()) {
        dst = nullptr;
        return "";
    }
    if (!v.is_string()) return "expected a sprite path";
    dst = cx.assets.sprite(v.get<std::string>());
    return "";
}

std::string writeClip(const AudioClip*& dst, const json& v, FieldContext& cx) {
    if (v.is_null()) {
        dst = nullptr;
        return "";
    }
    if (!v.is_string()) return "expected a sound path";
    // Both branches get the path, but a clip that the load plan leaves out comes from
    // leftOutClip() rather than clip().
    dst = cx.leaveOutClip ? cx.assets.leftOutClip(v.get<std::string>()) : cx.assets.clip(v.get<std::string>());
    return "";
}

std::string writeController(const AnimController*& dst, const json& v, FieldContext& cx) {
    if (v.is_null()) {
        dst = nullptr;
        return "";
    }
    if (!v.is_string()) return "expected a controller path";
    // A ContentError becomes the returned message, so the caller handles it like a wrong kind of
    // value, and dst keeps its old controller.
    try {
        dst = cx.assets.controller(v.get<std::string>());
    } catch (const ContentError& e) {
        return e.what();
    }
    return "";
}

std::string writeObject(SceneObject*& dst, const json& v, FieldContext& cx) {
    if (v.is_null()) {
        dst = nullptr;
        return "";
    }
    if (!v.is_string()) return "expected an object name";
    // Needs the resolver in cx to be set and the scene's objects built. An unknown name leaves the
    // field null and returns the error.
    dst = cx.object(v.get<std::string>());
    if (!dst) return "no object named \"" + v.get<std::string>() + "\" in the scene";
    return "";
}

std::string writeVec3(Vec3& dst, const json& v) {
    if (!v.is_array() || v.size() < 2 || v.size() > 3) return "expected [x, y] or [x, y, z]";
    for (auto& e : v)
        if (!e.is_number()) return "expected numbers in [x, y, z]";
    // Reached once all elements are known to be numbers, so a bad array changes nothing. A missing
    // z becomes 0: [3, 4] gives 3, 4, 0.
    dst = {v[0].get<float>(), v[1].get<float>(), v.size() > 2 ? v[2].get<float>() : 0.0f};
    return "";
}

std::string writeColor(Color& dst, const json& v) {
    if (!v.is_array() || v.size() < 3 || v.size() > 4) return "expected [r, g, b] or [r, g, b, a] with channels 0..1";
    for (auto& e : v)
        if (!e.is_number()) return "expected numbers in [r, g, b, a]";
    // A missing alpha means opaque: [1, 0.5, 0] gives 1, 0.5, 0, 1.
    dst = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() > 3 ? v[3].get<float>() : 1.0f};
    return "";
}

}  // namespace detail
}  // namespace quorest
