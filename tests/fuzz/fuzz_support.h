#pragma once
// Helpers shared by the fuzz targets: a scratch folder on a RAM disk where
// there is one, whole-file writes, and a check that stops the run with a
// message (the fuzzer then keeps the input as a crash).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorest::fuzz {

// A folder of this process for the target's files, emptied by clearScratch().
// On /dev/shm when it exists: the store flushes every save to disk, which on a
// RAM disk costs nothing.
const std::string& scratch();
void clearScratch();

// Writes `bytes` to `path`, creating its folder; stops the run when it cannot.
void writeFile(const std::string& path, std::string_view bytes);

// The content roots for loading scenes: the source content, then the charts
// the build generated (copied once into a folder of this process). The
// generated sounds are left out: reading a hundred megabytes of WAV files for
// every input would slow the fuzzing down to a crawl, and a missing sound
// only warns.
std::vector<std::string> contentRoots();

// Prints "fuzz check failed: <what>" with the input's first bytes and aborts.
[[noreturn]] void fail(const std::string& what);
inline void check(bool ok, const std::string& what) {
    if (!ok) fail(what);
}

// With QUOREST_FUZZ_VERBOSE set, prints what the target made of the input
// (accepted, or the error), to see which corpus files reach deep.
void note(const std::string& what);

// The input being run, for fail()'s message.
void setInput(const std::uint8_t* data, std::size_t size);

}  // namespace quorest::fuzz
