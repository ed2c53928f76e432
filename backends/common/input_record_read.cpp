// Reading a recording back: every line checked before anything of it is used.
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "backends/common/input_record.h"
#include "platform/base/file_read.h"
#include "platform/base/json_checks.h"
#include "platform/store/settings_file.h"

namespace quorest::record {

namespace {

using std::runtime_error;

// A whole number from lo to hi; a float holding a whole value counts
// (1e3 is 1000), 1e20 or 0.5 do not.
long long wholeIn(const json& j, long long lo, long long hi, const std::string& what) {
    const std::string range = what + " expects a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
    // is_number_integer() is true for unsigned values too, and the parser stores non-negative
    // whole numbers as unsigned, so the two kinds are told apart here.
    if (j.is_number_integer() && !j.is_number_unsigned()) {
        const auto v = j.get<std::int64_t>();
        if (v >= lo && v <= hi) return v;
    } else if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        // Compared as unsigned before the cast: 18446744073709551615 cast first would become -1
        // and pass as a store value. hi must not be negative, or its own cast would wrap.
        if (v <= static_cast<std::uint64_t>(hi) && static_cast<long long>(v) >= lo) return static_cast<long long>(v);
    } else if (j.is_number_float()) {
        const double d = j.get<double>();
        // The range is checked before the cast, since casting a double that long long cannot hold
        // is undefined.
        if (d == std::floor(d) && d >= static_cast<double>(lo) && d <= static_cast<double>(hi))
            return static_cast<long long>(d);
    }
    throw runtime_error(range + ", got " + j.dump().substr(0, 80));
}

// For error messages: 50 prints as 50, where std::to_string would give 50.000000.
std::string shown(double d) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", d);
    return buf;
}

double realIn(const json& j, double lo, double hi, const std::string& what) {
    if (j.is_number()) {
        const double d = j.get<double>();
        if (d >= lo && d <= hi) return d;  // NaN fails both
    }
    throw runtime_error(what + " expects a number from " + shown(lo) + " to " + shown(hi) + ", got " +
                        j.dump().substr(0, 80));
}

// The reference points into j, so callers copy the text or use it while j lives.
const std::string& text(const json& j, const std::string& what) {
    if (!j.is_string()) throw runtime_error(what + " expects a text, got " + j.dump());
    return j.get_ref<const std::string&>();
}

// [w, h], each as --screen takes it.
std::pair<int, int> screenOf(const json& j, const std::string& what) {
    if (!j.is_array() || j.size() != 2) throw runtime_error(what + " expects [width, height], got " + j.dump());
    // A braced list is evaluated left to right, so with both sizes wrong the error names the
    // width.
    return {static_cast<int>(wholeIn(j[0], kMinScreen, kMaxScreen, what + " width")),
            static_cast<int>(wholeIn(j[1], kMinScreen, kMaxScreen, what + " height"))};
}

// Callers make sure that j is an object first, as items() on an array would give indexes as keys.
// A key newly written by the Writer must also join the list passed for its kind of line, or the
// new recordings are refused.
void onlyKeys(const json& j, std::initializer_list<std::string_view> known, const std::string& lineKind) {
    for (auto& [k, v] : j.items()) {
        bool ok = false;
        for (auto n : known) ok = ok || k == n;
        if (ok) continue;
        std::string list;
        for (auto n : known) list += (list.empty() ? "" : ", ") + std::string(n);
        throw runtime_error("unknown key \"" + k + "\" in " + lineKind + " (it holds " + list + ")");
    }
}

