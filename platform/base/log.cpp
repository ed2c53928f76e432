/*
 * Keeps each line in memory and, while echo is on, also prints it to standard error.
 */
#include "platform/base/log.h"

#include <cstdio>

namespace quorest {

void Log::info(const std::string& line) {
    lines_.push_back(line);
    if (echo) std::fprintf(stderr, "%s\n", line.c_str());
}

void Log::warning(const std::string& line) {
    lines_.push_back("warning: " + line);
    if (echo) std::fprintf(stderr, "warning: %s\n", line.c_str());
}

}  // namespace quorest
