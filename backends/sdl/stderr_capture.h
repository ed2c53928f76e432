#pragma once
// Holds back what system libraries print to standard error while one call
// runs (the sound library prints eight lines of its configuration's errors
// when there is no sound card). The caller then says in one line what failed,
// or passes the text on when the call worked.
#include <string>

namespace quorest::sdl {

class StderrCapture {
public:
    StderrCapture();   // from here on, standard error goes to a temporary file
    ~StderrCapture();  // gives standard error back (what was held is dropped)
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Gives standard error back and returns what was written meanwhile (at most 64 KiB).
    std::string release();
    // Gives standard error back and writes what was held to it.
    void passOn();

private:
    int saved_ = -1;
    int held_ = -1;
};

}  // namespace quorest::sdl