void readHeader(const json& j, Header& h) {
    // Each contains() has to come before its [], as reading a missing key of a const json is
    // undefined.
    if (!j.is_object() || !j.contains("record") || j["record"] != "quorest")
        throw runtime_error("not a quorest recording (the first line has no \"record\":\"quorest\")");
    // Checked before the keys, so a recording of another version is refused for its version and
    // not for a key it added.
    if (!j.contains("version") || j["version"] != 1)
        throw runtime_error("recording version " + (j.contains("version") ? j["version"].dump() : "none") +
                            " is not 1");
    onlyKeys(j, {"record", "version", "seed", "screen", "device", "dpi", "scene", "build", "store"}, "the header");
    if (!j.contains("seed") || !j.contains("screen"))
        throw runtime_error("the header needs a \"seed\" and a \"screen\"");
    const json& seed = j["seed"];
    // wholeIn() works in long long and stops at 9223372036854775807, so the full unsigned 64-bit
    // range needs its own check. A float such as 1e3 is refused here, though wholeIn() would take
    // it.
    if (!seed.is_number_unsigned() && !(seed.is_number_integer() && seed.get<std::int64_t>() >= 0))
        throw runtime_error("\"seed\" expects a whole number from 0 to 18446744073709551615, got " + seed.dump());
    h.seed = seed.get<std::uint64_t>();
    std::tie(h.width, h.height) = screenOf(j["screen"], "\"screen\"");
    const std::string device = j.contains("device") ? text(j["device"], "\"device\"") : "other";
    if (device != "handheld" && device != "other")
        throw runtime_error("\"device\" expects \"handheld\" or \"other\", got \"" + device + "\"");
    h.handheld = device == "handheld";
    // Without the key h.dpi keeps its 0, which means not recorded.
    if (j.contains("dpi")) h.dpi = static_cast<float>(realIn(j["dpi"], kMinDpi, kMaxDpi, "\"dpi\""));
    h.scene = j.contains("scene") ? text(j["scene"], "\"scene\"") : "";
    h.buildFile = j.contains("build") ? text(j["build"], "\"build\"") : "build.json";
    if (!j.contains("store")) return;
    if (!j["store"].is_array()) throw runtime_error("\"store\" expects a list of [\"int\"|\"float\", key, value]");
    for (const auto& s : j["store"]) {
        if (!s.is_array() || s.size() != 3 || !s[0].is_string() || !s[1].is_string())
            throw runtime_error("store values are [\"int\"|\"float\", key, value], got " + s.dump().substr(0, 80));
        const std::string& type = s[0].get_ref<const std::string&>();
        const std::string& key = s[1].get_ref<const std::string&>();
        if (!settings_file::isValidKey(key))
            throw runtime_error("the store key " + settings_file::quoted(key) +
                                " is not printable ASCII without spaces");
        const std::string what = "the store value " + settings_file::quoted(key);
        if (type == "int") {
            h.store.emplace_back(key, static_cast<std::int32_t>(wholeIn(s[2], INT32_MIN, INT32_MAX, what)));
        } else if (type == "float") {
            // A double beyond float's range must be refused before the cast. A recorded float was
            // widened to double exactly, so casting back gives the same float.
            const double max = std::numeric_limits<float>::max();
            h.store.emplace_back(key, static_cast<float>(realIn(s[2], -max, max, what)));
        } else {
            throw runtime_error("store values are [\"int\"|\"float\", key, value], got the type \"" + type + "\"");
        }
    }
}

// The caller passes the number of frames read so far as expected, so frames must run 0, 1, 2 and
// on: after two frames a line with "f":3 is refused, as 2 is due. With a gap, later input would be
// replayed on the wrong frames.
Frame readFrame(const json& j, long long expected) {
    if (!j.is_object()) throw runtime_error("a frame line is {\"f\": number, \"dt\": seconds, ...}");
    onlyKeys(j, {"f", "dt", "screen", "in"}, "a frame line");
    if (!j.contains("f") || !j.contains("dt")) throw runtime_error("a frame line needs \"f\" and \"dt\"");
    Frame f;
    f.number = wholeIn(j["f"], 0, kMaxLines, "\"f\"");
    if (f.number != expected)
        throw runtime_error("frame " + std::to_string(f.number) + " where frame " + std::to_string(expected) +
                            " was expected");
    f.delta = realIn(j["dt"], 0, 3600, "\"dt\"");
    if (j.contains("screen")) std::tie(f.width, f.height) = screenOf(j["screen"], "\"screen\"");
    if (j.contains("in")) {
        if (!j["in"].is_array()) throw runtime_error("\"in\" expects a list of input events");
        for (const auto& e : j["in"]) {
            // Taken out before decode(), which knows no such kind and would throw. Its place among
            // the events is not kept, as the card closes before the frame.
            if (e.is_array() && e.size() == 1 && e[0] == "ad-close") f.adClose = true;
            else f.input.push_back(decode(e));
        }
    }
    return f;
}

}  // namespace

