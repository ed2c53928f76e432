/*
 * Turns a run into JSON Lines text and compares end states. The Writer's constructor writes the
 * header line, frame() then adds one line per frame with its events put through encode(), and
 * end() adds the final state. Header and frame lines go through room(), which counts lines and
 * bytes against the shared gLimits; once it refuses one, full_ stays set and nothing more is
 * written, so the file holds the run's beginning without gaps. differences() sets a recorded state
 * against a replayed one.
 */
#include "backends/common/input_record.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <variant>

#include "platform/runtime/runtime.h"

namespace quorest::record {

namespace {
Limits gLimits;
}  // namespace

Limits limits() { return gLimits; }

// Takes effect for the whole process, as gLimits is shared; nested instances must end in reverse
// order, since each restores what it found.
LimitsForTest::LimitsForTest(Limits lowered) : saved_(gLimits) {
    gLimits.bytes = std::min(lowered.bytes, kMaxBytes);
    gLimits.lines = std::min(lowered.lines, kMaxLines);
}

LimitsForTest::~LimitsForTest() { gLimits = saved_; }

// At the top level only the keys of want are visited, so an extra one in got is not reported;
// inside an object both sides are walked and extras are. Values must be equal exactly, with no
// tolerance for floats.
std::vector<std::string> differences(const json& want, const json& got) {
    std::vector<std::string> out;
    for (auto& [k, v] : want.items()) {
        if (!got.contains(k)) {
            out.push_back(k + ": missing");
            continue;
        }
        if (v.is_object()) {
            for (auto& [kk, vv] : v.items())
                if (!got[k].contains(kk) || got[k][kk] != vv)
                    out.push_back(k + "." + kk + ": recorded " + vv.dump() + ", replayed " +
                                  (got[k].contains(kk) ? got[k][kk].dump() : "nothing"));
            for (auto& [kk, vv] : got[k].items())
                if (!v.contains(kk)) out.push_back(k + "." + kk + ": not recorded, replayed " + vv.dump());
        } else if (got[k] != v) {
            out.push_back(k + ": recorded " + v.dump() + ", replayed " + got[k].dump());
        }
    }
    return out;
}

namespace {

json encodeKind(const InputEvent& e) {
    switch (e.type) {
        // No pointer is written for the mouse; decode() puts -1 back.
        case InputEvent::MouseMove:
            return json::array({"mouse-move", e.screen.x, e.screen.y});
        case InputEvent::MouseDown:
            return json::array({"mouse-down", e.screen.x, e.screen.y});
        case InputEvent::MouseUp:
            return json::array({"mouse-up", e.screen.x, e.screen.y});
        case InputEvent::FingerDown:
            return json::array({"finger-down", e.pointer, e.screen.x, e.screen.y});
        case InputEvent::FingerMove:
            return json::array({"finger-move", e.pointer, e.screen.x, e.screen.y});
        case InputEvent::FingerUp:
            return json::array({"finger-up", e.pointer, e.screen.x, e.screen.y});
        case InputEvent::ObjectDown:
            return json::array({"object-down", e.pointer, e.object});
        case InputEvent::ObjectUp:
            return json::array({"object-up", e.pointer, e.object});
        case InputEvent::FocusLost:
            return json::array({"focus-lost"});
        case InputEvent::FocusMove:
            return json::array({"focus-move", focusStepName(e.step)});
        case InputEvent::FocusDown:
            return json::array({"focus-down", e.pointer, e.object});
        case InputEvent::FocusUp:
            return json::array({"focus-up", e.pointer});
        case InputEvent::KeyOffer:
            return json::array({"key-offer", e.object});
    }
    return json::array();
}

}  // namespace

json encode(const InputEvent& e) {
    json j = encodeKind(e);
    // When in the frame it came (below 0: before its start), after the kind's
    // own values; at the frame's start nothing.
    if (e.at != 0) j.push_back(e.at);
    return j;
}

Writer::Writer(const std::string& file, const Header& h) : file_(file), out_(file, std::ios::trunc) {
    if (!out_) throw std::runtime_error(file + ": cannot write the recording");
    json j;
    j["record"] = "quorest";
    j["version"] = 1;
    j["seed"] = h.seed;
    j["screen"] = {h.width, h.height};
    j["device"] = h.handheld ? "handheld" : "other";
    // The reader refuses a density below kMinDpi, so an unset 0 has to be left out.
    if (h.dpi > 0) j["dpi"] = h.dpi;
    j["scene"] = h.scene;
    j["build"] = h.buildFile;
    json store = json::array();
    for (auto& [k, v] : h.store) {
        // The type tag tells the reader which of the variant's types to restore.
        if (std::holds_alternative<std::int32_t>(v)) store.push_back({"int", k, std::get<std::int32_t>(v)});
        else store.push_back({"float", k, std::get<float>(v)});
    }
    j["store"] = store;
    const std::string line = j.dump() + '\n';
    if (!room(line.size(), 0)) throw std::runtime_error(file + ": the recording's first line alone is too large");
    out_ << line;
    out_.flush();
}

// Whether one more line fits within what read() takes, keeping `reserve`
// bytes and a line for the end.
bool Writer::room(std::size_t lineBytes, std::size_t reserve) {
    if (full_) return false;
    const Limits l = limits();
    // The 2 stands for this line and the end line: with a bound of 10 lines the ninth is still
    // written, and the tenth is left for end().
    if (lines_ + 2 > l.lines || bytes_ + lineBytes + reserve > l.bytes) {
        full_ = true;
        std::fprintf(stderr,
                     "warning: %s: the recording stops here, at %lld lines: a recording holds at most %lld "
                     "lines and %zu bytes\n",
                     file_.c_str(), lines_, l.lines, l.bytes);
        return false;
    }
    bytes_ += lineBytes;
    ++lines_;
    return true;
}

void Writer::frame(const Frame& f) {
    json j;
    j["f"] = f.number;
    j["dt"] = f.delta;
    if (f.width > 0) j["screen"] = {f.width, f.height};
    if (!f.input.empty() || f.adClose) {
        json in = json::array();
        // Put first because the card closes before the frame; the reader keeps it as a flag, not
        // as an event.
        if (f.adClose) in.push_back(json::array({"ad-close"}));
        for (auto& e : f.input) in.push_back(encode(e));
        j["in"] = in;
    }
    const std::string line = j.dump() + '\n';
    // A MiB kept for the end line (an eighth of a lowered bound).
    if (!room(line.size(), std::min(std::size_t(1) << 20, limits().bytes / 8))) return;
    out_ << line;
    // Frames with events are flushed at once, so the input just before a crash of the game is not
    // lost in the stream's buffer.
    if (f.number % 256 == 0 || !f.input.empty()) out_.flush();
    if (!out_) throw std::runtime_error(file_ + ": writing the recording failed");
}

void Writer::end(const json& state) {
    if (full_) return;  // frames are missing: an end would not match what a replay reaches
    const std::string line = json{{"end", state}}.dump() + '\n';
    // The reserve is spent here. A state too large even for that is left out, and the recording
    // then reads as one without an end.
    if (lines_ + 1 > limits().lines || bytes_ + line.size() > limits().bytes) return;
    out_ << line;
    out_.flush();
    if (!out_) throw std::runtime_error(file_ + ": writing the recording failed");
}

void closeAdCard(Runtime& rt) { rt.ads().closeOverlay(); }

}  // namespace quorest::record
