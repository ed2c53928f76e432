/*
 * Fills an AnimController from parsed JSON and stops with a ContentError at the first value it
 * refuses. readController() goes through the sections in a fixed order and hands clips to clipOf()
 * and conditions to condition(). They all check values through one Reader and pass along a growing
 * place such as "/clips/idle/keys/2", so that an error can say where it arose. Names of clips and
 * states are only copied here; whether they exist is settled by link(), which the caller runs
 * afterwards. A throw leaves the controller partly filled, so the caller has to drop it.
 */
#include "platform/assets/controller_file.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>

#include "platform/assets/assets.h"

namespace quorest {

namespace {

using json = nlohmann::ordered_json;

// The checks shared by the functions below. It holds a reference to the file name, so it must not
// outlive the readController() call that makes it.
struct Reader {
    const std::string& file;

    // Never returns, so code after a failed check can rely on the value being of the right kind.
    // An empty place is the document itself and is shown as "/".
    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        throw ContentError(file + ": at " + (where.empty() ? "/" : where) + ": " + what);
    }
    // A misspelt key would otherwise be ignored and its default used in silence. The object test
    // comes first because items() and contains() are used on the value afterwards.
    void onlyKeys(const json& j, const std::string& where, std::initializer_list<const char*> known) const {
        if (!j.is_object()) fail(where, "expected an object");
        for (auto& [k, v] : j.items()) {
            bool ok = false;
            for (const char* n : known) ok = ok || k == n;
            if (!ok) fail(where + "/" + k, "unknown key \"" + k + "\"");
        }
    }
    // Returns the same object and not a copy, so callers can loop over the result directly while
    // the document lives.
    const json& list(const json& j, const std::string& where) const {
        if (!j.is_array()) fail(where, "expected a list");
        return j;
    }
    std::string text(const json& j, const std::string& where) const {
        if (!j.is_string()) fail(where, "expected a text");
        return j.get<std::string>();
    }
    bool flag(const json& j, const std::string& where) const {
        if (!j.is_boolean()) fail(where, "expected true or false");
        return j.get<bool>();
    }
    // A number within [lo, hi]; `above` makes lo itself refused.
    float number(const json& j, const std::string& where, double lo, double hi, bool above = false) const {
        if (!j.is_number()) fail(where, "expected a number");
        const double d = j.get<double>();
        // Written as negated comparisons so that a NaN, for which every comparison is false, is
        // refused as well. With `above` set and lo = 0, 0 is refused and 0.001 passes.
        if (!(above ? d > lo : d >= lo) || !(d <= hi))
            fail(where, "expected a number " + std::string(above ? "above " : "from ") + shown(lo) +
                            (above ? " up to " : " to ") + shown(hi) + ", got " + j.dump());
        return static_cast<float>(d);
    }
    int whole(const json& j, const std::string& where) const {
        // The parser stores 3.0 as a floating-point number, so it is refused here although its
        // value is whole.
        if (!j.is_number_integer() || j.get<std::int64_t>() < INT32_MIN || j.get<std::int64_t>() > INT32_MAX)
            fail(where, "expected a whole number from -2147483648 to 2147483647");
        return static_cast<int>(j.get<std::int64_t>());
    }
    Vec3 vec3(const json& j, const std::string& where, Vec3 dflt) const {
        // With two numbers z comes from `dflt`: a scale of [2, 2] becomes (2, 2, 1), while an
        // offset of [2, 2] becomes (2, 2, 0).
        if (!j.is_array() || j.size() < 2 || j.size() > 3) fail(where, "expected [x, y] or [x, y, z]");
        const double big = 1e6;
        return {number(j[0], where + "/0", -big, big), number(j[1], where + "/1", -big, big),
                j.size() > 2 ? number(j[2], where + "/2", -big, big) : dflt.z};
    }
    static std::string shown(double d) {
        char buf[40];
        // %g keeps six significant digits and drops trailing zeros: 3600 is shown as "3600" and
        // 1000000 as "1e+06".
        std::snprintf(buf, sizeof buf, "%g", d);
        return buf;
    }
};

// Limits both a clip's length and the time of a key.
constexpr double kMaxSeconds = 3600;  // a clip longer than an hour is not an animation
constexpr double kMaxFps = 1000;

// Takes ["open", "true"] or ["level", ">", 3]. The first form has two items and leaves value at 0;
// the second needs an integer as its third. The parameter's id stays invalid until link().
AnimCondition condition(const Reader& r, const json& c, const std::string& where) {
    if (!c.is_array() || c.size() < 2 || !c[0].is_string() || !c[1].is_string())
        r.fail(where, "a condition is [param, op, value]");
    AnimCondition out;
    out.param = c[0].get<std::string>();
    const std::string op = c[1].get<std::string>();
    // Decided before the size test below, which would refuse these two-item conditions.
    if (op == "true" || op == "false") {
        if (c.size() != 2) r.fail(where, "[param, \"" + op + "\"] takes no value");
        out.op = op == "true" ? AnimCondition::IsTrue : AnimCondition::IsFalse;
        return out;
    }
    if (c.size() != 3 || !c[2].is_number_integer()) r.fail(where, "condition needs an integer value");
    out.value = r.whole(c[2], where + "/2");
    if (op == "==") out.op = AnimCondition::Equals;
    else if (op == "!=") out.op = AnimCondition::NotEquals;
    else if (op == ">") out.op = AnimCondition::Greater;
    else if (op == "<") out.op = AnimCondition::Less;
    else r.fail(where + "/1", "unknown condition operator \"" + op + "\"");
    return out;
}

AnimClip clipOf(const Reader& r, const std::string& name, const json& cj, const std::string& where,
                const std::function<const Sprite*(const std::string&)>& sprite) {
    // "comment" is accepted and not read. It is known here and at the top of the file, but not in
    // keys, parameters, states or transitions.
    r.onlyKeys(cj, where, {"length", "loop", "fps", "frames", "keys", "comment"});
    AnimClip clip;
    clip.name = name;
    // contains() has to come first here and below: on a const json, operator[] with an absent key
    // is undefined behaviour. Length is also read before the keys, which are checked against it.
    if (cj.contains("length")) clip.length = r.number(cj["length"], where + "/length", 0, kMaxSeconds, true);
    if (cj.contains("loop")) clip.loop = r.flag(cj["loop"], where + "/loop");
    if (cj.contains("fps")) clip.fps = r.number(cj["fps"], where + "/fps", 0, kMaxFps, true);
    if (cj.contains("frames")) {
        int i = 0;
        // The counter only builds the place for an error. Assets passes its own sprite() as the
        // callback, so a missing picture becomes a placeholder frame and does not refuse the
        // controller.
        for (auto& f : r.list(cj["frames"], where + "/frames"))
            clip.frames.push_back(sprite(r.text(f, where + "/frames/" + std::to_string(i++))));
    }
    if (cj.contains("keys")) {
        const json& keys = r.list(cj["keys"], where + "/keys");
        if (keys.empty()) r.fail(where + "/keys", "an empty list of keys (leave \"keys\" out for none)");
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const std::string kw = where + "/keys/" + std::to_string(i);
            const json& k = keys[i];
            r.onlyKeys(k, kw, {"t", "offset", "scale", "alpha"});
            AnimKey key;
            // Both times are rounded to float before they are compared. As a float 0.7 is about
            // 0.69999999, so a key at 0.7 kept as a double would seem to lie past the end of a
            // clip of length 0.7. Without a "length" the end is at 1 s.
            if (k.contains("t")) key.t = r.number(k["t"], kw + "/t", 0, kMaxSeconds);
            if (key.t > clip.length)  // compared as the floats both are
                r.fail(kw + "/t", "a key at " + Reader::shown(key.t) + " s, after the clip's end at " +
                                      Reader::shown(clip.length) + " s");
            if (k.contains("offset")) key.offset = r.vec3(k["offset"], kw + "/offset", {0, 0, 0});
            if (k.contains("scale")) key.scale = r.vec3(k["scale"], kw + "/scale", {1, 1, 1});
            if (k.contains("alpha")) key.alpha = r.number(k["alpha"], kw + "/alpha", 0, 1);
            // Keeps the order AnimClip::keys promises. Equal times pass, so two keys may share a
            // moment. A key without "t" is at 0 and is refused after one at 0.5.
            if (!clip.keys.empty() && key.t < clip.keys.back().t)
                r.fail(kw + "/t", "keys out of order: " + Reader::shown(key.t) + " s after " +
                                      Reader::shown(clip.keys.back().t) + " s (keys go by time)");
            clip.keys.push_back(key);
        }
    }
    return clip;
}

}  // namespace

