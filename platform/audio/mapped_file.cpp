#include "platform/audio/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorest {

MappedFile::~MappedFile() {
    if (data && size) munmap(const_cast<unsigned char*>(data), size);
}

std::shared_ptr<const MappedFile> mapFile(const std::string& file, std::string& error) {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) { error = "cannot open"; return nullptr; }
    struct stat st{};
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
