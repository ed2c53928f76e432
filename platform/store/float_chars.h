#pragma once
// Floats to and from text, shortest form that reads back to the same bits
// (plain or exponent notation, or plain only).
// std::to_chars / std::from_chars for float where the standard library has
// them; the web toolchain's library does not, and gets an equivalent made of
// printf and strtof (same results: the shortest round-trip text, the same
// errors for text that is no number or out of range).
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace quorest::float_chars {

#if defined(__cpp_lib_to_chars)
inline std::to_chars_result write(char* first, char* last, float v) { return std::to_chars(first, last, v); }
inline std::to_chars_result writeFixed(char* first, char* last, float v) {
    return std::to_chars(first, last, v, std::chars_format::fixed);
}
inline std::from_chars_result read(const char* first, const char* last, float& v) {
    return std::from_chars(first, last, v, std::chars_format::general);
}
#else
inline std::to_chars_result write(char* first, char* last, float v) {
    char buf[48];
    int n = 0;
    for (int precision = 1; precision <= 9; ++precision) {
        n = std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(v));
        if (std::isnan(v) || std::strtof(buf, nullptr) == v) break;
    }
    if (n < 0 || n > last - first) return {last, std::errc::value_too_large};
    // printf's exponents carry at least two digits with a sign ("1e-08"), as to_chars's do.
    std::memcpy(first, buf, static_cast<std::size_t>(n));
    return {first + n, std::errc()};
}
// Plain notation, the fewest decimals that read back to the same bits.
inline std::to_chars_result writeFixed(char* first, char* last, float v) {
    char buf[80];
    int n = 0;
    for (int decimals = 0; decimals <= 50; ++decimals) {
        n = std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
        if (!std::isfinite(v) || std::strtof(buf, nullptr) == v) break;
    }
    if (n < 0 || n > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, buf, static_cast<std::size_t>(n));
    return {first + n, std::errc()};
}
inline std::from_chars_result read(const char* first, const char* last, float& v) {
    // from_chars takes no leading space or plus sign, and no hexadecimal form.
    if (first == last || *first == ' ' || *first == '\t' || *first == '+') return {first, std::errc::invalid_argument};
    const std::string text(first, last);
    if (text.find_first_of("xX") != std::string::npos) return {first, std::errc::invalid_argument};
    errno = 0;
    char* end = nullptr;
    const float f = std::strtof(text.c_str(), &end);
    const auto used = end - text.c_str();
    if (used == 0) return {first, std::errc::invalid_argument};
    if (errno == ERANGE) return {first + used, std::errc::result_out_of_range};
    v = f;
    return {first + used, std::errc()};
}
#endif

}  // namespace quorest::float_chars
