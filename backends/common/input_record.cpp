#include "backends/common/input_record.h"

#include <cstdio>
#include <stdexcept>
#include <variant>

#include "platform/runtime/runtime.h"

namespace quorest::record {

std::vector<std::string> differences(const json& want, const json& got) {
    std::vector<std::string> out;
    for (auto& [k, v] : want.items()) {
        if (!got.contains(k)) { out.push_back(k + ": missing"); continue; }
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

json encode(const InputEvent& e) {
    switch (e.type) {
        case InputEvent::MouseMove: return json::array({"mouse-move", e.screen.x, e.screen.y});
        case InputEvent::MouseDown: return json::array({"mouse-down", e.screen.x, e.screen.y});
        case InputEvent::MouseUp: return json::array({"mouse-up", e.screen.x, e.screen.y});
        case InputEvent::FingerDown: return json::array({"finger-down", e.pointer, e.screen.x, e.screen.y});
        case InputEvent::FingerMove: return json::array({"finger-move", e.pointer, e.screen.x, e.screen.y});
        case InputEvent::FingerUp: return json::array({"finger-up", e.pointer, e.screen.x, e.screen.y});
        case InputEvent::ObjectDown: return json::array({"object-down", e.pointer, e.object});
        case InputEvent::ObjectUp: return json::array({"object-up", e.pointer, e.object});
        case InputEvent::FocusLost: return json::array({"focus-lost"});
    }
    return json::array();
}

InputEvent decode(const json& j) {
    if (!j.is_array() || j.empty() || !j[0].is_string()) throw std::runtime_error("an input event is [\"kind\", ...]");
    const std::string k = j[0].get<std::string>();
    InputEvent e;
    auto num = [&](std::size_t i) {
        if (i >= j.size() || !j[i].is_number()) throw std::runtime_error("\"" + k + "\" needs a number at " + std::to_string(i));
        return j[i];
    };
    if (k == "mouse-move" || k == "mouse-down" || k == "mouse-up") {
        e.type = k == "mouse-move" ? InputEvent::MouseMove : k == "mouse-down" ? InputEvent::MouseDown : InputEvent::MouseUp;
        e.pointer = -1;
        e.screen = {num(1).get<float>(), num(2).get<float>()};
    } else if (k == "finger-down" || k == "finger-move" || k == "finger-up") {
        e.type = k == "finger-down" ? InputEvent::FingerDown : k == "finger-move" ? InputEvent::FingerMove : InputEvent::FingerUp;
        e.pointer = num(1).get<int>();
        e.screen = {num(2).get<float>(), num(3).get<float>()};
    } else if (k == "object-down" || k == "object-up") {
        e.type = k == "object-down" ? InputEvent::ObjectDown : InputEvent::ObjectUp;
        e.pointer = num(1).get<int>();
        if (j.size() < 3 || !j[2].is_string()) throw std::runtime_error("\"" + k + "\" needs an object name");
        e.object = j[2].get<std::string>();
    } else if (k == "focus-lost") {
        e.type = InputEvent::FocusLost;
    } else {
        throw std::runtime_error("unknown input event \"" + k + "\"");
    }
    return e;
}

Writer::Writer(const std::string& file, const Header& h) : file_(file), out_(file, std::ios::trunc) {
    if (!out_) throw std::runtime_error(file + ": cannot write the recording");
    json j;
    j["record"] = "quorest";
    j["version"] = 1;
    j["seed"] = h.seed;
    j["screen"] = {h.width, h.height};
    j["device"] = h.handheld ? "handheld" : "other";
    if (h.dpi > 0) j["dpi"] = h.dpi;
    j["scene"] = h.scene;
    j["build"] = h.buildFile;
    json store = json::array();
    for (auto& [k, v] : h.store) {
        if (std::holds_alternative<std::int32_t>(v)) store.push_back({"int", k, std::get<std::int32_t>(v)});
        else store.push_back({"float", k, std::get<float>(v)});
    }
    j["store"] = store;
    out_ << j.dump() << '\n';
    out_.flush();
}

void Writer::frame(const Frame& f) {
    json j;
    j["f"] = f.number;
    j["dt"] = f.delta;
    if (f.width > 0) j["screen"] = {f.width, f.height};
    if (!f.input.empty() || f.adClose) {
        json in = json::array();
        if (f.adClose) in.push_back(json::array({"ad-close"}));
        for (auto& e : f.input) in.push_back(encode(e));
        j["in"] = in;
    }
    out_ << j.dump() << '\n';
    if (f.number % 256 == 0 || !f.input.empty()) out_.flush();
    if (!out_) throw std::runtime_error(file_ + ": writing the recording failed");
}

void Writer::end(const json& state) {
    out_ << json{{"end", state}}.dump() << '\n';
    out_.flush();
    if (!out_) throw std::runtime_error(file_ + ": writing the recording failed");
}

Recording read(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file + ": cannot read the recording");
    Recording r;
    std::string line;
    long long lineNo = 0;
    bool header = false;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty()) continue;
        auto where = [&](const std::string& what) { return file + ":" + std::to_string(lineNo) + ": " + what; };
        json j = json::parse(line, nullptr, false);
        if (j.is_discarded()) {
            if (in.peek() == EOF) break;  // a last line cut short
            throw std::runtime_error(where("not a JSON line"));
        }
        try {
            if (!header) {
                if (!j.is_object() || j.value("record", "") != "quorest")
                    throw std::runtime_error("not a quorest recording (the first line has no \"record\":\"quorest\")");
                if (j.value("version", 0) != 1)
                    throw std::runtime_error("recording version " + j.value("version", json()).dump() + " is not 1");
                r.header.seed = j.at("seed").get<std::uint64_t>();
                r.header.width = j.at("screen").at(0).get<int>();
                r.header.height = j.at("screen").at(1).get<int>();
                r.header.handheld = j.value("device", "other") == "handheld";
                r.header.dpi = j.value("dpi", 0.0f);
                r.header.scene = j.value("scene", "");
                r.header.buildFile = j.value("build", "build.json");
                for (auto& s : j.value("store", json::array())) {
                    const std::string type = s.at(0).get<std::string>(), key = s.at(1).get<std::string>();
                    if (type == "int") r.header.store.emplace_back(key, s.at(2).get<std::int32_t>());
                    else if (type == "float") r.header.store.emplace_back(key, s.at(2).get<float>());
                    else throw std::runtime_error("store values are [\"int\"|\"float\", key, value]");
                }
                header = true;
                continue;
            }
            if (j.contains("end")) {
                r.end = j["end"];
                continue;
            }
            Frame f;
            f.number = j.at("f").get<long long>();
            f.delta = j.at("dt").get<double>();
            if (!(f.delta >= 0) || f.delta > 3600) throw std::runtime_error("frame delta out of range");
            if (f.number != static_cast<long long>(r.frames.size()))
                throw std::runtime_error("frame " + std::to_string(f.number) + " where frame " +
                                         std::to_string(r.frames.size()) + " was expected");
            if (j.contains("screen")) {
                f.width = j["screen"].at(0).get<int>();
                f.height = j["screen"].at(1).get<int>();
                if (f.width < 1 || f.height < 1) throw std::runtime_error("screen size out of range");
            }
            for (auto& e : j.value("in", json::array())) {
                if (e.is_array() && e.size() == 1 && e[0] == "ad-close") f.adClose = true;
                else f.input.push_back(decode(e));
            }
            r.frames.push_back(std::move(f));
        } catch (const std::runtime_error& e) {
            throw std::runtime_error(where(e.what()));
        } catch (const json::exception& e) {
            throw std::runtime_error(where(std::string("unexpected content: ") + e.what()));
        }
    }
    if (!header) throw std::runtime_error(file + ": empty recording");
    return r;
}

void closeAdCard(Runtime& rt) { rt.ads().closeOverlay(); }

}  // namespace quorest::record
