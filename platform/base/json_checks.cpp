/*
 * Walks JSON text once, keeping a stack with one entry per open list or object, and stops at the
 * first repeated key or too deep nesting. Strings are consumed whole, so brackets and commas
 * inside them never touch the stack. An object expects a key after its opening brace and after
 * each comma, which is how keys are told from string values without looking at colons.
 */
#include "platform/base/json_checks.h"

#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

namespace quorest::json_checks {

namespace {

struct Level {
    bool object = false;
    bool expectKey = false;  // in an object: the next string is a key
    std::unordered_set<std::string> keys;
};

// A key as the parser will see it: escapes decoded ("\u0061" is "a").
std::string keyOf(std::string_view token) {
    const std::string_view inner = token.substr(1, token.size() - 2);
    if (inner.find('\\') == std::string_view::npos) return std::string(inner);
    // Exceptions are off here: a token with a bad escape yields a non-string result, and its raw
    // text is used as the key instead.
    const auto decoded = nlohmann::json::parse(token, nullptr, false);
    return decoded.is_string() ? decoded.get<std::string>() : std::string(inner);
}

// Makes a key fit for a one-line message: a tab becomes \x09, and anything past 60 bytes is cut
// and marked with dots.
std::string shown(const std::string& key) {
    std::string out = "\"";
    for (char c : key.substr(0, 60)) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    return out + (key.size() > 60 ? "...\"" : "\"");
}

}  // namespace

std::optional<Problem> scan(std::string_view text, int maxDepth) {
    std::vector<Level> levels;
    std::size_t line = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
            case '\n':
                ++line;
                break;
            case '"': {
                const std::size_t start = i;
                for (++i; i < text.size() && text[i] != '"'; ++i) {
                    // The character after a backslash is stepped over, so \" doesn't end the
                    // string.
                    if (text[i] == '\\') ++i;
                    else if (text[i] == '\n') ++line;
                }
                if (i >= text.size()) return std::nullopt;  // unterminated: the parser says so
                if (!levels.empty() && levels.back().object && levels.back().expectKey) {
                    Level& l = levels.back();
                    l.expectKey = false;
                    std::string key = keyOf(text.substr(start, i - start + 1));
                    if (!l.keys.insert(key).second)
                        return Problem{line, "the key " + shown(key) + " appears twice in one object"};
                }
                break;
            }
            case '{':
            case '[':
                // Tested before the push, so with a limit of 128 the 129th nested opening is the
                // one reported.
                if (static_cast<int>(levels.size()) >= maxDepth)
                    return Problem{line,
                                   "lists and objects nested deeper than " + std::to_string(maxDepth) + " levels"};
                levels.push_back({c == '{', c == '{', {}});
                break;
            case '}':
            case ']':
                // Closers aren't matched by kind, and a surplus one is ignored; the check only
                // guards the empty stack.
                if (!levels.empty()) levels.pop_back();
                break;
            case ',':
                if (!levels.empty() && levels.back().object) levels.back().expectKey = true;
                break;
            default:
                break;
        }
    }
    return std::nullopt;
}

std::string describe(const Problem& p) { return "line " + std::to_string(p.line) + ": " + p.what; }

}  // namespace quorest::json_checks
