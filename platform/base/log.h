#pragma once
// The log: plain and warning lines on standard error (and kept for tests).
#include <string>
#include <vector>

namespace quorest {

class Log {
public:
    void info(const std::string& line);
    void warning(const std::string& line);
    // Lines written so far, warnings prefixed "warning: ".
    const std::vector<std::string>& lines() const { return lines_; }
    bool echo = true;  // write to standard error

private:
    std::vector<std::string> lines_;
};

}  // namespace quorest
