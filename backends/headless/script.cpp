#include "backends/headless/script.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

#include "platform/base/file_read.h"
#include "platform/input/focus.h"

namespace quorest::headless {

std::vector<ScriptAction> parseScript(const std::string& text, const std::string& fileName) {
    std::vector<ScriptAction> out;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    auto fail = [&](const std::string& what) {
        throw std::runtime_error(fileName + ":" + std::to_string(n) + ": " + what);
    };
    while (std::getline(in, line)) {
        ++n;
        if (auto h = line.find('#'); h != std::string::npos) line.resize(h);
        std::istringstream ls(line);
        std::string first;
        if (!(ls >> first)) continue;
        ScriptAction a;
        a.line = n;
        if (first == "scene") {
            a.kind = ScriptAction::WaitScene;
            if (!(ls >> a.object)) fail("\"scene\" needs a scene name");
            out.push_back(a);
            continue;
        }
        try {
            std::size_t used = 0;
            if (!first.empty() && first.back() == 'f') {
                a.frames = std::stoll(first.substr(0, first.size() - 1), &used);
                if (used != first.size() - 1 || a.frames < 0) fail("bad frame count \"" + first + "\"");
            } else {
                std::string num = first;
                if (!num.empty() && num.back() == 's') num.pop_back();
                a.seconds = std::stod(num, &used);
                if (used != num.size() || !(a.seconds >= 0) || !std::isfinite(a.seconds))
                    fail("bad time \"" + first + "\"");
            }
        } catch (const std::invalid_argument&) {
            fail("a line starts with a time (\"2.5s\" or \"120f\") or \"scene NAME\", not \"" + first + "\"");
        } catch (const std::out_of_range&) {
            fail("time out of range: \"" + first + "\"");
        }
        std::string verb;
        if (!(ls >> verb)) fail("missing action after the time");
        auto needFinger = [&] {
            if (!(ls >> a.finger) || a.finger < 0) fail("\"" + verb + "\" needs a finger number");
        };
        auto needObject = [&] {
            if (!(ls >> a.object)) fail("\"" + verb + "\" needs an object name");
            std::string rest;
            // Object names may contain spaces ("Khen (3)"): take the rest of the line.
            std::getline(ls, rest);
            while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.pop_back();
            if (!rest.empty()) a.object += rest;
        };
        if (verb == "tap") { a.kind = ScriptAction::Tap; needObject(); }
        else if (verb == "down") { a.kind = ScriptAction::Down; needFinger(); needObject(); }
        else if (verb == "move") { a.kind = ScriptAction::Move; needFinger(); needObject(); }
        else if (verb == "up") { a.kind = ScriptAction::Up; needFinger(); }
        else if (verb == "click") { a.kind = ScriptAction::Click; needObject(); }
        else if (verb == "mouse-move") { a.kind = ScriptAction::MouseMove; needObject(); }
        else if (verb == "mouse-down") { a.kind = ScriptAction::MouseDown; needObject(); }
        else if (verb == "mouse-up") { a.kind = ScriptAction::MouseUp; needObject(); }
        else if (verb == "key-down") { a.kind = ScriptAction::KeyDown; needObject(); }
        else if (verb == "key-up") { a.kind = ScriptAction::KeyUp; needObject(); }
        else if (verb == "press") { a.kind = ScriptAction::Press; needObject(); }
        else if (verb == "focus") {
            a.kind = ScriptAction::Focus;
            FocusStep step{};
            if (!(ls >> a.object) || !focusStepFromName(a.object, step))
                fail("\"focus\" needs a step: next, previous, up, down, left or right");
        }
        else if (verb == "confirm") { a.kind = ScriptAction::Confirm; }
        else if (verb == "stall") {
            a.kind = ScriptAction::Stall;
            std::string d;
            if (!(ls >> d)) fail("\"stall\" needs a duration, as \"0.5s\"");
            if (!d.empty() && d.back() == 's') d.pop_back();
            std::size_t used = 0;
            try {
                a.stall = std::stod(d, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            // Up to an hour: longer is a typing error, not a stall to model.
            if (d.empty() || used != d.size() || !(a.stall >= 0 && a.stall <= 3600))
                fail("\"stall\" needs a duration from 0s to 3600s, not \"" + d + "\"");
        }
        else if (verb == "focus-lost") { a.kind = ScriptAction::FocusLost; }
        else fail("unknown action \"" + verb + "\"");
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
