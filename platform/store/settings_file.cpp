/*
 * Turns settings text into typed key/value pairs with the line problems found on the way, and
 * turns such pairs back into text. Reading checks the header first, then takes the body line by
 * line: a bad line adds a problem and reading goes on, so one bad line does not cost the others.
 * Writing and size fitting build their lines with the same helper, which keeps the computed size
 * equal to the written one. Nothing here keeps state between calls or touches the disk.
 */
#include "platform/store/settings_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "platform/store/float_chars.h"

namespace quorest::settings_file {

namespace {

bool isPrintable(char c) { return c > ' ' && c < 0x7f; }

// The views point into the bytes behind `line`, so those must outlive the result. A run of spaces
// and tabs counts as one separator, and leading or trailing ones yield no empty field.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// Parses one "TYPE KEY VALUE" line; returns "" and fills key/value, or says
// what is wrong with it.
std::string parseLine(std::string_view line, std::string& key, SettingsStore::Value& value) {
    const auto f = fields(line);
    if (f.size() < 3) return "missing fields: expected \"int KEY VALUE\" or \"float KEY VALUE\", found " + quoted(line);
    if (f.size() > 3) return "extra text after the value: " + quoted(line);
    if (!isValidKey(f[1])) return "the key " + quoted(f[1]) + " is not printable ASCII";
    const char* first = f[2].data();
    const char* last = first + f[2].size();
    if (f[0] == "int") {
        std::int32_t v = 0;
        // from_chars stops at the first character it cannot use and still reports success, so the
        // end pointer must be checked too: "12abc" and "0.5" both stop early and are refused as
        // integers.
        const auto r = std::from_chars(first, last, v);
        if (r.ec == std::errc::result_out_of_range) return quoted(f[2]) + " is out of range for a 32-bit integer";
        if (r.ec != std::errc() || r.ptr != last) return quoted(f[2]) + " is not a whole number";
        value = v;
    } else if (f[0] == "float") {
        float v = 0;
        const auto r = float_chars::read(first, last, v);
        if (r.ec == std::errc::result_out_of_range) return quoted(f[2]) + " is out of range for a 32-bit float";
        if (r.ec != std::errc() || r.ptr != last) return quoted(f[2]) + " is not a number";
        // "nan" and "inf" read as numbers, but no setting is one (a NaN volume silences the mix).
        if (!std::isfinite(v)) return quoted(f[2]) + " is not a finite number";
        value = v;
    } else {
        return "unknown type word " + quoted(f[0]) + " (expected int or float)";
    }
    // Set after every check has passed, so a refused line leaves the caller's key as it was.
    key = std::string(f[1]);
    return "";
}

}  // namespace

bool isValidKey(std::string_view key) {
    if (key.empty()) return false;
    for (char c : key)
        if (!isPrintable(c)) return false;
    return true;
}

std::string quoted(std::string_view text) {
    std::string out = "\"";
    std::size_t n = 0;
    for (char c : text) {
        // Counts input characters, not output: 60 pass whole and the 61st becomes "...". Escapes
        // can make the result up to four times longer than what was read.
        if (++n > 60) {
            out += "...";
            break;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c >= ' ' && c < 0x7f) {
            out += c;
        } else {
            char buf[8];
            // Without the cast, a negative char would widen to an int with its sign and print as
            // eight hex digits, too many for `buf`.
            std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(c));
            out += buf;
        }
    }
    return out + "\"";
}

