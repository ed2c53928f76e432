/*
 * Turns the text of an input script into a list of ScriptAction, in file order, skipping lines
 * that hold only blanks or a comment. parseScript looks at a line's first word: "scene" makes a
 * wait, anything else must be a time, which readTime stores before readAction looks up the verb.
 * The verb's arguments are then read from the same stream, each reader starting where the last one
 * stopped, so the order of the calls is the grammar. The first bad line throws through
 * ScriptLine::fail, and no partial list comes back.
 */
#include "backends/headless/script.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

#include "platform/base/file_read.h"
#include "platform/input/focus.h"

namespace quorest::headless {

namespace {

// One line of a script, for its messages ("run.txt:12: ...").
struct ScriptLine {
    // A reference, not a copy: the string given to parseScript has to outlive this, which it does
    // as a local there.
    const std::string& file;
    int number = 0;

    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error(file + ":" + std::to_string(number) + ": " + what);
    }
};

// The time a line starts with: frames ("120f") or seconds ("2.5s", "2.5").
void readTime(const std::string& first, ScriptAction& a, const ScriptLine& at) {
    // fail() throws std::runtime_error, which neither handler below catches, so a message raised
    // inside the try gets out unchanged.
    try {
        std::size_t used = 0;
        if (!first.empty() && first.back() == 'f') {
            a.frames = std::stoll(first.substr(0, first.size() - 1), &used);
            // stoll stops at the first character it cannot use: "1.5f" gives 1 with used = 1
            // instead of 3, and is refused.
            if (used != first.size() - 1 || a.frames < 0) at.fail("bad frame count \"" + first + "\"");
        } else {
            std::string num = first;
            if (!num.empty() && num.back() == 's') num.pop_back();
            a.seconds = std::stod(num, &used);
            // Written as !(x >= 0) so that "nan", which stod accepts, fails too; "infinity" is
            // left to isfinite.
            if (used != num.size() || !(a.seconds >= 0) || !std::isfinite(a.seconds))
                at.fail("bad time \"" + first + "\"");
        }
    } catch (const std::invalid_argument&) {
        at.fail("a line starts with a time (\"2.5s\" or \"120f\") or \"scene NAME\", not \"" + first + "\"");
    } catch (const std::out_of_range&) {
        at.fail("time out of range: \"" + first + "\"");
    }
}

// Object names may contain spaces ("Khen (3)"): the rest of the line.
void readObject(std::istringstream& ls, const std::string& verb, ScriptAction& a, const ScriptLine& at) {
    // For "Khen (3)" the >> takes "Khen" and getline the rest, " (3)", so spaces inside a name
    // survive. The trim below also drops the carriage return of a Windows line end.
    if (!(ls >> a.object)) at.fail("\"" + verb + "\" needs an object name");
    std::string rest;
    std::getline(ls, rest);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.pop_back();
    if (!rest.empty()) a.object += rest;
}

// Up to an hour: longer is a typing error, not a stall to model.
void readStall(std::istringstream& ls, ScriptAction& a, const ScriptLine& at) {
    std::string d;
    if (!(ls >> d)) at.fail("\"stall\" needs a duration, as \"0.5s\"");
    if (!d.empty() && d.back() == 's') d.pop_back();
    std::size_t used = 0;
    try {
        a.stall = std::stod(d, &used);
    } catch (const std::exception&) {
        // A failed conversion leaves a.stall at 0, which is in range; used = 0 against a non-empty
        // d is what makes the check below refuse it.
        used = 0;
    }
    if (d.empty() || used != d.size() || !(a.stall >= 0 && a.stall <= 3600))
        at.fail("\"stall\" needs a duration from 0s to 3600s, not \"" + d + "\"");
}

// A focus step by name, kept in the object field.
void readFocus(std::istringstream& ls, ScriptAction& a, const ScriptLine& at) {
    FocusStep step{};
    // Only the name is kept. Converting it here makes a misspelt step fail at parse time, with its
    // line number.
    if (!(ls >> a.object) || !focusStepFromName(a.object, step))
        at.fail("\"focus\" needs a step: next, previous, up, down, left or right");
}

// The actions after a time, and what each reads after its name.
struct Verb {
    const char* name;
    ScriptAction::Kind kind;
    bool finger;  // a finger number
    bool object;  // then an object name
};
constexpr Verb kVerbs[] = {
    {"tap", ScriptAction::Tap, false, true},
    {"down", ScriptAction::Down, true, true},
    {"move", ScriptAction::Move, true, true},
    {"up", ScriptAction::Up, true, false},
    {"click", ScriptAction::Click, false, true},
    {"mouse-move", ScriptAction::MouseMove, false, true},
    {"mouse-down", ScriptAction::MouseDown, false, true},
    {"mouse-up", ScriptAction::MouseUp, false, true},
    {"key-down", ScriptAction::KeyDown, false, true},
    {"key-up", ScriptAction::KeyUp, false, true},
    {"press", ScriptAction::Press, false, true},
    {"focus", ScriptAction::Focus, false, false},
    {"confirm", ScriptAction::Confirm, false, false},
    {"stall", ScriptAction::Stall, false, false},
    {"focus-lost", ScriptAction::FocusLost, false, false},
};

void readAction(std::istringstream& ls, ScriptAction& a, const ScriptLine& at) {
    std::string verb;
    if (!(ls >> verb)) at.fail("missing action after the time");
    for (const Verb& v : kVerbs) {
        if (verb != v.name) continue;
        a.kind = v.kind;
        if (v.finger && (!(ls >> a.finger) || a.finger < 0)) at.fail("\"" + verb + "\" needs a finger number");
        if (v.object) readObject(ls, verb, a, at);
        if (v.kind == ScriptAction::Stall) readStall(ls, a, at);
        if (v.kind == ScriptAction::Focus) readFocus(ls, a, at);
        return;
    }
    at.fail("unknown action \"" + verb + "\"");
}

}  // namespace

std::vector<ScriptAction> parseScript(const std::string& text, const std::string& fileName) {
    std::vector<ScriptAction> out;
    std::istringstream in(text);
    std::string line;
    ScriptLine at{fileName};
    while (std::getline(in, line)) {
        ++at.number;
        // The cut comes before any parsing, so a '#' ends the line even inside an object name. The
        // line is already counted, which keeps message numbers equal to the file's.
        if (auto h = line.find('#'); h != std::string::npos) line.resize(h);
        std::istringstream ls(line);
        std::string first;
        if (!(ls >> first)) continue;
        ScriptAction a;
        a.line = at.number;
        if (first == "scene") {
            a.kind = ScriptAction::WaitScene;
            if (!(ls >> a.object)) at.fail("\"scene\" needs a scene name");
        } else {
            readTime(first, a, at);
            readAction(ls, a, at);
        }
        out.push_back(a);
    }
    return out;
}

std::vector<ScriptAction> readScript(const std::string& file) {
    // A pipe is a script too (a shell's `<(...)`); a folder or a stream without end is not.
    std::string error;
    const auto text = readWholeFile(file, error, {16u << 20, false});
    if (!text) throw std::runtime_error(file + ": cannot read the script: " + error);
    return parseScript(*text, file);
}

}  // namespace quorest::headless
