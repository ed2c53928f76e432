/*
 * Turns a JSON scene file into a live Scene in two passes. The first walks the object tree,
 * creating each object with its parts and behaviours, and puts object-valued fields and button
 * clicks aside in the load context, since they may name things further down the file. The second
 * writes those fields, binds the clicks and checks the names that components look up. Bad values
 * are thrown as a SceneError with the file and a slash-separated path to the spot, so a caller
 * gets a finished scene or an exception. A separate read-only walk gathers the sounds a scene
 * names without building anything.
 */
#include "platform/loader/scene_loader.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <set>
#include <utility>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/anim/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/contact/trigger_area.h"
#include "platform/assets/assets.h"
#include "platform/base/file_read.h"
#include "platform/base/json_checks.h"
#include "platform/loader/registry.h"
#include "platform/scene/services.h"
#include "platform/view/parts.h"

namespace quorest {

using json = nlohmann::ordered_json;

// State of one load, handed by reference through the builders. It owns the two waiting lists and
// the plan, while registry, services and scene are borrowed and must outlive it. load() fills it
// by position, so a member added before depth shifts the initialisers there.
struct SceneLoadContext {
    std::string file;  // as given, for messages
    const ComponentRegistry& registry;
    Services& services;
    Scene& scene;
    struct PendingField {
        // Both pointers are held from the first pass to the second, so nothing in between may
        // destroy or move the behaviour or the registry's field entry. The JSON value is a copy
        // and needs no such care.
        Behaviour* b;
        const FieldInfo* f;
        json value;
        std::string where;
    };
    std::vector<PendingField> objectFields;  // bound after every object exists
    struct PendingClick {
        Button* button;
        json action;
        std::string where;
    };
    // Filled by buildButton and emptied into the buttons' click lists by load(). The Button
    // addresses have to stay valid while further objects and parts are added.
    std::vector<PendingClick> clicks;
    LoadPlan plan;  // what this load leaves out
    int depth = 0;  // of the object being built: 1 for the scene's own objects

    // An empty path means the root of the file and is shown as "/". Because this never returns,
    // callers may use a pointer right after testing it, and functions may end on this call without
    // a return value.
    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        throw SceneError(file + ": at " + (where.empty() ? "/" : where) + ": " + what);
    }
};

