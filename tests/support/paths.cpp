#include "tests/support/paths.h"

#include <atomic>
#include <filesystem>
#include <unistd.h>

namespace quorest::test {

std::string sourceDir() { return QUOREST_SOURCE_DIR; }
std::string contentDir() { return QUOREST_CONTENT_DIR; }
std::string generatedDir() { return QUOREST_GENERATED_DIR; }
std::string binaryDir() { return QUOREST_BINARY_DIR; }
std::string fixture(const std::string& name) { return sourceDir() + "/tests/fixtures/" + name; }

std::string tempDir(const std::string& tag) {
    static std::atomic<int> counter{0};
    namespace fs = std::filesystem;
    fs::path p = fs::temp_directory_path() /
                 ("quorest-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(p);
    fs::create_directories(p);
    return p.string();
}

}  // namespace quorest::test
