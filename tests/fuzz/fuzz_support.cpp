#include "tests/fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace quorest::fuzz {

namespace fs = std::filesystem;

namespace {

std::string_view input;

std::string makeScratch() {
    std::error_code ec;
    fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path dir = base / ("quorest-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "fuzz: cannot create the scratch folder %s: %s\n", dir.c_str(), ec.message().c_str());
        std::abort();
    }
    // Leave nothing behind when the run ends normally.
    static const std::string kept = dir.string();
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
    for (const auto& e : fs::directory_iterator(scratch(), ec)) fs::remove_all(e.path(), ec);
}

void writeFile(const std::string& path, std::string_view bytes) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) fail("cannot write the scratch file " + path);
}

std::vector<std::string> contentRoots() { return {QUOREST_CONTENT_DIR, QUOREST_GENERATED_DIR}; }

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
