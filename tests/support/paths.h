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

}  // namespace quorest::test