namespace {

using Ctx = SceneLoadContext;

std::string lineCol(const std::string& text, std::size_t byte) {
    int line = 1, col = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else ++col;
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

// Parses a scene or chart file. Bad JSON is a SceneError naming the file and
// the line; so is a number too large for a double ("1e400"), which the JSON
// library reports as a range error of its own rather than a parse error.
json parseFile(const std::string& file, const std::string& body) {
    // A key given twice would have the later one win unseen; nesting past
    // the bound would run the stack out in the walks that follow.
    if (const auto p = json_checks::scan(body)) throw SceneError(file + ": " + json_checks::describe(*p));
    // parse_error derives from json::exception, so its handler must come first; it is also the one
    // that carries a byte offset to turn into a line and column.
    try {
        return json::parse(body);
    } catch (const json::parse_error& e) {
        throw SceneError(file + ": " + lineCol(body, e.byte) + ": not valid JSON (" + e.what() + ")");
    } catch (const json::exception& e) {
        throw SceneError(file + ": not valid JSON (" + e.what() + ")");
    }
}

// The keys buildObject accepts; any other key stops the load, so a misspelt one is not silently
// ignored. A new key has to be added here and read there. "comment" is accepted but never read,
// which leaves room for notes in the file.
const std::set<std::string> kObjectKeys = {"name",  "tag",        "active",   "position", "scale",  "size", "survives",
                                           "parts", "behaviours", "children", "comment",  "anchor", "focus"};

float num(const Ctx& cx, const json& j, const std::string& where) {
    if (!j.is_number()) cx.fail(where, "expected a number");
    // A double beyond a float's range has no float value (1e39 would be infinite).
    const double d = j.get<double>();
    // Written as a negation so that a NaN, which fails every comparison, would be refused as well.
    // Past this test the cast to float is well defined.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max())) cx.fail(where, "the number is too large");
    return static_cast<float>(d);
}

// A drawing order: a number within the range of an int (a fraction is cut off).
// Read as a double: a float holds no int near the ends of the range (2147483647
// would round up past it).
int order(const Ctx& cx, const json& j, const std::string& where) {
    if (!j.is_number()) cx.fail(where, "expected a number");
    const double v = j.get<double>();
    // The limits lie one outside the int range, and are excluded, because the cast cuts off the
    // fraction: 2147483647.9 passes and becomes 2147483647, and -2147483648.5 becomes -2147483648.
    // Casting 2147483648.0 itself would be undefined behaviour.
    if (!(v > -2147483649.0 && v < 2147483648.0)) cx.fail(where, "expected an order from -2147483648 to 2147483647");
    return static_cast<int>(v);
}

// A missing third element gives z = 0, so [1, 2] becomes (1, 2, 0). Braced initialisers are
// evaluated left to right, so with several bad elements the first is the one reported.
Vec3 vec3(const Ctx& cx, const json& j, const std::string& where) {
    if (!j.is_array() || j.size() < 2 || j.size() > 3) cx.fail(where, "expected [x, y] or [x, y, z]");
    return {num(cx, j[0], where + "/0"), num(cx, j[1], where + "/1"),
            j.size() > 2 ? num(cx, j[2], where + "/2") : 0.0f};
}

Vec2 vec2(const Ctx& cx, const json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 2) cx.fail(where, "expected [width, height]");
    return {num(cx, j[0], where + "/0"), num(cx, j[1], where + "/1")};
}

// With three channels the alpha is 1, so [1, 0, 0] is an opaque red. An error in a channel names
// the colour as a whole, without the element's index.
Color color(const Ctx& cx, const json& j, const std::string& where) {
    if (!j.is_array() || j.size() < 3 || j.size() > 4)
        cx.fail(where, "expected [r, g, b] or [r, g, b, a], channels 0..1");
    return {num(cx, j[0], where), num(cx, j[1], where), num(cx, j[2], where),
            j.size() > 3 ? num(cx, j[3], where) : 1.0f};
}

// Unlike color(), this requires the alpha and takes whole numbers only: 255 passes, but 255.0 is
// stored by the JSON library as a floating-point number and is refused.
Color32 color32(const Ctx& cx, const json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 4) cx.fail(where, "expected [r, g, b, a], channels 0..255");
    auto ch = [&](const json& e) {
        // Compared as a double: a huge whole number must not wrap into 0..255 as an int.
        if (!e.is_number_integer() || e.get<double>() < 0 || e.get<double>() > 255)
            cx.fail(where, "channels must be whole numbers 0..255");
        // The range test has already passed, so neither the step to int nor the one to eight bits
        // can change the value.
        return static_cast<std::uint8_t>(e.get<int>());
    };
    return {ch(j[0]), ch(j[1]), ch(j[2]), ch(j[3])};
}

bool flag(const Ctx& cx, const json& j, const std::string& where) {
    if (!j.is_boolean()) cx.fail(where, "expected true or false");
    return j.get<bool>();
}

std::string text(const Ctx& cx, const json& j, const std::string& where) {
    if (!j.is_string()) cx.fail(where, "expected a text");
    return j.get<std::string>();
}

// Checks the keys of a part's object against the allowed ones.
void keys(const Ctx& cx, const json& j, const std::string& where, std::initializer_list<const char*> allowed) {
    // Part builders call this before anything else: their contains() tests and lookups by key then
    // run on a value known to be an object.
    if (!j.is_object()) cx.fail(where, "expected an object");
    for (auto& [k, v] : j.items()) {
        bool ok = false;
        for (auto* a : allowed) ok |= k == a;
        if (!ok) {
            // The list of allowed names is put together only once a key has failed, so valid files
            // don't pay for it.
            std::string list;
            for (auto* a : allowed) list += std::string(list.empty() ? "" : ", ") + a;
            cx.fail(where + "/" + k, "unknown field \"" + k + "\" (known: " + list + ")");
        }
    }
}

// A JSON null is a valid way to say "no sprite" and gives a null pointer; any other value must be
// a text. The part keeps the bare pointer, so the sprite must live as long as the part uses it.
const Sprite* spriteAt(Ctx& cx, const json& j, const std::string& where) {
    if (j.is_null()) return nullptr;
    return cx.services.assets().sprite(text(cx, j, where));
}

