#pragma once
// What every frontend's run is set up with: content, store, seed, screen,
// device class, first scene, recording. A frontend's own settings (the
// window's full screen, the headless runner's script) extend it; the command
// line (app/) fills it in.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/settings_store.h"

namespace quorest::common {

struct HostConfig {
    std::vector<std::string> contentRoots;  // searched in order
    std::string storePath;                  // "" keeps the store in memory
    // Keys written into the store before the first scene (`--set`), saved at once.
    std::vector<std::pair<std::string, SettingsStore::Value>> sets;
    std::optional<std::uint64_t> seed;  // none: the frontend's own (headless 1, the window the clock)
    int width = 1280, height = 720;     // screen pixels asked for (the frontend may have its own)
    float dpi = 0;                      // the screen's pixels per inch (`--dpi`); 0: the frontend's
    bool handheld = false;              // force the handheld device class
    std::string scene;                  // first scene by name or file; "" starts the build
    std::string buildFile = "build.json";
    std::string record;  // write a recording of the run here
    std::string replay;  // run this recording's frames instead of live input
    bool quiet = false;  // no log lines on standard error
};

}  // namespace quorest::common
