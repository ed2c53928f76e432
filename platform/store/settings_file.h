#pragma once
// The settings file's text form (docs/settings-file.md): a header line, then
// one key a line, "int Level2 2" or "float AmLuongNhac 0.5". Pure text in,
// text out; the disk side lives in durable_file.h.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/settings_store.h"

namespace quorest::settings_file {

inline constexpr std::string_view kHeader = "quorest-settings 1";

using Values = std::map<std::string, SettingsStore::Value>;

// One line that could not be used, numbered from 1 (the header is line 1).
struct LineProblem {
    int line = 0;
    std::string what;
};

struct Contents {
    // False when nothing in the text can be trusted: empty, not text, wrong
    // header. Then values and problems are empty and whyUnreadable says why.
    bool readable = false;
    std::string whyUnreadable;
    Values values;                      // the good lines
    std::vector<LineProblem> problems;  // the damaged lines, in file order
};

Contents parse(std::string_view text);
std::string write(const Values& values);

// Makes `values` written as a file no larger than `limit` bytes, leaving out
// keys not in `keep`, the last in byte order first, until it fits.
struct Fitted {
    std::size_t bytes = 0;             // the file's size before anything was left out
    std::vector<std::string> leftOut;  // in the order left out
    bool fits = false;                 // false: the keys of `keep` alone are too many
};
Fitted fitWithin(Values& values, const Values& keep, std::size_t limit);

// A key can be written back as one line: printable ASCII, no spaces, not empty.
bool isValidKey(std::string_view key);
// The text in double quotes, bytes outside printable ASCII as \xNN, cut after
// 60 characters: safe to put into a log line.
std::string quoted(std::string_view text);

}  // namespace quorest::settings_file