// The match is exact and case-sensitive: "Left" is refused. No return follows the last line
// because fail() always throws.
TextAlign textAlign(Ctx& cx, const json& j, const std::string& where) {
    const std::string a = text(cx, j, where);
    if (a == "left") return TextAlign::Left;
    if (a == "center") return TextAlign::Center;
    if (a == "right") return TextAlign::Right;
    cx.fail(where, "expected \"left\", \"center\" or \"right\"");
}

// The pattern the builders below follow: check the keys, add the part, then overwrite only the
// fields the file gives, leaving the part type's own defaults for the rest. The contains() tests
// are required, since looking up a missing key in a const JSON object is not allowed.
void buildSpriteRenderer(Ctx& cx, SceneObject& obj, const json& j, const std::string& where) {
    keys(cx, j, where, {"sprite", "color", "order"});
    auto& p = obj.addPart<SpriteRenderer>();
    if (j.contains("sprite")) p.sprite = spriteAt(cx, j["sprite"], where + "/sprite");
    if (j.contains("color")) p.color = color(cx, j["color"], where + "/color");
    if (j.contains("order")) p.order = order(cx, j["order"], where + "/order");
}

void buildImage(Ctx& cx, SceneObject& obj, const json& j, const std::string& where) {
    keys(cx, j, where, {"sprite", "color", "receivesPointer", "preserveAspect", "cover", "pointerTo"});
    auto& p = obj.addPart<Image>();
    if (j.contains("sprite")) p.sprite = spriteAt(cx, j["sprite"], where + "/sprite");
    if (j.contains("color")) p.color = color(cx, j["color"], where + "/color");
    if (j.contains("receivesPointer")) p.receivesPointer = flag(cx, j["receivesPointer"], where + "/receivesPointer");
    if (j.contains("preserveAspect")) p.preserveAspect = flag(cx, j["preserveAspect"], where + "/preserveAspect");
    if (j.contains("cover")) p.cover = flag(cx, j["cover"], where + "/cover");
    // Stored as plain text; nothing in the load checks it against the objects in the scene.
    if (j.contains("pointerTo")) p.pointerTo = text(cx, j["pointerTo"], where + "/pointerTo");
}

void buildLabel(Ctx& cx, SceneObject& obj, const json& j, const std::string& where) {
    keys(cx, j, where,
         {"text", "fontSize", "color", "outline", "outlineWidth", "align", "bold", "wrap", "receivesPointer",
          "pointerTo", "fine"});
    auto& p = obj.addPart<Label>();
    if (j.contains("text")) p.text = text(cx, j["text"], where + "/text");
    if (j.contains("fontSize")) p.fontSize = num(cx, j["fontSize"], where + "/fontSize");
    if (j.contains("color")) p.color = color(cx, j["color"], where + "/color");
    if (j.contains("outline")) p.outline = color32(cx, j["outline"], where + "/outline");
    if (j.contains("outlineWidth")) p.outlineWidth = num(cx, j["outlineWidth"], where + "/outlineWidth");
    if (j.contains("bold")) p.bold = flag(cx, j["bold"], where + "/bold");
    if (j.contains("wrap")) p.wrap = flag(cx, j["wrap"], where + "/wrap");
    if (j.contains("receivesPointer")) p.receivesPointer = flag(cx, j["receivesPointer"], where + "/receivesPointer");
    if (j.contains("pointerTo")) p.pointerTo = text(cx, j["pointerTo"], where + "/pointerTo");
    if (j.contains("fine")) p.fine = flag(cx, j["fine"], where + "/fine");
    if (j.contains("align")) p.align = textAlign(cx, j["align"], where + "/align");
}

