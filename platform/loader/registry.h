#pragma once
// The component registry: each game component type declares its name, its
// set-up rank, the fields a scene file may set (and --watch may read) and the
// object names it looks up, so the loader can refuse a scene that lacks one.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ads/house_ads.h"
#include "platform/scene/behaviour.h"
#include "platform/loader/load_plan.h"
#include "platform/base/math.h"

namespace quorest {

struct Sprite;
struct AudioClip;
class AnimController;
class Assets;
class PartReader;

void to_json(nlohmann::ordered_json& j, const Vec3& v);
void to_json(nlohmann::ordered_json& j, const Color& c);

// What a field write needs besides the JSON value.
struct FieldContext {
    Assets& assets;
    // Resolves an object name (object fields are bound after the scene is built).
    std::function<SceneObject*(const std::string&)> object;
    // A sound field this load leaves out: it gets a silent clip, nothing read.
    bool leaveOutClip = false;
};

enum class FieldKind { Value, Vec3, Color, Sprite, Clip, Controller, Object };

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Value;
    std::string expected;  // human words for error messages ("an integer", "a sprite path")
    std::function<nlohmann::ordered_json(const Behaviour&)> read;
    // Returns "" on success, else what was wrong.
    std::function<std::string(Behaviour&, const nlohmann::ordered_json&, FieldContext&)> write;
};

struct ComponentType {
    std::string name;
    int rank = 0;
    std::function<std::unique_ptr<Behaviour>()> make;
    std::vector<FieldInfo> fields;
    std::vector<std::string> lookups;
    // Public operations without arguments that scene data may bind to a button's clicks.
    std::map<std::string, std::function<void(Behaviour&)>> operations;

    const FieldInfo* field(const std::string& n) const;
};

namespace detail {
nlohmann::ordered_json readSprite(const Sprite* s);
nlohmann::ordered_json readClip(const AudioClip* c);
nlohmann::ordered_json readController(const AnimController* c);
nlohmann::ordered_json readObject(const SceneObject* o);
std::string writeSprite(const Sprite*& dst, const nlohmann::ordered_json& v, FieldContext& cx);
std::string writeClip(const AudioClip*& dst, const nlohmann::ordered_json& v, FieldContext& cx);
std::string writeController(const AnimController*& dst, const nlohmann::ordered_json& v, FieldContext& cx);
std::string writeObject(SceneObject*& dst, const nlohmann::ordered_json& v, FieldContext& cx);
std::string writeVec3(Vec3& dst, const nlohmann::ordered_json& v);
std::string writeColor(Color& dst, const nlohmann::ordered_json& v);
template <class F>
std::string writeValue(F& dst, const nlohmann::ordered_json& v) {
    if constexpr (std::is_same_v<F, bool>) {
        if (!v.is_boolean()) return "expected true or false";
    } else if constexpr (std::is_integral_v<F>) {
        if (!v.is_number_integer()) return "expected an integer";
    } else if constexpr (std::is_floating_point_v<F>) {
        if (!v.is_number()) return "expected a number";
    } else if constexpr (std::is_same_v<F, std::string>) {
        if (!v.is_string()) return "expected a text";
    }
    try {
        dst = v.get<F>();
    } catch (const std::exception& e) {
        return std::string("wrong kind of value: ") + e.what();
    }
    return "";
}
}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& t) : t_(t) {}

    TypeBuilder& rank(int r) {
        t_.rank = r;
        return *this;
    }
    TypeBuilder& looksUp(std::initializer_list<const char*> names) {
        for (auto* n : names) t_.lookups.emplace_back(n);
        return *this;
    }
    TypeBuilder& looksUp(const std::vector<std::string>& names) {
        t_.lookups.insert(t_.lookups.end(), names.begin(), names.end());
        return *this;
    }

    // A field of T (or of a base class of T).
    template <class F, class C>
    TypeBuilder& field(std::string name, F C::*m) {
        static_assert(std::is_base_of_v<C, T>, "the field must belong to the component or a base of it");
        return fieldAt<F>(
            std::move(name), [m](auto& t) -> auto& { return t.*m; });
    }
    // A field of a record the component holds: `record` is a member of T (or
    // of a base of T), `m` a member of the record.
    template <class R, class F, class C>
    TypeBuilder& field(std::string name, R C::*record, F R::*m) {
        static_assert(std::is_base_of_v<C, T>, "the record must belong to the component or a base of it");
        return fieldAt<F>(
            std::move(name), [ record, m ](auto& t) -> auto& { return (t.*record).*m; });
    }

    // A public operation that a button in the scene data may call on click.
    template <class C>
    TypeBuilder& operation(std::string name, void (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>, "the operation must belong to the component or a base of it");
        t_.operations[std::move(name)] = [fn](Behaviour& b) { (static_cast<T&>(b).*fn)(); };
        return *this;
    }

    // A field that is only read (for --watch), computed from the component.
    TypeBuilder& readOnly(std::string name, std::function<nlohmann::ordered_json(const T&)> fn) {
        FieldInfo f;
        f.name = std::move(name);
        f.read = [fn](const Behaviour& b) { return fn(static_cast<const T&>(b)); };
        t_.fields.push_back(std::move(f));
        return *this;
    }

