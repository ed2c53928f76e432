#pragma once
// A whole file mapped read-only into memory. Pages are read from disk when
// first touched; the mapping ends when the last owner lets go of it.
#include <cstddef>
#include <memory>
#include <string>

namespace quorest {

struct MappedFile {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    ~MappedFile();
};

// Maps `file`; nullptr with `error` set when it cannot be opened or mapped
// (an empty file maps to an empty region).
std::shared_ptr<const MappedFile> mapFile(const std::string& file, std::string& error);

}  // namespace quorest
