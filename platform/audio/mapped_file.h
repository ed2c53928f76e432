#pragma once
// A whole file mapped read-only into memory. Pages are read from disk when
// first touched; the mapping ends when the last owner lets go of it. Pages
// no longer needed (a song's part already played) can be handed back, so they
// stop counting against the process; touched again, they are read again.
#include <cstddef>
#include <memory>
#include <string>

namespace quorest {

struct MappedFile {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    ~MappedFile();
    // Lets the system drop the whole pages inside [from, from + bytes) of the
    // mapping; what lies there reads the same afterwards. Does nothing where
    // the platform has no such call.
    void release(const unsigned char* from, std::size_t bytes) const;
};

// Maps `file`; nullptr with `error` set when it cannot be opened or mapped
// (an empty file maps to an empty region).
std::shared_ptr<const MappedFile> mapFile(const std::string& file, std::string& error);

}  // namespace quorest