// The caller sets c.base and passes a fresh controller, since lists are appended to and not
// cleared.
void readController(const json& j, const std::string& file, AnimController& c,
                    const std::function<const Sprite*(const std::string&)>& sprite) {
    const Reader r{file};
    r.onlyKeys(j, "", {"base", "overrides", "parameters", "clips", "states", "transitions", "comment"});
    if (j.contains("overrides")) {
        // Tests the document and not c.base, so the message depends only on what the file says.
        if (!j.contains("base")) r.fail("/overrides", "overrides need a \"base\" controller");
        if (!j["overrides"].is_object()) r.fail("/overrides", "expected {base clip: clip}");
        for (auto& [k, v] : j["overrides"].items()) c.overrides[k] = r.text(v, "/overrides/" + k);
    }

    if (j.contains("parameters")) {
        std::set<std::string> seen;
        int i = 0;
        for (auto& p : r.list(j["parameters"], "/parameters")) {
            const std::string pw = "/parameters/" + std::to_string(i++);
            r.onlyKeys(p, pw, {"name", "type", "default"});
            if (!p.contains("name")) r.fail(pw, "a parameter needs a \"name\"");
            AnimParam ap;
            ap.name = r.text(p["name"], pw + "/name");
            // insert() gives false in second when the name is already in the set.
            if (!seen.insert(ap.name).second) r.fail(pw + "/name", "the parameter \"" + ap.name + "\" is given twice");
            // The type is settled before the default because it decides how that is read: a bool
            // takes true or false and refuses 1, an int takes a whole number and refuses true.
            // Without a default the value is 0.
            const std::string type = p.contains("type") ? r.text(p["type"], pw + "/type") : "int";
            if (type != "int" && type != "bool")
                r.fail(pw + "/type", "unknown parameter type \"" + type + "\" (\"int\" or \"bool\")");
            ap.isBool = type == "bool";
            if (p.contains("default"))
                ap.defaultValue = ap.isBool ? (r.flag(p["default"], pw + "/default") ? 1 : 0)
                                            : r.whole(p["default"], pw + "/default");
            c.params.push_back(ap);
        }
    }
    if (j.contains("clips")) {
        if (!j["clips"].is_object()) r.fail("/clips", "expected {name: clip}");
        for (auto& [name, cj] : j["clips"].items())
            c.clips.emplace(name, clipOf(r, name, cj, "/clips/" + name, sprite));
    }
    if (j.contains("states")) {
        int i = 0;
        for (auto& s : r.list(j["states"], "/states")) {
            const std::string sw = "/states/" + std::to_string(i++);
            r.onlyKeys(s, sw, {"name", "clip"});
            if (!s.contains("name") || !s.contains("clip")) r.fail(sw, "a state needs a \"name\" and a \"clip\"");
            // File order is kept, and it matters: the first state is the entry state, and link()
            // turns names into indices in this list.
            c.states.push_back({r.text(s["name"], sw + "/name"), r.text(s["clip"], sw + "/clip")});
        }
    }
    if (j.contains("transitions")) {
        int i = 0;
        for (auto& t : r.list(j["transitions"], "/transitions")) {
            const std::string tw = "/transitions/" + std::to_string(i++);
            r.onlyKeys(t, tw, {"from", "to", "when"});
            if (!t.contains("to")) r.fail(tw, "a transition needs a \"to\"");
            AnimTransition tr;
            // Leaving out "from" means the same as writing "*", a transition from any state.
            tr.from = t.contains("from") ? r.text(t["from"], tw + "/from") : "*";
            tr.to = r.text(t["to"], tw + "/to");
            // Without "when" the list of conditions stays empty, and that is accepted.
            if (t.contains("when")) {
                int k = 0;
                for (auto& cond : r.list(t["when"], tw + "/when"))
                    tr.conditions.push_back(condition(r, cond, tw + "/when/" + std::to_string(k++)));
            }
            c.transitions.push_back(std::move(tr));
        }
    }
}

}  // namespace quorest