void buildSlider(Ctx& cx, SceneObject& obj, const json& j, const std::string& where) {
    keys(cx, j, where, {"min", "max", "value", "fillColor", "backColor", "fromRight", "draggable", "handles", "step"});
    auto& p = obj.addPart<Slider>();
    if (j.contains("min")) p.minValue = num(cx, j["min"], where + "/min");
    if (j.contains("max")) p.maxValue = num(cx, j["max"], where + "/max");
    // Both limits are assigned before setValue runs, so the slider's range is already the one from
    // the file. Without a value the slider starts at its minimum: with min 2 and max 10 it starts
    // at 2.
    if (j.contains("value")) p.setValue(num(cx, j["value"], where + "/value"));
    else p.setValue(p.minValue);
    if (j.contains("fillColor")) p.fillColor = color(cx, j["fillColor"], where + "/fillColor");
    if (j.contains("backColor")) p.backColor = color(cx, j["backColor"], where + "/backColor");
    if (j.contains("fromRight")) p.fromRight = flag(cx, j["fromRight"], where + "/fromRight");
    if (j.contains("draggable")) p.draggable = flag(cx, j["draggable"], where + "/draggable");
    if (j.contains("step")) {
        p.step = num(cx, j["step"], where + "/step");
        // Zero is accepted; a negative step, or a NaN, is refused.
        if (!(p.step >= 0)) cx.fail(where + "/step", "expected a step of 0 or more");
    }
    if (j.contains("handles")) {
        if (!j["handles"].is_array()) cx.fail(where + "/handles", "expected a list of object names");
        // The names are only checked to be texts, not resolved to objects. A bad entry is reported
        // against the list, without its index.
        for (auto& h : j["handles"]) p.handles.push_back(text(cx, h, where + "/handles"));
    }
}

void buildButton(Ctx& cx, SceneObject& obj, const json& j, const std::string& where) {
    keys(cx, j, where, {"usable", "onClick"});
    auto& p = obj.addPart<Button>();
    if (j.contains("usable")) p.usable = flag(cx, j["usable"], where + "/usable");
    if (j.contains("onClick")) {
        if (!j["onClick"].is_array()) cx.fail(where + "/onClick", "expected a list of {object, component, operation}");
        int i = 0;
        // The action is queued unchecked, with its index in the path for later messages, such as
        // ".../onClick/1" for the second entry. load() checks and binds it after all objects have
        // been built.
        for (auto& a : j["onClick"]) cx.clicks.push_back({&p, a, where + "/onClick/" + std::to_string(i++)});
    }
}

void buildCanvas(Ctx& cx, SceneObject& obj, const json& j, const std::string& where) {
    keys(cx, j, where, {"order", "overlay"});
    auto& p = obj.addPart<Canvas>();
    if (j.contains("order")) p.order = order(cx, j["order"], where + "/order");
    if (j.contains("overlay")) p.overlay = flag(cx, j["overlay"], where + "/overlay");
}

void buildCanvasScaler(Ctx& cx, SceneObject& obj, const json& j, const std::string& where) {
    keys(cx, j, where, {"reference", "match", "safeArea"});
    auto& p = obj.addPart<CanvasScaler>();
    if (j.contains("safeArea")) p.safeArea = vec2(cx, j["safeArea"], where + "/safeArea");
    if (j.contains("reference")) p.referenceResolution = vec2(cx, j["reference"], where + "/reference");
    if (j.contains("match")) p.match = num(cx, j["match"], where + "/match");
}

void buildCamera(Ctx& cx, SceneObject& obj, const json& j, const std::string& where) {
    keys(cx, j, where, {"halfHeight", "background"});
    auto& p = obj.addPart<Camera>();
    if (j.contains("halfHeight")) p.halfHeight = num(cx, j["halfHeight"], where + "/halfHeight");
    if (j.contains("background")) p.background = color(cx, j["background"], where + "/background");
}

void buildTriggerArea(Ctx& cx, SceneObject& obj, const json& j, const std::string& where) {
    keys(cx, j, where, {"size", "offset"});
    auto& p = obj.addPart<TriggerArea>();
    if (j.contains("size")) p.size = vec2(cx, j["size"], where + "/size");
    if (j.contains("offset")) p.offset = vec2(cx, j["offset"], where + "/offset");
}

