#include "tests/support/paths.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>
#include <vector>
#include <unistd.h>

namespace quorest::test {

std::string sourceDir() { return QUOREST_SOURCE_DIR; }
std::string contentDir() { return QUOREST_CONTENT_DIR; }
std::string generatedDir() { return QUOREST_GENERATED_DIR; }
std::string binaryDir() { return QUOREST_BINARY_DIR; }
std::string fixture(const std::string& name) { return sourceDir() + "/tests/fixtures/" + name; }

namespace {

// The folders this test process made; removed when it exits, so a whole
// suite run leaves nothing in the temporary folder. They stay when a test of
// the process failed (failure messages point into them), and always with
// QUOREST_KEEP_TEMP=1.
class TempFolders {
public:
    // The test framework's singleton made first, so that it outlives this one.
    TempFolders() { (void)::testing::UnitTest::GetInstance(); }
    ~TempFolders() {
        if (const char* keep = std::getenv("QUOREST_KEEP_TEMP"); keep && *keep && *keep != '0') return;
        if (::testing::UnitTest::GetInstance()->Failed()) return;
        std::lock_guard<std::mutex> l(m_);
        for (auto& p : made_) {
            std::error_code ec;
            std::filesystem::remove_all(p, ec);
        }
    }
    void add(const std::filesystem::path& p) {
        std::lock_guard<std::mutex> l(m_);
        made_.push_back(p);
    }

private:
    std::mutex m_;
    std::vector<std::filesystem::path> made_;
};

TempFolders& tempFolders() {
    static TempFolders folders;
    return folders;
}

}  // namespace

std::string tempDir(const std::string& tag) {
    static std::atomic<int> counter{0};
    namespace fs = std::filesystem;
    TempFolders& made = tempFolders();  // made before the first folder, so it outlives the callers' statics
    fs::path p = fs::temp_directory_path() /
                 ("quorest-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(p);
    fs::create_directories(p);
    made.add(p);
    return p.string();
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace quorest::test
