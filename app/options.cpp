/*
 * Turns the command line into one Options value and prints the help that goes with it. parse walks
 * the arguments once, and the small checkers it calls throw std::runtime_error with the option's
 * name or the bad value, so a caller gets either complete options or an exception. After the walk
 * it fills in the defaults that depend on what was given: the content folders and, for the window,
 * the settings store's path. The help table and parse's chain of comparisons are separate lists,
 * so a new option has to be added to both.
 */
#include "app/options.h"

#include <algorithm>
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
    // The error_code overload does not throw where this link is missing or unreadable; the folders
    // fixed at build time are then used.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Two steps up from the program: /usr/local/bin/quorest gives /usr/local, and so
        // /usr/local/share/quorest.
        const fs::path share = self.parent_path().parent_path() / "share" / "quorest";
        // build.json marks a real installation. Without it, as for a program run from a build
        // folder, the compiled-in paths below apply.
        if (fs::exists(share / "content" / "build.json", ec))
            return {(share / "content").string(), (share / "generated").string()};
    }
    return {QUOREST_CONTENT_DIR, QUOREST_GENERATED_DIR};
}

namespace {

// One line for each option: its form, which command takes it, what it does.
struct OptionHelp {
    const char* form;
    // Which help list shows the option. These flags do not affect parsing, where parse has its own
    // tests of o.sim.
    bool window, sim;
    const char* what;
};

constexpr OptionHelp kOptions[] = {
    {"--scene NAME|FILE", true, true, "start in this scene (a name in the content, or a scene file)"},
    {"--store PATH", true, true, "keep the settings in PATH (quorest sim: in memory without it)"},
    {"--set int:KEY=V", true, true, "put a whole number in the store before the start"},
    {"--set float:KEY=V", true, true, "put a number in the store before the start"},
    {"--seed N", true, true, "seed the game's random numbers (0 to 2^64-1)"},
    {"--handheld", true, true, "the handheld device class (a phone's layout and input)"},
    {"--dpi N", true, true, "the screen's pixels per inch (50 to 2000)"},
    {"--fps N", true, true, "N frames a second of virtual time (window: no sound device)"},
    {"--content DIR", true, true, "read the game's content from DIR (repeatable)"},
    {"--replay FILE", true, true, "play a recording's input back"},
    {"--windowed WxH", true, false, "a window of this size (default 1280x720)"},
    {"--fullscreen", true, false, "fill the screen"},
    {"--screenshot FILE", true, false, "save a PNG of the screen after --after-steps, then quit"},
    {"--after-steps N", true, false, "the fixed steps before the screenshot"},
    {"--record FILE", true, false, "record the run's input and timing to FILE"},
    {"--software", true, false, "draw with the software renderer"},
    {"--screen WxH", false, true, "the virtual screen's size (default 1280x720)"},
    {"--script FILE", false, true, "timed input (taps, keys) from FILE"},
    {"--steps N", false, true, "run N fixed steps"},
    {"--until-scene NAME", false, true, "run until scene NAME starts (fails if it never does)"},
    {"--report FILE|-", false, true, "write the JSON report to FILE, or - for standard output"},
    {"--watch OBJECT.Component.field", false, true, "add this field's last value to the report (repeatable)"},
    {"--quiet", false, true, "no progress lines on standard error"},
    {"--help, -h", true, true, "this list"},
    {"--version", true, true, "the game's version"},
};

}  // namespace

std::string version() { return std::string("quorest ") + QUOREST_VERSION; }

std::string usage(bool sim) {
    std::string s = sim ? "usage: quorest sim [OPTION]...  the game headless, at a fixed virtual time step\n"
                        : "usage: quorest [OPTION]...      the game in a window\n"
                          "       quorest sim [OPTION]...  the same game headless (quorest sim --help)\n";
    s += "options:\n";
    for (const OptionHelp& o : kOptions) {
        if (!(sim ? o.sim : o.window)) continue;
        std::string form = o.form;
        // Pads the form to 32 characters so the descriptions line up: "--seed N" gets 24 spaces.
        // The max keeps a longer form from being cut off.
        form.resize(std::max<std::size_t>(form.size(), 32), ' ');
        s += "  " + form + " " + o.what + "\n";
    }
    return s;
}