void buildAudioSource(Ctx& cx, SceneObject& obj, const json& j, const std::string& where) {
    keys(cx, j, where, {"clip", "volume", "pitch", "loop", "playOnStart"});
    auto& p = obj.addPart<AudioSource>();
    // A null clip counts the same as an absent one and leaves the part's default. The load plan is
    // not consulted here, and soundsIn likewise counts this clip whatever the plan says; the two
    // should stay in agreement.
    if (j.contains("clip") && !j["clip"].is_null())
        p.clip = cx.services.assets().clip(text(cx, j["clip"], where + "/clip"));
    if (j.contains("volume")) p.volume = num(cx, j["volume"], where + "/volume");
    if (j.contains("pitch")) p.pitch = num(cx, j["pitch"], where + "/pitch");
    if (j.contains("loop")) p.loop = flag(cx, j["loop"], where + "/loop");
    if (j.contains("playOnStart")) p.playOnStart = flag(cx, j["playOnStart"], where + "/playOnStart");
}

void buildAnimator(Ctx& cx, SceneObject& obj, const json& j, const std::string& where) {
    keys(cx, j, where, {"controller", "speed"});
    auto& p = obj.addPart<Animator>();
    if (j.contains("controller") && !j["controller"].is_null()) {
        // A ContentError from the asset store knows nothing of the scene file, so it is rethrown
        // as a SceneError that adds the file and the path.
        try {
            p.setController(cx.services.assets().controller(text(cx, j["controller"], where + "/controller")));
        } catch (const ContentError& e) {
            cx.fail(where + "/controller", e.what());
        }
    }
    if (j.contains("speed")) p.speed = num(cx, j["speed"], where + "/speed");
}

// The platform's own part kinds, in the order an unknown kind's message names them.
struct BuiltInPart {
    const char* kind;
    void (*build)(Ctx& cx, SceneObject& obj, const json& j, const std::string& where);
};
// One row is all it takes to make a new built-in kind known: buildPart uses this table both to
// find the builder and to list the known kinds.
constexpr BuiltInPart kBuiltInParts[] = {
    {"SpriteRenderer", buildSpriteRenderer},
    {"Image", buildImage},
    {"Label", buildLabel},
    {"Slider", buildSlider},
    {"Button", buildButton},
    {"Canvas", buildCanvas},
    {"CanvasScaler", buildCanvasScaler},
    {"Camera", buildCamera},
    {"TriggerArea", buildTriggerArea},
    {"AudioSource", buildAudioSource},
    {"Animator", buildAnimator},
};

// Built-in kinds are tried first, so a registered kind of the same name would never be reached.
void buildPart(Ctx& cx, SceneObject& obj, const std::string& kind, const json& j, const std::string& where) {
    for (const auto& b : kBuiltInParts) {
        if (kind == b.kind) return b.build(cx, obj, j, where);
    }
    if (const PartBuilder* build = cx.registry.partKind(kind)) {
        // Gives the registered builder the same checks and error format as the built-in ones. The
        // reader lives only for this call and refers to the load context, so a builder must not
        // keep it.
        PartReader reader(cx, j, where);
        (*build)(reader, obj);
        return;
    }
    std::string known;
    for (const auto& b : kBuiltInParts) known += (known.empty() ? "" : ", ") + std::string(b.kind);
    // Each name can start with a comma because the built-in names already stand before it.
    for (auto& [name, b] : cx.registry.partKinds()) known += ", " + name;
    cx.fail(where, "unknown part \"" + kind + "\" (known: " + known + ")");
}

