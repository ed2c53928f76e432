/*
 * Swaps the process's standard error descriptor for a temporary file and later puts the saved one
 * back. The constructor sets both descriptors or leaves both at -1; release() undoes the swap
 * once, and the destructor and passOn() rely on it.
 */
#include "backends/sdl/stderr_capture.h"

#include <cstdio>

#include <unistd.h>

namespace quorest::sdl {

StderrCapture::StderrCapture() {
    std::FILE* file = std::tmpfile();
    if (!file) return;  // nothing is held back: the text goes out as it would
    held_ = ::dup(::fileno(file));
    std::fclose(file);
    if (held_ < 0) return;
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    if (saved_ < 0 || ::dup2(held_, STDERR_FILENO) < 0) {
        if (saved_ >= 0) ::close(saved_);
        ::close(held_);
        saved_ = held_ = -1;
    }
}

StderrCapture::~StderrCapture() { release(); }

std::string StderrCapture::release() {
    if (saved_ < 0) return "";
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    saved_ = -1;
    std::string text;
    char buf[4096];
    ::lseek(held_, 0, SEEK_SET);
    // Reading stops once 64 KiB is reached: 16 full reads of 4096 bytes.
    for (ssize_t n; text.size() < (64u << 10) && (n = ::read(held_, buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<std::size_t>(n));
    ::close(held_);
    held_ = -1;
    return text;
}

void StderrCapture::passOn() {
    const std::string text = release();
    if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace quorest::sdl
