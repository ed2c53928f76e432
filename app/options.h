#pragma once
// Command-line parsing shared by `quorest` (the window) and `quorest sim`;
// main.cpp turns the options into each frontend's configuration.
#include <string>
#include <vector>

#include "backends/headless/headless_game.h"

namespace quorest::app {

struct Options {
    bool sim = false;
    bool help = false;
    bool version = false;
    headless::SimOptions sim_;
    std::string scriptFile;
    std::string reportFile;  // "-" for standard output
    // Window options.
    int windowW = 1280, windowH = 720;
    bool fullscreen = false;
    std::string screenshot;
    long long afterSteps = -1;
    std::string record, replay;  // `quorest sim` takes --replay too
    int windowFps = 0;           // window --fps N: virtual time, N frames a second, no sound device
    bool software = false;       // window --software: the software renderer
};

// Parses argv; throws std::runtime_error with a message for bad options.
Options parse(int argc, char** argv);
// The options of `quorest` (or, with sim, of `quorest sim`), one line each.
std::string usage(bool sim);
std::string version();  // "quorest 0.1.0"
std::vector<std::string> defaultContentRoots();

}  // namespace quorest::app