// Builds one object and, by recursion, everything below it. The order is fields, parts,
// behaviours, then children, so a parent is complete, apart from its queued fields and clicks,
// before its first child exists. The ordered JSON type keeps keys as written, so parts and
// behaviours are added in file order. A failure midway leaves a half-built object, which goes away
// when load() unwinds and drops the scene.
void buildObject(Ctx& cx, const json& j, SceneObject* parent, const std::string& where) {
    if (!j.is_object()) cx.fail(where, "expected an object");
    // Tested before the depth is raised, so exactly kMaxNesting levels fit. With a limit of 3,
    // objects enter at depth 0, 1 and 2, and a fourth level arrives at 3 and is refused.
    if (cx.depth >= SceneLoader::kMaxNesting)
        cx.fail(where, "objects nested deeper than " + std::to_string(SceneLoader::kMaxNesting) + " levels");
    // Lowers the depth again on every way out, exceptions included, so siblings start from the
    // same depth and only true nesting counts.
    struct Deeper {
        int& d;
        explicit Deeper(int& depth) : d(depth) { ++d; }
        ~Deeper() { --d; }
    } deeper(cx.depth);
    for (auto& [k, v] : j.items())
        if (!kObjectKeys.count(k)) cx.fail(where + "/" + k, "unknown object field \"" + k + "\"");
    if (!j.contains("name")) cx.fail(where, "an object needs a \"name\"");
    SceneObject& obj = cx.scene.createObject(text(cx, j["name"], where + "/name"), parent);
    if (j.contains("tag")) obj.setTag(text(cx, j["tag"], where + "/tag"));
    if (j.contains("active")) obj.setActive(flag(cx, j["active"], where + "/active"));
    if (j.contains("position")) obj.localPosition = vec3(cx, j["position"], where + "/position");
    if (j.contains("scale")) obj.localScale = vec3(cx, j["scale"], where + "/scale");
    if (j.contains("size")) obj.size = vec2(cx, j["size"], where + "/size");
    if (j.contains("anchor")) obj.anchor = vec2(cx, j["anchor"], where + "/anchor");
    if (j.contains("survives")) obj.setSurvivesLoads(flag(cx, j["survives"], where + "/survives"));
    if (j.contains("focus")) obj.setFocusable(flag(cx, j["focus"], where + "/focus"));
    if (j.contains("parts")) {
        if (!j["parts"].is_object()) cx.fail(where + "/parts", "expected {PartKind: {...}}");
        for (auto& [kind, pj] : j["parts"].items()) buildPart(cx, obj, kind, pj, where + "/parts/" + kind);
    }
    if (j.contains("behaviours")) {
        if (!j["behaviours"].is_object()) cx.fail(where + "/behaviours", "expected {ComponentName: {field: value}}");
        for (auto& [type, fj] : j["behaviours"].items()) {
            const std::string bw = where + "/behaviours/" + type;
            const ComponentType* t = cx.registry.find(type);
            if (!t) cx.fail(bw, "unknown component \"" + type + "\"");
            if (!fj.is_object()) cx.fail(bw, "expected {field: value}");
            Behaviour& b = SceneLoader::attach(obj, *t, cx.services);
            // The second member is the lookup of objects by name, left empty in this pass. Object
            // fields, which need it, are queued below and written by load() with a context that
            // has one.
            FieldContext fcx{cx.services.assets(), nullptr};
            for (auto& [fname, fv] : fj.items()) {
                const FieldInfo* f = t->field(fname);
                // A field with no write function is known to the component but closed to scene
                // files, and is reported just like an unknown one.
                if (!f || !f->write)
                    cx.fail(bw + "/" + fname, "component " + type + " has no scene-settable field \"" + fname + "\"");
                if (f->kind == FieldKind::Object) {
                    // The named object may not exist yet: a field in /objects/0 can point at
                    // something in /objects/5.
                    cx.objectFields.push_back({&b, f, fv, bw + "/" + fname});
                    continue;
                }
                // The context is shared by all fields of this behaviour, so the flag is set anew
                // for each one. Setting it only when true would let one left-out clip carry over
                // to the fields after it.
                fcx.leaveOutClip = f->kind == FieldKind::Clip && cx.plan.leavesOutClip(type, fname);
                // A writer reports failure by returning a message, with empty meaning success; the
                // file and path are added here.
                std::string err = f->write(b, fv, fcx);
                if (!err.empty()) cx.fail(bw + "/" + fname, err);
            }
        }
    }
    if (j.contains("children")) {
        if (!j["children"].is_array()) cx.fail(where + "/children", "expected a list of objects");
        int i = 0;
        for (auto& c : j["children"]) buildObject(cx, c, &obj, where + "/children/" + std::to_string(i++));
    }
}

}  // namespace

