#include "app/options.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "backends/common/option_values.h"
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
           "               [--record FILE] [--replay FILE] [--seed N] [--handheld] [--dpi N] [--content DIR]...\n"
           "               [--scene NAME|FILE] [--set int:KEY=V] [--set float:KEY=V] [--fps N] [--software]\n"
           "       quorest sim [--scene NAME|FILE] [--store PATH] [--set int:KEY=V] [--set float:KEY=V]\n"
           "               [--seed N] [--screen WxH] [--handheld] [--dpi N] [--fps N] [--script FILE]\n"
           "               [--steps N | --until-scene NAME] [--report FILE|-] [--watch OBJECT.Component.field]\n"
           "               [--content DIR]... [--quiet] [--replay FILE]\n";
}

namespace {

// A whole number that is all of `s` (no sign for unsigned types, no trailing
// characters, no white space), within [lo, hi].
template <typename T>
bool wholeNumber(const std::string& s, T lo, T hi, T& v) {
    const char* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, v);
    return ec == std::errc() && ptr == end && !s.empty() && v >= lo && v <= hi;
}

void size(const std::string& opt, const std::string& s, int& w, int& h) {
    const auto x = s.find('x');
    if (x == std::string::npos || !wholeNumber(s.substr(0, x), 16, 16384, w) ||
        !wholeNumber(s.substr(x + 1), 16, 16384, h))
        throw std::runtime_error(opt + " expects WIDTHxHEIGHT, each 16 to 16384, got \"" + s + "\"");
}

long long number(const std::string& opt, const std::string& s, long long lo, long long hi) {
    long long v = 0;
    if (!wholeNumber(s, lo, hi, v))
        throw std::runtime_error(opt + " expects a whole number from " + std::to_string(lo) + " to " +
                                 std::to_string(hi) + ", got \"" + s + "\"");
    return v;
}

std::string contentFolder(const std::string& dir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) throw std::runtime_error("--content: no folder \"" + dir + "\"");
    return dir;
}

}  // namespace

Options parse(int argc, char** argv) {
    Options o;
    std::vector<std::string> a(argv + 1, argv + argc);
    std::size_t i = 0;
    if (!a.empty() && a[0] == "sim") { o.sim = true; ++i; }
    std::vector<std::string> content;
    auto value = [&](const std::string& opt) -> std::string {
        // A value is never an option: "--store --steps 10" lacks the store's path.
        if (i + 1 >= a.size() || a[i + 1].rfind("--", 0) == 0) throw std::runtime_error(opt + " needs a value");
        return a[++i];
    };
    for (; i < a.size(); ++i) {
        const std::string& s = a[i];
        if (s == "--help" || s == "-h") o.help = true;
        else if (s == "--store") o.sim_.storePath = value(s);
        else if (s == "--seed") o.sim_.seed = common::parseSeed(s, value(s));
        else if (s == "--handheld") o.sim_.handheld = true;
        else if (s == "--dpi") o.sim_.dpi = static_cast<float>(number(s, value(s), 50, 2000));
        else if (s == "--content") content.push_back(contentFolder(value(s)));
        else if (s == "--scene") o.sim_.scene = value(s);
        else if (o.sim && s == "--screen") size(s, value(s), o.sim_.width, o.sim_.height);
        else if (s == "--fps") {
            o.sim_.fps = static_cast<int>(number(s, value(s), 1, 10000));
            o.windowFps = o.sim_.fps;
        } else if (o.sim && s == "--script") o.scriptFile = value(s);
        else if (o.sim && s == "--steps") o.sim_.steps = number(s, value(s), 0, INT64_MAX);
        else if (o.sim && s == "--until-scene") o.sim_.untilScene = value(s);
        else if (o.sim && s == "--report") o.reportFile = value(s);
        else if (o.sim && s == "--watch") o.sim_.watch.push_back(value(s));
        else if (o.sim && s == "--quiet") o.sim_.quiet = true;
        else if (s == "--set") o.sim_.sets.push_back(common::parseStoreValue(s, value(s)));
        else if (!o.sim && s == "--windowed") size(s, value(s), o.windowW, o.windowH);
        else if (!o.sim && s == "--fullscreen") o.fullscreen = true;
        else if (!o.sim && s == "--screenshot") o.screenshot = value(s);
        else if (!o.sim && s == "--after-steps") o.afterSteps = number(s, value(s), 0, INT64_MAX);
        else if (!o.sim && s == "--record") o.record = value(s);
        else if (s == "--replay") o.replay = value(s);
        else if (!o.sim && s == "--software") o.software = true;
        else throw std::runtime_error("unknown option \"" + s + "\" (quorest --help lists the options)");
    }
    o.sim_.contentRoots = content.empty() ? defaultContentRoots() : content;
    if (o.sim_.storePath.empty() && !o.sim) o.sim_.storePath = SettingsStore::defaultPath();
    return o;
}

}  // namespace quorest::app