private:
    // Reads and writes a field through `at`, which gives the field of a component.
    template <class F, class At>
    TypeBuilder& fieldAt(std::string name, At at) {
        FieldInfo f;
        f.name = std::move(name);
        if constexpr (std::is_same_v<F, const Sprite*>) {
            f.kind = FieldKind::Sprite;
            f.expected = "a sprite path";
            f.read = [at](const Behaviour& b) { return detail::readSprite(at(static_cast<const T&>(b))); };
            f.write = [at](Behaviour& b, const nlohmann::ordered_json& v, FieldContext& cx) {
                return detail::writeSprite(at(static_cast<T&>(b)), v, cx);
            };
        } else if constexpr (std::is_same_v<F, const AudioClip*>) {
            f.kind = FieldKind::Clip;
            f.expected = "a sound path";
            f.read = [at](const Behaviour& b) { return detail::readClip(at(static_cast<const T&>(b))); };
            f.write = [at](Behaviour& b, const nlohmann::ordered_json& v, FieldContext& cx) {
                return detail::writeClip(at(static_cast<T&>(b)), v, cx);
            };
        } else if constexpr (std::is_same_v<F, const AnimController*>) {
            f.kind = FieldKind::Controller;
            f.expected = "a controller path";
            f.read = [at](const Behaviour& b) { return detail::readController(at(static_cast<const T&>(b))); };
            f.write = [at](Behaviour& b, const nlohmann::ordered_json& v, FieldContext& cx) {
                return detail::writeController(at(static_cast<T&>(b)), v, cx);
            };
        } else if constexpr (std::is_same_v<F, SceneObject*>) {
            f.kind = FieldKind::Object;
            f.expected = "an object name";
            f.read = [at](const Behaviour& b) { return detail::readObject(at(static_cast<const T&>(b))); };
            f.write = [at](Behaviour& b, const nlohmann::ordered_json& v, FieldContext& cx) {
                return detail::writeObject(at(static_cast<T&>(b)), v, cx);
            };
        } else if constexpr (std::is_same_v<F, Vec3>) {
            f.kind = FieldKind::Vec3;
            f.expected = "[x, y, z]";
            f.read = [at](const Behaviour& b) {
                nlohmann::ordered_json j;
                to_json(j, at(static_cast<const T&>(b)));
                return j;
            };
            f.write = [at](Behaviour& b, const nlohmann::ordered_json& v, FieldContext&) {
                return detail::writeVec3(at(static_cast<T&>(b)), v);
            };
        } else if constexpr (std::is_same_v<F, Color>) {
            f.kind = FieldKind::Color;
            f.expected = "[r, g, b, a]";
            f.read = [at](const Behaviour& b) {
                nlohmann::ordered_json j;
                to_json(j, at(static_cast<const T&>(b)));
                return j;
            };
            f.write = [at](Behaviour& b, const nlohmann::ordered_json& v, FieldContext&) {
                return detail::writeColor(at(static_cast<T&>(b)), v);
            };
        } else {
            f.kind = FieldKind::Value;
            f.expected = "a value";
            f.read = [at](const Behaviour& b) { return nlohmann::ordered_json(at(static_cast<const T&>(b))); };
            f.write = [at](Behaviour& b, const nlohmann::ordered_json& v, FieldContext&) {
                return detail::writeValue(at(static_cast<T&>(b)), v);
            };
        }
        t_.fields.push_back(std::move(f));
        return *this;
    }

    ComponentType& t_;
};

// Builds a part kind the game adds to the scene format from its JSON value
// (read through the loader's checks, scene_loader.h) on an object.
using PartBuilder = std::function<void(PartReader& reader, SceneObject& obj)>;

// What a game registers with the platform: its component types, the part
// kinds it adds to the scene format, what each scene load leaves out, and the
// house ads the local ad service offers.
class ComponentRegistry {
public:
    template <class T>
    TypeBuilder<T> add(const std::string& name) {
        auto& t = types_[name];
        t = ComponentType{};
        t.name = name;
        t.make = [] { return std::make_unique<T>(); };
        return TypeBuilder<T>(t);
    }
    const ComponentType* find(const std::string& name) const;
    const std::map<std::string, ComponentType>& types() const { return types_; }

    // What each scene load leaves out (the game's choice; nothing without one).
    void setLoadPlanner(LoadPlanner planner) { planner_ = std::move(planner); }
    const LoadPlanner& loadPlanner() const { return planner_; }

    // A part kind of the game's own; the platform's own kinds take their names first.
    void addPartKind(std::string name, PartBuilder build) {
        partKinds_.emplace_back(std::move(name), std::move(build));
    }
    const PartBuilder* partKind(const std::string& name) const {
        for (auto& [n, b] : partKinds_)
            if (n == name) return &b;
        return nullptr;
    }
    const std::vector<std::pair<std::string, PartBuilder>>& partKinds() const { return partKinds_; }

    void setHouseAds(HouseAds ads) { houseAds_ = std::move(ads); }
    const HouseAds& houseAds() const { return houseAds_; }

private:
    std::map<std::string, ComponentType> types_;
    LoadPlanner planner_;
    std::vector<std::pair<std::string, PartBuilder>> partKinds_;
    HouseAds houseAds_;
};

}  // namespace quorest
