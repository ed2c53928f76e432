#include "platform/audio/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace quorest {

MappedFile::~MappedFile() {
    if (data && size) munmap(const_cast<unsigned char*>(data), size);
}

void MappedFile::release(const unsigned char* from, std::size_t bytes) const {
#if defined(MADV_DONTNEED) && !defined(__EMSCRIPTEN__)
    if (!data || from < data || from >= data + size) return;
    bytes = std::min(bytes, static_cast<std::size_t>(data + size - from));
    static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto at = reinterpret_cast<std::uintptr_t>(from);
    const auto begin = (at + page - 1) / page * page;
    const auto end = (at + bytes) / page * page;
    // The mapping is private and never written: its pages are the file's, and
    // dropping them loses nothing. The first whole page is reached from `from`
    // itself, inside the mapping.
    if (end > begin) madvise(const_cast<unsigned char*>(from) + (begin - at), end - begin, MADV_DONTNEED);
#else
    (void)from;
    (void)bytes;
#endif
}

std::shared_ptr<const MappedFile> mapFile(const std::string& file, std::string& error) {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = "cannot open";
        return nullptr;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        error = "not a regular file";
        return nullptr;
    }
    auto out = std::make_shared<MappedFile>();
    if (st.st_size > 0) {
        void* p = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (p == MAP_FAILED) {
            close(fd);
            error = "cannot read";
            return nullptr;
        }
        out->data = static_cast<const unsigned char*>(p);
        out->size = static_cast<std::size_t>(st.st_size);
        // Ask the system to start reading it now, so playing seldom waits for the disk.
        madvise(p, out->size, MADV_WILLNEED);
    }
    close(fd);
    return out;
}

}  // namespace quorest
