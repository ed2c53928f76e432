/*
 * Gives a fuzz target a folder of its own, named by process id, and reports a failed check
 * together with the input that caused it. The folder is made on the first call of scratch() and
 * removed at normal exit. An abort skips that removal, so a later process sweeps away folders
 * whose process is gone. A target calls setInput() before anything that can fail, since fail()
 * prints from that shared view.
 */
#include "tests/fuzz/fuzz_support.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <signal.h>
#include <unistd.h>

namespace quorest::fuzz {

namespace fs = std::filesystem;

namespace {

// A view, not a copy: the caller's buffer must stay alive while the input runs.
std::string_view input;

// Removes the folders of runs that ended without cleaning up (a crash is how
// a fuzzer reports what it found).
void removeStaleScratch(const fs::path& base) {
    std::error_code ec;
    const std::string prefix = "quorest-fuzz-";
    for (const auto& e : fs::directory_iterator(base, ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        // Parsing stops at the first non-digit, so "quorest-fuzz-1234-generated" also yields 1234
        // and is swept too.
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        // Signal 0 only asks whether the process exists. Any error but ESRCH, such as EPERM for
        // another user's process, keeps the folder.
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) fs::remove_all(e.path(), ec);
    }
}

std::string makeScratch() {
    std::error_code ec;
    fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    removeStaleScratch(base);
    fs::path dir = base / ("quorest-fuzz-" + std::to_string(::getpid()));
    // A reused process id can leave an old folder under this name, which the sweep spares because
    // that id is now alive.
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "fuzz: cannot create the scratch folder %s: %s\n", dir.c_str(), ec.message().c_str());
        std::abort();
    }
    // Leave nothing behind when the run ends normally.
    static const std::string kept = dir.string();
    // atexit takes a plain function, so the path is a static and not a capture.
    std::atexit([] {
        std::error_code e;
        fs::remove_all(kept, e);
    });
    return dir.string();
}

}  // namespace

const std::string& scratch() {
    static const std::string dir = makeScratch();
    return dir;
}

void clearScratch() {
    std::error_code ec;
    // Also deletes files a target writes only once, such as the chart target's scene.
    for (const auto& e : fs::directory_iterator(scratch(), ec)) fs::remove_all(e.path(), ec);
}

void writeFile(const std::string& path, std::string_view bytes) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Checked after close(), as a buffered write may fail only then.
    if (!out) fail("cannot write the scratch file " + path);
}

std::vector<std::string> contentRoots() {
    static const std::string charts = [] {
        // Beside the scratch folder, not in it, so clearScratch() leaves the charts alone.
        const fs::path root = fs::path(scratch() + "-generated");
        std::error_code ec;
        fs::remove_all(root, ec);
        fs::create_directories(root / "charts", ec);
        for (const auto& e : fs::directory_iterator(fs::path(QUOREST_GENERATED_DIR) / "charts", ec))
            fs::copy_file(e.path(), root / "charts" / e.path().filename(), ec);
        static const std::string kept = root.string();
        std::atexit([] {
            std::error_code e;
            fs::remove_all(kept, e);
        });
        return root.string();
    }();
    return {QUOREST_CONTENT_DIR, charts};
}

void note(const std::string& what) {
    static const bool verbose = std::getenv("QUOREST_FUZZ_VERBOSE") != nullptr;
    if (verbose) std::fprintf(stderr, "  -> %s\n", what.c_str());
}

void setInput(const std::uint8_t* data, std::size_t size) {
    input = std::string_view(reinterpret_cast<const char*>(data), size);
}

void fail(const std::string& what) {
    std::string shown;
    for (char c : input.substr(0, 200)) {
        if (c >= ' ' && c < 0x7f) {
            shown += c;
        } else {
            // A newline becomes \x0a; the cast keeps bytes from 0x80 up at two digits.
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(c));
            shown += buf;
        }
    }
    std::fprintf(stderr, "fuzz check failed: %s\ninput (%zu bytes): \"%s\"%s\n", what.c_str(), input.size(),
                 shown.c_str(), input.size() > 200 ? "..." : "");
    std::fflush(stderr);
    std::abort();
}

}  // namespace quorest::fuzz