// These members let registered part builders use this loader's helpers without seeing the context
// itself, so their errors read like those of built-in parts.
const std::string& PartReader::file() const { return cx_.file; }
const LoadPlan& PartReader::plan() const { return cx_.plan; }
Scene& PartReader::scene() const { return cx_.scene; }
void PartReader::fail(const std::string& where, const std::string& what) const { cx_.fail(where, what); }
void PartReader::allowKeys(std::initializer_list<const char*> allowed) const { keys(cx_, value_, where_, allowed); }
// The qualified name is needed: plain text(...) would find this member instead of the free
// function. The same goes for vec2 below.
std::string PartReader::text(const json& j, const std::string& where) const { return quorest::text(cx_, j, where); }
Vec2 PartReader::vec2(const json& j, const std::string& where) const { return quorest::vec2(cx_, j, where); }
const Sprite* PartReader::sprite(const json& j, const std::string& where) const { return spriteAt(cx_, j, where); }
std::optional<std::string> PartReader::resolve(const std::string& path) const {
    return cx_.services.assets().resolve(path);
}
std::optional<std::string> PartReader::read(const std::string& file, std::string& error) {
    return readWholeFile(file, error);
}
// Brings the duplicate-key and nesting checks of scene files to the other files a part reads.
json PartReader::parse(const std::string& file, const std::string& body) { return parseFile(file, body); }
namespace {

// Follows the same tree as buildObject but skips whatever has the wrong shape or an unknown name
// instead of failing. A change to where buildObject finds clips must be repeated here. The set
// keeps one entry for a sound used by several objects.
void soundsIn(const json& o, const ComponentRegistry& registry, const LoadPlan& plan, std::set<std::string>& out) {
    if (!o.is_object()) return;
    if (auto parts = o.find("parts"); parts != o.end() && parts->is_object())
        if (auto src = parts->find("AudioSource"); src != parts->end() && src->is_object())
            if (auto clip = src->find("clip"); clip != src->end() && clip->is_string())
                out.insert(clip->get<std::string>());
    if (auto bs = o.find("behaviours"); bs != o.end() && bs->is_object()) {
        for (auto& [type, fields] : bs->items()) {
            const ComponentType* t = registry.find(type);
            if (!t || !fields.is_object()) continue;
            for (auto& [name, v] : fields.items()) {
                const FieldInfo* f = t->field(name);
                // Clips the plan leaves out are not listed, matching the flag buildObject sets for
                // the same type and field.
                if (f && f->kind == FieldKind::Clip && v.is_string() && !plan.leavesOutClip(type, name))
                    out.insert(v.get<std::string>());
            }
        }
    }
    if (auto cs = o.find("children"); cs != o.end() && cs->is_array())
        for (auto& c : *cs) soundsIn(c, registry, plan, out);
}

}  // namespace

// Never reports a problem with the file: one that is missing, unreadable, malformed or without an
// object list gives an empty set. An empty result therefore does not prove that the scene is
// silent.
std::set<std::string> SceneLoader::soundsOf(const std::string& fileOrPath) const {
    std::set<std::string> out;
    auto file = services_.assets().resolve(fileOrPath);
    if (!file) return out;
    std::string error;
    const auto bytes = readWholeFile(*file, error);
    if (!bytes) return out;
    // The false turns exceptions off; bad JSON then gives a discarded value, which is not an
    // object and so ends at the test below.
    const json j = json::parse(*bytes, nullptr, false);
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) return out;
    LoadPlan plan;
    // The planner is optional, and without one the default plan applies. It is asked on each call,
    // so the answer follows the state of the services at that moment.
    if (const auto& planner = registry_.loadPlanner()) plan = planner(services_);
    for (auto& o : j["objects"]) soundsIn(o, registry_, plan, out);
    return out;
}

// Fills in the services, type name and rank before handing the behaviour to the scene, so they are
// set by the time the scene's own attach runs. The type name matters later: click actions and the
// lookup check find components by it. The services are kept as a pointer and must outlive the
// behaviour.
Behaviour& SceneLoader::attach(SceneObject& obj, const ComponentType& type, Services& services) {
    auto b = type.make();
    b->services_ = &services;
    b->typeName_ = type.name;
    b->rank_ = type.rank;
    return obj.scene().attach(obj, std::move(b));
}