InputEvent decode(const json& j) {
    if (!j.is_array() || j.empty() || !j[0].is_string()) throw runtime_error("an input event is [\"kind\", ...]");
    const std::string& k = j[0].get_ref<const std::string&>();
    InputEvent e;
    // Each kind's values, then maybe one more: the seconds into the frame when it came.
    std::size_t own = 0;
    // Every kind calls this before reading its values, because the helpers below index j
    // unchecked. For ["object-down",80,"Key_Left",0.0012] n is 3 and the size is 4, so own is 3
    // and j[3] is the moment.
    auto expectSize = [&](std::size_t n, const char* shape) {
        if (j.size() != n && j.size() != n + 1)
            throw runtime_error("\"" + k + "\" is " + shape + " (and its moment in the frame), got " +
                                j.dump().substr(0, 80));
        own = n;
    };
    auto coordinate = [&](std::size_t i, const char* axis) {
        return static_cast<float>(realIn(j[i], -kMaxCoordinate, kMaxCoordinate, "\"" + k + "\" " + axis));
    };
    auto pointer = [&] { return static_cast<int>(wholeIn(j[1], 0, kMaxPointer, "\"" + k + "\" pointer")); };
    if (k == "mouse-move" || k == "mouse-down" || k == "mouse-up") {
        expectSize(3, "[kind, x, y]");
        e.type = k == "mouse-move"   ? InputEvent::MouseMove
                 : k == "mouse-down" ? InputEvent::MouseDown
                                     : InputEvent::MouseUp;
        // A number no finger can have here, as pointer() starts at 0.
        e.pointer = -1;
        e.screen = {coordinate(1, "x"), coordinate(2, "y")};
    } else if (k == "finger-down" || k == "finger-move" || k == "finger-up") {
        expectSize(4, "[kind, finger, x, y]");
        e.type = k == "finger-down"   ? InputEvent::FingerDown
                 : k == "finger-move" ? InputEvent::FingerMove
                                      : InputEvent::FingerUp;
        e.pointer = pointer();
        e.screen = {coordinate(2, "x"), coordinate(3, "y")};
    } else if (k == "object-down" || k == "object-up") {
        expectSize(3, "[kind, pointer, object name]");
        e.type = k == "object-down" ? InputEvent::ObjectDown : InputEvent::ObjectUp;
        e.pointer = pointer();
        e.object = text(j[2], "\"" + k + "\" object name");
    } else if (k == "focus-move") {
        expectSize(2, "[kind, step]");
        e.type = InputEvent::FocusMove;
        const std::string name = text(j[1], "\"focus-move\" step");
        if (!focusStepFromName(name, e.step)) throw runtime_error("\"focus-move\": unknown step \"" + name + "\"");
    } else if (k == "focus-down") {
        expectSize(3, "[kind, pointer, object name]");
        e.type = InputEvent::FocusDown;
        e.pointer = pointer();
        e.object = text(j[2], "\"focus-down\" object name");
    } else if (k == "focus-up") {
        expectSize(2, "[kind, pointer]");
        e.type = InputEvent::FocusUp;
        e.pointer = pointer();
    } else if (k == "key-offer") {
        expectSize(2, "[kind, key name]");
        e.type = InputEvent::KeyOffer;
        e.object = text(j[1], "\"key-offer\" key name");
    } else if (k == "focus-lost") {
        expectSize(1, "[kind]");
        e.type = InputEvent::FocusLost;
    } else {
        throw runtime_error("unknown input event \"" + k + "\"");
    }
    // InputMoments::place() gives nothing below -kOldest, which is -1, so the lower bound has to
    // move with that constant. The upper one is the same as for "dt".
    if (j.size() == own + 1) e.at = realIn(j[own], -1, 3600, "\"" + k + "\" moment in the frame");
    return e;
}

// Reads line by line: the first non-empty line is the header, then come frames, then at most one
// end line. A failure throws and nothing of the recording is returned, except that an unfinished
// last line is just dropped.
Recording read(const std::string& file) {
    std::string error;
    const Limits bound = limits();
    const auto bytes = readWholeFile(file, error, {bound.bytes, true});
    if (!bytes) throw runtime_error(file + ": cannot be replayed: " + error);
    const std::string_view all = *bytes;

    Recording r;
    bool header = false;
    long long lineNo = 0;
    // For the 5 bytes of ab, a newline and cd, the lines end at 2 and 5 and pos becomes 3, then 6,
    // which ends the loop. A newline at the very end leaves pos at the size, so no empty line
    // follows.
    for (std::size_t pos = 0; pos < all.size();) {
        std::size_t eol = all.find('\n', pos);
        const bool last = eol == std::string_view::npos;
        if (last) eol = all.size();
        const std::string_view line = all.substr(pos, eol - pos);
        pos = eol + 1;
        // Blank lines count too, so the bound holds whatever the lines contain.
        if (++lineNo > bound.lines)
            throw runtime_error(file + ": more than " + std::to_string(bound.lines) +
                                " lines, more than a recording holds");
        if (line.empty()) continue;
        auto where = [&](const std::string& what) { return file + ":" + std::to_string(lineNo) + ": " + what; };
        // No line of ours nests more than a few levels, nor repeats a key.
        if (const auto p = json_checks::scan(line, 16)) throw runtime_error(where(p->what));
        json j = json::parse(line, nullptr, false);
        // Only a line without its newline may be broken. The frames before it are kept and r.end
        // stays empty; if it was the header, the check after the loop throws.
        if (j.is_discarded()) {
            if (last) break;  // a last line cut short
            throw runtime_error(where("not a JSON line"));
        }
        try {
            if (!header) {
                readHeader(j, r.header);
                header = true;
            } else if (r.end) {
                throw runtime_error("a line after the recording's end");
            } else if (j.is_object() && j.contains("end")) {
                onlyKeys(j, {"end"}, "the end line");
                if (!j["end"].is_object()) throw runtime_error("\"end\" expects the state the run ended in");
                r.end = std::move(j["end"]);
            } else {
                // A complete last line that lacks only its newline also gets here and is kept.
                r.frames.push_back(readFrame(j, static_cast<long long>(r.frames.size())));
            }
        } catch (const std::runtime_error& e) {
            // The helpers' messages say only what is wrong; the file and line are put in front
            // here. json::exception does not derive from runtime_error, so it needs the handler of
            // its own below.
            throw runtime_error(where(e.what()));
        } catch (const json::exception& e) {
            throw runtime_error(where(std::string("unexpected content: ") + e.what()));
        }
    }
    // A file of blank lines ends here as well, while a header with no frames after it is accepted
    // and gives an empty list.
    if (!header) throw runtime_error(file + ": empty recording");
    return r;
}

}  // namespace quorest::record
