#pragma once
// An advisory lock held on a small file beside the one it guards
// ("settings.lock" beside "settings"), so that two processes saving the same
// file take turns. POSIX flock: released when the holder closes it or dies,
// never left behind by a crash. The lock file itself is never removed
// (removing it would let two holders lock two different files).
#include <chrono>
#include <string>

namespace quorest {

class FileLock {
public:
    FileLock() = default;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    ~FileLock();

    // Opens (creating if need be) `lockPath` and waits up to `patience` for
    // the exclusive lock. Not held on failure: `error` then names the file and
    // the reason, and `cannotOpen` tells a lock file that could not be opened
    // at all (a read-only folder, a folder in its place) from one that another
    // process holds for too long.
    static FileLock acquire(const std::string& lockPath, std::chrono::milliseconds patience, std::string& error,
                            bool& cannotOpen);

    bool held() const { return fd_ >= 0; }
    void release();

private:
    explicit FileLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace quorest