Contents parse(std::string_view text) {
    Contents c;
    if (text.empty()) {
        c.whyUnreadable = "the file is empty";
        return c;
    }
    if (text.find('\0') != std::string_view::npos) {
        c.whyUnreadable = "not a text file (it holds NUL bytes)";
        return c;
    }
    std::size_t eol = text.find('\n');
    std::string_view header = text.substr(0, eol);
    if (!header.empty() && header.back() == '\r') header.remove_suffix(1);
    if (header != kHeader) {
        // 17 is the length of the quoted prefix with its space, so "quorest-settings 2" is
        // reported as another version. A shorter header is safe here, as substr clamps the count.
        if (header.substr(0, 17) == "quorest-settings ")
            c.whyUnreadable = "written in another version of the format (header " + quoted(header) + ", expected " +
                              quoted(kHeader) + ")";
        else
            c.whyUnreadable =
                "not a settings file (first line " + quoted(header) + ", expected " + quoted(kHeader) + ")";
        return c;
    }
    // From here on the text counts as readable even if no value comes out of it; callers must look
    // at `problems` as well.
    c.readable = true;
    if (eol == std::string_view::npos) {
        c.problems.push_back({1, "the line does not end with a newline (file cut short?)"});
        return c;
    }

    std::map<std::string, int> firstLine;
    std::size_t pos = eol + 1;
    int lineNo = 1;
    while (pos < text.size()) {
        ++lineNo;
        eol = text.find('\n', pos);
        if (eol == std::string_view::npos) {
            // A last line without its newline may be cut anywhere ("0.5" from
            // "0.53"): its value cannot be trusted.
            c.problems.push_back(
                {lineNo, "the line does not end with a newline (file cut short?): " + quoted(text.substr(pos))});
            break;
        }
        std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;  // blank line

        std::string key;
        SettingsStore::Value value;
        std::string what = parseLine(line, key, value);
        if (!what.empty()) {
            c.problems.push_back({lineNo, std::move(what)});
            continue;
        }
        auto [it, fresh] = firstLine.emplace(key, lineNo);
        if (!fresh)
            c.problems.push_back({lineNo, "the key " + quoted(key) + " appears again (first on line " +
                                              std::to_string(it->second) + "); this later line is used"});
        c.values[key] = value;
    }
    return c;
}

namespace {

// "int Level2 2\n": one key's line, as the file holds it.
void appendLine(std::string& out, const std::string& key, const SettingsStore::Value& value) {
    // Room for the longest of either type: "-2147483648" takes 11 characters, and the shortest
    // round-trip form of a float is also well under 32.
    char buf[32];
    std::to_chars_result r;
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        out += "int ";
        r = std::to_chars(buf, buf + sizeof buf, *i);
    } else {
        // Shortest text that reads back to the same bits ("0.1", "1e-08").
        out += "float ";
        r = float_chars::write(buf, buf + sizeof buf, std::get<float>(value));
    }
    out += key;
    out += ' ';
    out.append(buf, r.ptr);
    out += '\n';
}

std::size_t lineSize(const std::string& key, const SettingsStore::Value& value) {
    std::string line;
    appendLine(line, key, value);
    return line.size();
}

}  // namespace

// The map's order makes equal values give equal text. Keys are not checked here: one with a space
// would be written but refused when read back.
std::string write(const Values& values) {
    std::string out(kHeader);
    out += '\n';
    for (const auto& [key, value] : values) appendLine(out, key, value);
    return out;
}

// Walks backward from the last key and changes `values` in place, even when the result still does
// not fit. With three 13-byte lines the size is 19 + 39 = 58; a limit of 40 drops the last key
// (45), then the one before it (32), and stops.
Fitted fitWithin(Values& values, const Values& keep, std::size_t limit) {
    Fitted f;
    std::size_t size = kHeader.size() + 1;
    for (const auto& [key, value] : values) size += lineSize(key, value);
    f.bytes = size;
    for (auto it = values.end(); size > limit && it != values.begin();) {
        --it;
        // Looks at the key alone; the value in `keep` plays no part.
        if (keep.count(it->first)) continue;
        size -= lineSize(it->first, it->second);
        f.leftOut.push_back(it->first);
        // erase returns the element after the removed one, or end(), so the next decrement lands
        // on the key just before it and none is skipped.
        it = values.erase(it);
    }
    f.fits = size <= limit;
    return f;
}

}  // namespace quorest::settings_file