namespace {

// A whole number that is all of `s` (no sign for unsigned types, no trailing
// characters, no white space), within [lo, hi].
template <typename T>
bool wholeNumber(const std::string& s, T lo, T hi, T& v) {
    const char* end = s.data() + s.size();
    // from_chars takes neither leading white space nor a plus sign, and reports overflow through
    // ec instead of wrapping.
    const auto [ptr, ec] = std::from_chars(s.data(), end, v);
    // ptr == end refuses trailing characters such as the "x" in "12x". A number outside the range
    // has already been stored in v, so v is to be used only when this returns true.
    return ec == std::errc() && ptr == end && !s.empty() && v >= lo && v <= hi;
}

void size(const std::string& opt, const std::string& s, int& w, int& h) {
    // Splits at the first x: "1280x720" gives "1280" and "720". In "1280x720x2" the second part is
    // "720x2", which wholeNumber refuses.
    const auto x = s.find('x');
    if (x == std::string::npos || !wholeNumber(s.substr(0, x), 16, 16384, w) ||
        !wholeNumber(s.substr(x + 1), 16, 16384, h))
        throw std::runtime_error(opt + " expects WIDTHxHEIGHT, each 16 to 16384, got \"" + s + "\"");
}

long long number(const std::string& opt, const std::string& s, long long lo, long long hi) {
    long long v = 0;
    // Both limits are included, so "--dpi 50" passes and "--dpi 49" throws.
    if (!wholeNumber(s, lo, hi, v))
        throw std::runtime_error(opt + " expects a whole number from " + std::to_string(lo) + " to " +
                                 std::to_string(hi) + ", got \"" + s + "\"");
    return v;
}

std::string contentFolder(const std::string& dir) {
    std::error_code ec;
    // With the error_code, a path that cannot be examined gets the same message as one that does
    // not exist.
    if (!std::filesystem::is_directory(dir, ec)) throw std::runtime_error("--content: no folder \"" + dir + "\"");
    return dir;
}

}  // namespace

Options parse(int argc, char** argv) {
    Options o;
    std::vector<std::string> a(argv + 1, argv + argc);
    std::size_t i = 0;
    // "sim" is a command only as the first argument; anywhere else it is an unknown option or some
    // option's value.
    if (!a.empty() && a[0] == "sim") {
        o.sim = true;
        ++i;
    }
    std::vector<std::string> content;
    auto value = [&](const std::string& opt) -> std::string {
        // A value is never an option: "--store --steps 10" lacks the store's path.
        if (i + 1 >= a.size() || a[i + 1].rfind("--", 0) == 0) throw std::runtime_error(opt + " needs a value");
        // Moves the loop's index onto the value, so the loop's own ++i then goes to the next
        // option. A single dash is accepted, which lets "--report -" through.
        return a[++i];
    };
    for (; i < a.size(); ++i) {
        // A reference to the element, not to the index: s still names the option after value() has
        // advanced i, so error messages show the right name.
        const std::string& s = a[i];
        // Help and version only set flags, so the rest of the line is still checked and a later
        // bad option throws.
        if (s == "--help" || s == "-h") o.help = true;
        else if (s == "--version") o.version = true;
        else if (s == "--store") o.sim_.storePath = value(s);
        else if (s == "--seed") o.sim_.seed = common::parseSeed(s, value(s));
        else if (s == "--handheld") o.sim_.handheld = true;
        else if (s == "--dpi") o.sim_.dpi = static_cast<float>(number(s, value(s), 50, 2000));
        else if (s == "--content") content.push_back(contentFolder(value(s)));
        else if (s == "--scene") o.sim_.scene = value(s);
        else if (o.sim && s == "--screen") size(s, value(s), o.sim_.width, o.sim_.height);
        else if (s == "--fps") {
            // One option feeds both frontends. windowFps stays 0 without it, which leaves the
            // window on real time.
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
    // Folders given with --content replace the default ones; they are not added to them.
    o.sim_.contentRoots = content.empty() ? defaultContentRoots() : content;
    // The window always gets a stored file for its settings, while the simulation keeps an empty
    // path and so holds them in memory.
    if (o.sim_.storePath.empty() && !o.sim) o.sim_.storePath = SettingsStore::defaultPath();
    return o;
}

}  // namespace quorest::app
