/*
 * Holds an exclusive flock on a lock file through an open descriptor that a single FileLock owns,
 * with -1 meaning no lock. acquire polls until the lock is granted, an error ends the attempt or
 * patience runs out; moving hands the descriptor on, and release or destruction closes it.
 */
#include "platform/store/file_lock.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace quorest {

FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        // Drops the lock held so far; overwriting fd_ would leak its descriptor and keep that lock
        // taken.
        release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FileLock::~FileLock() { release(); }

void FileLock::release() {
    if (fd_ < 0) return;
    ::close(fd_);  // closing drops the lock
    fd_ = -1;
}

FileLock FileLock::acquire(const std::string& lockPath, std::chrono::milliseconds patience, std::string& error,
                           bool& cannotOpen) {
    cannotOpen = false;
    // Not following a link: the lock is always the plain file beside the store.
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0666);
    if (fd < 0) {
        cannotOpen = true;
        error = "cannot open the lock file " + lockPath + ": " + std::strerror(errno);
        return {};
    }
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    auto pause = std::chrono::microseconds(200);
    for (;;) {
        // Non-blocking, since a waiting flock has no timeout; trying before the deadline check
        // gives even zero patience one attempt.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return FileLock(fd);
        const int err = errno;
        if (err == EINTR) continue;
        if (err != EWOULDBLOCK) {
            // A file system without locks: the lock cannot be had at all.
            cannotOpen = true;
            error = "cannot lock " + lockPath + ": " + std::strerror(err);
            ::close(fd);
            return {};
        }
        if (std::chrono::steady_clock::now() >= giveUp) {
            // cannotOpen stays false here, so the caller can tell a busy lock from an unobtainable
            // one.
            error = "another process has held " + lockPath + " for over " + std::to_string(patience.count()) + " ms";
            ::close(fd);
            return {};
        }
        std::this_thread::sleep_for(pause);
        // Waits grow 200, 400, 800, 1600, 3200, then 5000 microseconds.
        pause = std::min(pause * 2, std::chrono::microseconds(5000));
    }
}

}  // namespace quorest
