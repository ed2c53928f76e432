// The settings file on arbitrary bytes, through the text parser and through
// SettingsStore::load with a good backup beside it. What loads must match what
// the parser makes of the bytes (or the backup, for a file that cannot be
// used); what saves must read back the same, bit for bit, without a warning;
// and a bad file must never become the backup.
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/base/log.h"
#include "platform/store/settings_file.h"
#include "platform/store/settings_store.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using namespace quorest;
using fuzz::check;
using Values = settings_file::Values;

// The same keys, types and values; floats by their bits, except that a NaN
// keeps only its sign (the file writes "nan" or "-nan").
bool sameValues(const Values& a, const Values& b) {
    if (a.size() != b.size()) return false;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        if (ia->first != ib->first || ia->second.index() != ib->second.index()) return false;
        if (const auto* i = std::get_if<std::int32_t>(&ia->second)) {
            if (*i != std::get<std::int32_t>(ib->second)) return false;
            continue;
        }
        const float x = std::get<float>(ia->second), y = std::get<float>(ib->second);
        if (std::isnan(x) || std::isnan(y)) {
            if (!std::isnan(x) || !std::isnan(y) || std::signbit(x) != std::signbit(y)) return false;
        } else if (std::bit_cast<std::uint32_t>(x) != std::bit_cast<std::uint32_t>(y)) {
            return false;
        }
    }
    return true;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int warningCount(const Log& log) {
    int n = 0;
    for (const auto& l : log.lines()) n += l.rfind("warning: ", 0) == 0;
    return n;
}

std::string linesOf(const Log& log) {
    std::string s;
    for (const auto& l : log.lines()) s += "\n  " + l;
    return s;
}

void checkParser(std::string_view text) {
    const settings_file::Contents c = settings_file::parse(text);
    if (!c.readable) {
        check(c.values.empty() && c.problems.empty(), "an unreadable file still gave values or line problems");
        check(!c.whyUnreadable.empty(), "an unreadable file without a reason");
        return;
    }
    int last = 0;
    for (const auto& p : c.problems) {
        check(p.line >= 1 && p.line >= last, "line problems out of file order");
        check(!p.what.empty(), "a line problem without words");
        last = p.line;
    }
    for (const auto& [key, value] : c.values) check(settings_file::isValidKey(key), "the parser kept a bad key");

    // What is written reads back the same, cleanly, and writes the same text again.
    const std::string written = settings_file::write(c.values);
    const settings_file::Contents again = settings_file::parse(written);
    check(again.readable && again.problems.empty(), "the written file does not read back cleanly:\n" + written);
    check(sameValues(again.values, c.values), "the written file reads back other values:\n" + written);
    check(settings_file::write(again.values) == written, "writing the read-back values gives other text");
}

// A clean backup beside the fuzzed file, with values the file's own lines are
// unlikely to repeat.
const std::string kBackup = "quorest-settings 1\nfloat AmLuongNhac 0.25\nint DoKho 3\nint Level2 2\n";

void checkStore(std::string_view text) {
    fuzz::clearScratch();
    const std::string file = fuzz::scratch() + "/settings";
    fuzz::writeFile(file, text);
    fuzz::writeFile(file + ".bak", kBackup);

    const settings_file::Contents parsed = settings_file::parse(text);
    const Values backup = settings_file::parse(kBackup).values;
    const bool clean = parsed.readable && parsed.problems.empty();
    const bool damaged = parsed.readable && !parsed.problems.empty() && !parsed.values.empty();

    Log log;
    log.echo = false;
    SettingsStore store(file, &log);
    store.load();
    if (clean) {
        check(sameValues(store.values(), parsed.values), "a clean file loaded other values" + linesOf(log));
        check(warningCount(log) == 0, "a clean file loaded with warnings" + linesOf(log));
    } else if (damaged) {
        check(sameValues(store.values(), parsed.values), "a damaged file did not load its good lines" + linesOf(log));
        check(warningCount(log) == static_cast<int>(parsed.problems.size()) + 1,
              "a damaged file gave other than one warning a bad line and one summary" + linesOf(log));
    } else {
        check(sameValues(store.values(), backup), "an unusable file did not give way to the backup" + linesOf(log));
    }

    check(store.save(), "save failed" + linesOf(log));
    check(readFile(file) == settings_file::write(store.values()), "the saved file is not the store's text");
    // The file replaced becomes the backup only when it was clean.
    check(readFile(file + ".bak") == (clean ? std::string(text) : kBackup), "the backup after the save is wrong");

    Log relog;
    relog.echo = false;
    SettingsStore reread(file, &relog);
    reread.load();
    check(sameValues(reread.values(), store.values()), "the saved store reads back other values" + linesOf(relog));
    check(relog.lines().empty(), "the saved store reads back with log lines" + linesOf(relog));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setInput(data, size);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkParser(text);
    checkStore(text);
    return 0;
}
