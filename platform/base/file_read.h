#pragma once
// Reading a whole text file that the user or the content names, with a bound:
// a folder, a device such as /dev/zero, or a file far larger than any the
// game writes is refused with a reason instead of read until memory runs out.
#include <cstddef>
#include <optional>
#include <string>

namespace quorest {

struct FileReadLimits {
    std::size_t maxBytes = 64u << 20;
    bool regularOnly = true;  // false also takes pipes (a shell's `<(...)`), still bounded
};

// The file's bytes, or nullopt with `error` set to why not ("is a folder",
// "not a regular file", "larger than 64 MiB", "cannot read: No such file...").
std::optional<std::string> readWholeFile(const std::string& file, std::string& error, FileReadLimits limits = {});

}  // namespace quorest
