#pragma once
// Where the tests find the source tree, the content and the build's generated content.
#include <string>

namespace quorest::test {

std::string sourceDir();
std::string contentDir();
std::string generatedDir();
std::string binaryDir();
std::string fixture(const std::string& name);  // tests/fixtures/<name>
// A fresh, empty temporary folder for one test.
std::string tempDir(const std::string& tag);
// A file's whole contents as bytes (empty when it cannot be read).
std::string fileText(const std::string& path);

}  // namespace quorest::test
