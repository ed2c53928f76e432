/*
 * Reads a file into a string, first refusing what stat alone can rule out: folders, non-regular
 * files unless allowed, and regular files over the limit. The bytes really read are then measured
 * against the same limit, because a pipe has no size to check beforehand. Each refusal sets the
 * error text and returns no string, so a partial read is never handed out.
 */
#include "platform/base/file_read.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <sys/stat.h>

namespace quorest {

namespace {

// 67108864 gives "64 MiB", 1000 gives "1000 bytes".
std::string mebibytes(std::size_t n) {
    return n % (1u << 20) == 0 ? std::to_string(n >> 20) + " MiB" : std::to_string(n) + " bytes";
}

}  // namespace

std::optional<std::string> readWholeFile(const std::string& file, std::string& error, FileReadLimits limits) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        error = std::string("cannot read: ") + std::strerror(errno);
        return std::nullopt;
    }
    if (S_ISDIR(st.st_mode)) {
        error = "is a folder";
        return std::nullopt;
    }
    if (limits.regularOnly && !S_ISREG(st.st_mode)) {
        error = "not a regular file";
        return std::nullopt;
    }
    if (S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) > limits.maxBytes) {
        error = "larger than " + mebibytes(limits.maxBytes);
        return std::nullopt;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!in) {
        error = std::string("cannot read: ") + std::strerror(errno);
        return std::nullopt;
    }
    // Read one byte past the bound: a file that grew, or a device, shows itself.
    std::string text;
    char buf[1 << 16];
    // A file of exactly the limit passes: the loop runs once more, reads nothing and stops.
    while (text.size() <= limits.maxBytes) {
        const std::size_t n = std::fread(buf, 1, sizeof buf, in.get());
        text.append(buf, n);
        if (n < sizeof buf) break;
    }
    // A short read ends the loop both at end of file and on an error; only this tells them apart.
    if (std::ferror(in.get())) {
        error = std::string("cannot read: ") + std::strerror(errno);
        return std::nullopt;
    }
    if (text.size() > limits.maxBytes) {
        error = "larger than " + mebibytes(limits.maxBytes);
        return std::nullopt;
    }
    return text;
}

}  // namespace quorest
