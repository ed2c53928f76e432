#include "app/options.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/store/settings_store.h"

namespace quorest::app {

std::vector<std::string> defaultContentRoots() {
    // An installed game keeps its content beside the program; a build uses the source tree.
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path share = self.parent_path().parent_path() / "share" / "quorest";
        if (fs::exists(share / "content" / "build.json", ec))
            return {(share / "content").string(), (share / "generated").string()};
    }
    return {QUOREST_CONTENT_DIR, QUOREST_GENERATED_DIR};
}

std::string usage() {
    return "usage: quorest [--store PATH] [--windowed WxH | --fullscreen] [--screenshot FILE --after-steps N]\n"
           "               [--record FILE] [--replay FILE] [--seed N] [--handheld] [--content DIR]...\n"
           "               [--scene NAME|FILE] [--set int:KEY=V] [--set float:KEY=V] [--fps N] [--software]\n"
           "       quorest sim [--scene NAME|FILE] [--store PATH] [--set int:KEY=V] [--set float:KEY=V]\n"
           "               [--seed N] [--screen WxH] [--handheld] [--fps N] [--script FILE]\n"
           "               [--steps N | --until-scene NAME] [--report FILE|-] [--watch OBJECT.Component.field]\n"
           "               [--content DIR]... [--quiet] [--replay FILE]\n";
}

namespace {

void size(const std::string& s, int& w, int& h) {
    const auto x = s.find('x');
    try {
        if (x == std::string::npos) throw std::invalid_argument(s);
        w = std::stoi(s.substr(0, x));
        h = std::stoi(s.substr(x + 1));
    } catch (const std::exception&) {
        throw std::runtime_error("expected WIDTHxHEIGHT, got \"" + s + "\"");
    }
    if (w < 16 || h < 16 || w > 16384 || h > 16384) throw std::runtime_error("screen size out of range: " + s);
}

long long number(const std::string& opt, const std::string& s) {
    try {
        std::size_t used = 0;
        long long v = std::stoll(s, &used);
        if (used != s.size()) throw std::invalid_argument(s);
        return v;
    } catch (const std::exception&) {
        throw std::runtime_error(opt + " expects a whole number, got \"" + s + "\"");
    }
}

}  // namespace

Options parse(int argc, char** argv) {
    Options o;
    std::vector<std::string> a(argv + 1, argv + argc);
    std::size_t i = 0;
    if (!a.empty() && a[0] == "sim") { o.sim = true; ++i; }
    std::vector<std::string> content;
    auto value = [&](const std::string& opt) -> std::string {
        if (i + 1 >= a.size()) throw std::runtime_error(opt + " needs a value");
        return a[++i];
    };
    for (; i < a.size(); ++i) {
        const std::string& s = a[i];
        if (s == "--help" || s == "-h") o.help = true;
        else if (s == "--store") o.sim_.storePath = value(s);
        else if (s == "--seed") o.sim_.seed = static_cast<std::uint64_t>(number(s, value(s)));
        else if (s == "--handheld") o.sim_.handheld = true;
        else if (s == "--content") content.push_back(value(s));
        else if (s == "--scene") o.sim_.scene = value(s);
        else if (o.sim && s == "--screen") size(value(s), o.sim_.width, o.sim_.height);
        else if (s == "--fps") {
            o.sim_.fps = static_cast<int>(number(s, value(s)));
            if (o.sim_.fps < 1 || o.sim_.fps > 10000) throw std::runtime_error("--fps out of range");
            o.windowFps = o.sim_.fps;
        } else if (o.sim && s == "--script") o.scriptFile = value(s);
        else if (o.sim && s == "--steps") o.sim_.steps = number(s, value(s));
        else if (o.sim && s == "--until-scene") o.sim_.untilScene = value(s);
        else if (o.sim && s == "--report") o.reportFile = value(s);
        else if (o.sim && s == "--watch") o.sim_.watch.push_back(value(s));
        else if (o.sim && s == "--quiet") o.sim_.quiet = true;
        else if (s == "--set") {
            // int:KEY=V or float:KEY=V
            const std::string v = value(s);
            const auto colon = v.find(':'), eq = v.find('=');
            if (colon == std::string::npos || eq == std::string::npos || eq < colon)
                throw std::runtime_error("--set expects int:KEY=V or float:KEY=V, got \"" + v + "\"");
            const std::string type = v.substr(0, colon), key = v.substr(colon + 1, eq - colon - 1), val = v.substr(eq + 1);
            if (key.empty()) throw std::runtime_error("--set: empty key");
            try {
                std::size_t used = 0;
                if (type == "int") {
                    long long n = std::stoll(val, &used);
                    if (used != val.size() || n < INT32_MIN || n > INT32_MAX) throw std::invalid_argument(val);
                    o.sim_.sets.emplace_back(key, static_cast<std::int32_t>(n));
                } else if (type == "float") {
                    float f = std::stof(val, &used);
                    if (used != val.size()) throw std::invalid_argument(val);
                    o.sim_.sets.emplace_back(key, f);
                } else {
                    throw std::runtime_error("--set: type must be int or float, got \"" + type + "\"");
                }
            } catch (const std::invalid_argument&) {
                throw std::runtime_error("--set: bad " + type + " value \"" + val + "\"");
            } catch (const std::out_of_range&) {
                throw std::runtime_error("--set: value out of range \"" + val + "\"");
            }
        } else if (!o.sim && s == "--windowed") size(value(s), o.windowW, o.windowH);
        else if (!o.sim && s == "--fullscreen") o.fullscreen = true;
        else if (!o.sim && s == "--screenshot") o.screenshot = value(s);
        else if (!o.sim && s == "--after-steps") o.afterSteps = number(s, value(s));
        else if (!o.sim && s == "--record") o.record = value(s);
        else if (s == "--replay") o.replay = value(s);
        else if (!o.sim && s == "--software") o.software = true;
        else throw std::runtime_error("unknown option \"" + s + "\"\n" + usage());
    }
    o.sim_.contentRoots = content.empty() ? defaultContentRoots() : content;
    if (o.sim_.storePath.empty() && !o.sim) o.sim_.storePath = SettingsStore::defaultPath();
    return o;
}

}  // namespace quorest::app
