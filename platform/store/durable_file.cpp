#include "platform/store/durable_file.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorest::durable_file {

namespace fs = std::filesystem;

namespace {

std::string reason(int err) { return std::strerror(err); }

std::string folderOf(const std::string& path) {
    const fs::path dir = fs::path(path).parent_path();
    return dir.empty() ? std::string(".") : dir.string();
}

// Writes all bytes, retrying short writes and interrupted calls.
bool writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Creates `path` (which must not exist unless `exclusive` is false), writes
// `bytes`, flushes and closes it; with `mode` >= 0 the file gets that mode
// (the file it will replace had it). On failure the file is removed.
bool writeNewFile(const std::string& path, std::string_view bytes, bool exclusive, std::string& error, int& err,
                  int mode = -1) {
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (exclusive ? O_EXCL : O_TRUNC);
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        err = errno;
        error = "cannot create " + path + ": " + reason(err);
        return false;
    }
    const char* step = nullptr;
    if (mode >= 0 && ::fchmod(fd, static_cast<mode_t>(mode)) != 0) step = "cannot set the mode of ";
    else if (!writeAll(fd, bytes)) step = "cannot write ";
    else if (::fsync(fd) != 0) step = "cannot flush ";
    if (step) {
        err = errno;
        ::close(fd);
    } else if (::close(fd) != 0) {
        err = errno;
        step = "cannot write ";
    }
    if (step) {
        error = step + path + ": " + reason(err);
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

// Flushes a folder's entries (a rename or a new file in it) to disk.
bool syncFolder(const std::string& dir, std::string& error) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open the folder " + dir + " to flush it: " + reason(errno);
        return false;
    }
    // Some file systems cannot flush a folder (EINVAL): nothing more to do there.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    if (!ok) error = "cannot flush the folder " + dir + ": " + reason(errno);
    ::close(fd);
    return ok;
}

void keepBackup(const std::string& path, std::vector<std::string>& warnings) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;  // nothing to keep
    const std::string bak = path + ".bak";
    if (::unlink(bak.c_str()) != 0 && errno != ENOENT) {
        warnings.push_back("cannot replace the backup " + bak + ": " + reason(errno));
        return;
    }
    if (::link(path.c_str(), bak.c_str()) == 0) return;
    // No hard links here (some file systems): copy instead.
    const ReadResult old = readWhole(path, std::size_t(64) << 20);
    std::string error;
    int err = 0;
    if (old.status != ReadResult::ok) {
        warnings.push_back("cannot keep the backup " + bak + ": " + old.error);
    } else if (!writeNewFile(bak, old.bytes, true, error, err)) {
        warnings.push_back("cannot keep the backup: " + error);
    }
}

std::string tooLarge(const std::string& path, std::size_t limit) {
    return path + " is too large for a settings file (over " + std::to_string(limit) + " bytes)";
}

bool sameFile(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    return ::lstat(a.c_str(), &sa) == 0 && ::lstat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

bool allDigits(std::string_view s) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

ReadResult readWhole(const std::string& path, std::size_t limit) {
    ReadResult r;
    // Not blocking: a FIFO in the file's place would wait for a writer forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int err = errno;
        // ENOTDIR: a part of the path is a file, so there is no such file either.
        if (err == ENOENT || err == ENOTDIR) return r;
        r.status = ReadResult::failed;
        r.error = "cannot open " + path + ": " + reason(err);
        return r;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        r.status = ReadResult::failed;
        r.error = "cannot read " + path + ": " + reason(errno);
        ::close(fd);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        r.status = ReadResult::failed;
        r.error = S_ISDIR(st.st_mode) ? path + " is a folder, not a file"
                                      : path + " is not a regular file (a FIFO, device or socket)";
        return r;
    }
    if (static_cast<std::uint64_t>(st.st_size) > limit) {
        ::close(fd);
        r.status = ReadResult::failed;
        r.error = tooLarge(path, limit);
        return r;
    }
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            r.status = ReadResult::failed;
            r.error = "cannot read " + path + ": " + reason(errno);
            r.bytes.clear();
            ::close(fd);
            return r;
        }
        if (n == 0) break;
        if (r.bytes.size() + static_cast<std::size_t>(n) > limit) {
            r.status = ReadResult::failed;
            r.error = tooLarge(path, limit);
            r.bytes.clear();
            ::close(fd);
            return r;
        }
        r.bytes.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    r.status = ReadResult::ok;
    return r;
}

