#pragma once
// Builds a scene from its JSON file (format in docs/scene-format.md) and
// validates it: bad JSON, unknown components or fields, values of the wrong
// kind, missing assets and names a component looks up that the scene lacks are
// reported naming the file, the place in it and what is wrong.
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/loader/load_plan.h"
#include "platform/base/math.h"
#include "platform/scene/scene.h"

namespace quorest {

class ComponentRegistry;
struct ComponentType;
class Behaviour;
class Services;
struct Sprite;
struct SceneLoadContext;

struct SceneError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a part kind registered by the game (registry.h) reads its JSON value
// with: the loader's own checks, whose messages name the file, the place in
// it and what was expected.
class PartReader {
public:
    using json = nlohmann::ordered_json;

    const json& value() const { return value_; }
    // The part's place in the scene file ("/objects/3/parts/Chart").
    const std::string& where() const { return where_; }
    // The scene file, as named in messages.
    const std::string& file() const;
    const LoadPlan& plan() const;
    Scene& scene() const;

    [[noreturn]] void fail(const std::string& where, const std::string& what) const;
    // Refuses a key of the value not among `allowed`, naming the known ones.
    void allowKeys(std::initializer_list<const char*> allowed) const;
    std::string text(const json& j, const std::string& where) const;
    Vec2 vec2(const json& j, const std::string& where) const;
    const Sprite* sprite(const json& j, const std::string& where) const;

    // The file of a content path in the content folders; nothing when no folder has it.
    std::optional<std::string> resolve(const std::string& path) const;
    // A file's bytes, or nothing with `error` saying why.
    static std::optional<std::string> read(const std::string& file, std::string& error);
    // A JSON text; bad JSON is a SceneError naming `file` and the line.
    static json parse(const std::string& file, const std::string& body);

    // Made by the loader, whose context only it has.
    PartReader(SceneLoadContext& cx, const json& value, std::string where)
        : cx_(cx), value_(value), where_(std::move(where)) {}

private:
    SceneLoadContext& cx_;
    const json& value_;
    std::string where_;
};

class SceneLoader {
public:
    // Objects within objects: the game's scenes nest five deep.
    static constexpr int kMaxNesting = 32;

    // Builds with the registered types, their behaviours reaching `services`
    // (the runtime; its active scene is the one this load follows).
    SceneLoader(const ComponentRegistry& registry, Services& services) : registry_(registry), services_(services) {}
    // Parses and builds; throws SceneError. `file` is a content path or a file path.
    std::unique_ptr<Scene> load(const std::string& file, const std::string& sceneName, int buildIndex);
    // The sound paths a load of `file` would read now (its audio sources'
    // clips and its components' sound fields, less what the load plan leaves
    // out), without building anything. A file that cannot be read or parsed
    // gives what could be found; the load itself reports the fault.
    std::set<std::string> soundsOf(const std::string& file) const;

    // Creates a behaviour of a registered type on an object.
    static Behaviour& attach(SceneObject& obj, const ComponentType& type, Services& services);

private:
    const ComponentRegistry& registry_;
    Services& services_;
};

}  // namespace quorest
