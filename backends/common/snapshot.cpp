/*
 * Gathers the state of a run into ordered JSON, whose members come out in the order they are
 * assigned here. The report and the end state draw on the same two helpers for the store and the
 * labels; the report asks for the typed form of the store and adds what a reader wants besides,
 * such as watched fields and warnings.
 */
#include "backends/common/snapshot.h"

#include <variant>

#include "platform/loader/registry.h"
#include "platform/view/parts.h"

namespace quorest::common {

using json = nlohmann::ordered_json;

namespace {

// Keyed by object name: of two labels on objects with the same name, the later one's text replaces
// the earlier one's.
json labelsOf(const Scene& scene) {
    json out = json::object();
    for (auto& o : scene.objects())
        if (auto* l = o->part<Label>(); l && !o->removed()) out[o->name()] = l->text;
    return out;
}

}  // namespace

json storeOf(const SettingsStore& store, bool typed) {
    json out = json::object();
    // Appended straight to the object's list: the keys come unique and in
    // order from the store, and looking each one up first (what out[k] does
    // in an ordered object) made a report quadratic in the keys.
    auto& items = static_cast<std::vector<std::pair<const std::string, json>>&>(out.get_ref<json::object_t&>());
    // The cast relies on ordered_map being derived from a vector of pairs. emplace_back on that
    // vector tests for no duplicates, so a key coming twice would be written twice.
    items.reserve(store.values().size());
    for (auto& [k, v] : store.values()) {
        const bool isInt = std::holds_alternative<std::int32_t>(v);
        const json value = isInt ? json(std::get<std::int32_t>(v)) : json(std::get<float>(v));
        const char* type = isInt ? "int" : "float";
        // A list of pairs that begin with a string becomes an object. The doubled braces below
        // therefore give {"int":2}; single ones would give the array ["int",2].
        if (typed) items.emplace_back(k, json{{"type", type}, {"value", value}});
        else items.emplace_back(k, json{{type, value}});
    }
    return out;
}

// "Door.Left.Mover.speed" splits into the object "Door.Left", the component "Mover" and the field
// "speed".
json readField(Runtime& rt, const std::string& path) {
    const auto last = path.rfind('.');
    // A dot at position 0 is refused here because last - 1 would wrap around and search the whole
    // path again.
    if (last == std::string::npos || last == 0) return nullptr;
    const auto mid = path.rfind('.', last - 1);
    if (mid == std::string::npos) return nullptr;
    const std::string obj = path.substr(0, mid), comp = path.substr(mid + 1, last - mid - 1),
                      field = path.substr(last + 1);
    const SceneObject* o = rt.scene().findAny(obj);
    if (!o) return nullptr;
    for (Behaviour* b : o->behaviours()) {
        // The first behaviour of that type decides: if its field cannot be read the answer is
        // null, with no look at a second one.
        if (b->typeName() != comp) continue;
        const ComponentType* t = rt.registry().find(comp);
        if (!t) return nullptr;
        if (const FieldInfo* f = t->field(field); f && f->read) return f->read(*b);
        return nullptr;
    }
    return nullptr;
}

json report(Runtime& rt, const std::vector<std::string>& scenesVisited, const std::vector<std::string>& watch) {
    json r;
    r["scene"] = rt.scene().name();
    r["sceneIndex"] = rt.scenes().activeIndex();
    r["scenesVisited"] = scenesVisited;
    r["fixedSteps"] = rt.time().fixedSteps();
    r["frames"] = rt.time().frames();
    r["gameTime"] = rt.time().now();
    r["timeScale"] = rt.time().timeScale();
    r["store"] = storeOf(rt.store(), true);
    r["labels"] = labelsOf(rt.scene());
    json watched = json::object();
    for (auto& w : watch) watched[w] = readField(rt, w);
    r["watch"] = watched;
    json warnings = json::array();
    for (auto& line : rt.log().lines())
        if (line.rfind("warning: ", 0) == 0) warnings.push_back(line);
    r["warnings"] = warnings;
    return r;
}

// replayRecording compares this with the end kept in a recording, so its members and the short
// store form are part of what a replay is judged by.
json endState(Runtime& rt) {
    json s;
    s["scene"] = rt.scene().name();
    s["frames"] = rt.time().frames();
    s["fixedSteps"] = rt.time().fixedSteps();
    s["gameTime"] = rt.time().now();
    s["store"] = storeOf(rt.store(), false);
    s["labels"] = labelsOf(rt.scene());
    return s;
}

}  // namespace quorest::common