// The scene's name and index come from the caller; a "name" key in the file is accepted but not
// read. Until the return the scene belongs to a local unique_ptr, so any exception on the way
// frees what was built.
std::unique_ptr<Scene> SceneLoader::load(const std::string& fileOrPath, const std::string& sceneName, int buildIndex) {
    auto file = services_.assets().resolve(fileOrPath);
    if (!file) throw SceneError(fileOrPath + ": scene file not found");
    std::string error;
    const auto bytes = readWholeFile(*file, error);
    if (!bytes) throw SceneError(*file + ": cannot read the scene file: " + error);
    json j = parseFile(*file, *bytes);
    auto scene = std::make_unique<Scene>(sceneName, buildIndex, *file);
    Ctx cx{*file, registry_, services_, *scene, {}, {}, {}};
    // Must come before the objects are built, because buildObject consults the plan for each clip
    // field.
    if (const auto& planner = registry_.loadPlanner()) cx.plan = planner(services_);
    if (!j.is_object()) cx.fail("", "expected an object with a list \"objects\"");
    for (auto& [k, v] : j.items())
        if (k != "objects" && k != "comment" && k != "name") cx.fail("/" + k, "unknown scene field \"" + k + "\"");
    if (!j.contains("objects") || !j["objects"].is_array()) cx.fail("/objects", "expected a list of objects");
    int i = 0;
    for (auto& o : j["objects"]) buildObject(cx, o, nullptr, "/objects/" + std::to_string(i++));

    // Object-valued fields and click bindings, now that every object exists.
    FieldContext fcx{services_.assets(), [&](const std::string& n) { return scene->findAny(n); }};
    // These fields can name any object of the file, whatever its position, since the whole tree
    // now stands. Writing stops at the first error.
    for (auto& pf : cx.objectFields) {
        std::string err = pf.f->write(*pf.b, pf.value, fcx);
        if (!err.empty()) cx.fail(pf.where, err);
    }
    // The shape of the action, the component type and the operation are checked now, so a
    // misspelling there stops the load. Only the target object is left until the click.
    for (auto& pc : cx.clicks) {
        const json& a = pc.action;
        if (!a.is_object() || !a.contains("object") || !a.contains("component") || !a.contains("operation"))
            cx.fail(pc.where, "expected {\"object\": name, \"component\": type, \"operation\": name}");
        const std::string on = text(cx, a["object"], pc.where + "/object");
        const std::string cn = text(cx, a["component"], pc.where + "/component");
        const std::string op = text(cx, a["operation"], pc.where + "/operation");
        const ComponentType* t = registry_.find(cn);
        if (!t) cx.fail(pc.where + "/component", "unknown component \"" + cn + "\"");
        auto fn = t->operations.find(op);
        if (fn == t->operations.end())
            cx.fail(pc.where + "/operation", "component " + cn + " has no operation \"" + op + "\"");
        // The operation is copied into the action, which runs long after this loop's iterator is
        // gone.
        auto call = fn->second;
        // The action takes a plain pointer because the unique_ptr is a local that is moved out on
        // return; the Scene's address does not change with that move.
        Scene* sc = scene.get();
        Services* services = &services_;
        // The target is looked up when clicked: it may be a survivor from another scene.
        pc.button->clickActions.push_back([sc, services, on, cn, call] {
            // Asks for the scene active at the time of the click, which need not be the one being
            // loaded here. With no active scene the result is the same error as for a missing
            // object.
            Scene* active = services->activeScene();
            SceneObject* o = active ? active->find(on) : nullptr;
            if (!o)
                throw SceneDataFault(sc->file() + ": a button calls " + cn + " on \"" + on +
                                     "\", which the scene lacks");
            // Only the first behaviour of the named type is called; a second one of that type on
            // the same object is passed over.
            for (Behaviour* b : o->behaviours())
                if (b->typeName() == cn) {
                    call(*b);
                    return;
                }
            throw SceneDataFault(sc->file() + ": \"" + on + "\" has no component " + cn);
        });
    }
    // Every name a component looks up must be in the scene (or among the survivors).
    const Scene* previous = services_.activeScene();
    for (auto& b : scene->behaviours()) {
        const ComponentType* t = registry_.find(b->typeName());
        for (auto& name : t->lookups) {
            if (scene->findAny(name)) continue;
            // The scene active before this load still counts, but only for objects marked to
            // survive. A component may look up "Music" without this file containing it, provided
            // the previous scene has a surviving object of that name.
            if (previous && previous->findAny(name) && previous->findAny(name)->survivesLoads()) continue;
            throw SceneError(*file + ": component " + t->name + " on \"" + b->object().name() + "\" looks up \"" +
                             name + "\", which the scene lacks");
        }
    }
    return scene;
}

}  // namespace quorest
