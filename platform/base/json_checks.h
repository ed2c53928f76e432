#pragma once
// What the JSON library takes without a word, looked for before a file is
// parsed: a key given twice in one object (the later one would win unseen)
// and nesting deeper than any of our files needs (walking it would run the
// stack out). One linear pass over the text, no recursion.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorest::json_checks {

// Deeper than any file of ours: scenes nest their objects a few levels, and
// each object level is two of these (the object and its "children" list).
inline constexpr int kMaxDepth = 128;

struct Problem {
    std::size_t line = 0;  // from 1
    std::string what;      // "the key \"name\" appears twice in one object"
};

// The first duplicate key or the first place nested deeper than `maxDepth`
// lists and objects, or nothing. Text that is not JSON at all is left to the
// parser to report.
std::optional<Problem> scan(std::string_view text, int maxDepth = kMaxDepth);

// "line 12: the key ..." for a message that already names its file.
std::string describe(const Problem& p);

}  // namespace quorest::json_checks
