/*
 * Parses option text strictly and throws on anything it cannot use whole, quoting the text it was
 * given; no value is clamped or replaced by a default. The number readers stop at the first
 * character they cannot use, so each result counts only if they stopped at the very end. The two
 * functions keep no state.
 */
#include "backends/common/option_values.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace quorest::common {

std::uint64_t parseSeed(const std::string& option, const std::string& text) {
    std::uint64_t v = 0;
    const char* end = text.data() + text.size();
    // "12x" stops at the x, so ptr is not end, and 2^64 comes back as result_out_of_range.
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || ptr != end)
        throw std::runtime_error(option + " expects a whole number from 0 to " + std::to_string(UINT64_MAX) +
                                 ", got \"" + text + "\"");
    return v;
}

std::pair<std::string, SettingsStore::Value> parseStoreValue(const std::string& option, const std::string& text) {
    // The first of each sign splits the text: "int:hp=3" has them at 3 and 6, so the key is the 2
    // characters between. A key may hold a ':' but not an '='.
    const auto colon = text.find(':'), eq = text.find('=');
    if (colon == std::string::npos || eq == std::string::npos || eq < colon)
        throw std::runtime_error(option + " expects int:KEY=V or float:KEY=V, got \"" + text + "\"");
    const std::string type = text.substr(0, colon), key = text.substr(colon + 1, eq - colon - 1),
                      val = text.substr(eq + 1);
    if (key.empty()) throw std::runtime_error(option + ": empty key in \"" + text + "\"");
    if (type == "int") {
        std::int32_t n = 0;
        const char* end = val.data() + val.size();
        const auto [ptr, ec] = std::from_chars(val.data(), end, n);
        if (ec == std::errc::result_out_of_range)
            throw std::runtime_error(option + ": " + key + " = \"" + val +
                                     "\" is out of the range of a 32-bit whole number");
        if (val.empty() || ec != std::errc() || ptr != end)
            throw std::runtime_error(option + ": " + key + " needs a whole number, got \"" + val + "\"");
        return {key, n};
    }
    if (type == "float") {
        // strtof takes "nan" and "inf" as numbers; the store holds finite values only
        // (a NaN volume would silence the whole mix).
        char* end = nullptr;
        const float f = val.empty() ? 0.0f : std::strtof(val.c_str(), &end);
        // An empty value is tested first because `end` is still null then. "1e99" passes here as
        // infinity and is refused by the next test.
        if (val.empty() || end != val.c_str() + val.size())
            throw std::runtime_error(option + ": " + key + " needs a number, got \"" + val + "\"");
        if (!std::isfinite(f))
            throw std::runtime_error(option + ": " + key + " = \"" + val + "\" is not a finite number");
        return {key, f};
    }
    throw std::runtime_error(option + ": the type must be int or float, got \"" + type + "\"");
}

}  // namespace quorest::common