std::string resolveLinks(const std::string& path) {
    std::string at = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        std::error_code ec;
        const fs::path target = fs::read_symlink(at, ec);
        if (ec) return at;
        at = target.is_absolute() ? target.string() : (fs::path(at).parent_path() / target).string();
    }
    return at;  // a loop of links: what follows fails on it and says so
}

std::string tempPathFor(const std::string& path) { return path + ".tmp-" + std::to_string(::getpid()); }

bool replace(const std::string& path, std::string_view bytes, bool keepOld, std::string& error,
             std::vector<std::string>& warnings) {
    const std::string dir = folderOf(path);
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        error = "cannot create the folder " + dir + ": " + ec.message();
        return false;
    }
    const std::string tmp = tempPathFor(path);
    int err = 0;
    // The new file keeps the old one's mode (a private 600 store stays private).
    struct stat old {};
    const int mode = ::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode) ? int(old.st_mode & 07777) : -1;
    if (!writeNewFile(tmp, bytes, false, error, err, mode)) return false;
    if (keepOld) keepBackup(path, warnings);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot rename " + tmp + " to " + path + ": " + reason(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    // The new file is in place; flushing the folder makes the rename itself durable.
    std::string syncError;
    if (!syncFolder(dir, syncError)) warnings.push_back(syncError);
    return true;
}

KeptAside keepAside(const std::string& path, const std::string* bytes, std::string_view kind) {
    KeptAside k;
    const std::string stem = path + "." + std::string(kind) + "-";
    for (int n = 1; n <= 9999; ++n) {
        const std::string name = stem + std::to_string(n);
        if (bytes) {
            std::string error;
            int err = 0;
            if (writeNewFile(name, *bytes, true, error, err)) {
                k.path = name;
                break;
            }
            if (err != EEXIST) {
                k.error = error;
                return k;
            }
            // Taken: the same bytes kept on an earlier run need no second copy.
            const ReadResult earlier = readWhole(name, bytes->size());
            if (earlier.status == ReadResult::ok && earlier.bytes == *bytes) {
                k.path = name;
                k.already = true;
                return k;
            }
        } else {
            if (::link(path.c_str(), name.c_str()) == 0) {
                k.path = name;
                break;
            }
            if (errno != EEXIST) {
                k.error = "cannot keep " + path + " as " + name + ": " + reason(errno);
                return k;
            }
            // Taken: by this very file, kept on an earlier run, it needs no second link.
            if (sameFile(path, name)) {
                k.path = name;
                k.already = true;
                return k;
            }
        }
    }
    if (k.path.empty()) {
        k.error = "cannot keep " + path + " aside: every name up to " + stem + "9999 is taken";
        return k;
    }
    std::string syncError;
    syncFolder(folderOf(path), syncError);  // best effort: the copy itself is flushed
    return k;
}

std::vector<std::string> removeLeftoverTemps(const std::string& path) {
    std::vector<std::string> removed;
    const fs::path p(path);
    const std::string prefix = p.filename().string() + ".tmp-";
    std::error_code ec;
    fs::directory_iterator it(folderOf(path), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string pidText = name.substr(prefix.size());
        if (!allDigits(pidText)) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(pidText));
        // A live process other than this one may be in the middle of its own save.
        if (pid != ::getpid() && pid > 0 && (::kill(pid, 0) == 0 || errno != ESRCH)) continue;
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc)) continue;
        if (::unlink(it->path().c_str()) == 0) removed.push_back(it->path().string());
    }
    return removed;
}

}  // namespace quorest::durable_file
