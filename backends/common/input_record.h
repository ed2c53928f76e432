#pragma once
// Recordings of a play (`quorest --record FILE`) and their replay, on any
// frontend (`quorest --replay FILE`, `quorest sim --replay FILE`).
//
// A recording is JSON Lines (docs/window-frontend.md):
//   {"record":"quorest","version":1,"seed":..,"screen":[w,h],"device":"other",
//    "scene":"","build":"build.json","store":[["int","Level2",2],...]}
//   {"f":0,"dt":0.0027}                                   one line per frame
//   {"f":1,"dt":0.0028,"screen":[w,h],"in":[["finger-down",3,512.5,300.25],
//        ["object-down",80,"Key_Left",0.0012],["ad-close"]]}  (a last number: seconds into the frame)
//   {"end":{"scene":..,"frames":..,"fixedSteps":..,"gameTime":..,"store":{..},"labels":{..}}}
// Every frame's delta and the input it got, so a replay runs the same frames
// with the same input and ends in the same state.
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/input/pointers.h"
#include "platform/store/settings_store.h"

namespace quorest {
class Runtime;
}

namespace quorest::record {

using json = nlohmann::ordered_json;

struct Header {
    std::uint64_t seed = 1;
    int width = 1280, height = 720;
    bool handheld = false;
    float dpi = 0;      // the screen's density (0: not recorded)
    std::string scene;  // "" started the build's first scene
    std::string buildFile = "build.json";
    std::vector<std::pair<std::string, SettingsStore::Value>> store;  // the store as the run began
};

struct Frame {
    long long number = 0;
    double delta = 0;
    int width = 0, height = 0;  // the screen changed to this size before the frame (0: unchanged)
    bool adClose = false;       // the ad card's close control was used before the frame
    std::vector<InputEvent> input;
};

struct Recording {
    Header header;
    std::vector<Frame> frames;
    std::optional<json> end;  // the state the recorded run ended in, if it ended cleanly
};

// What differs between two end states, one line per difference.
std::vector<std::string> differences(const json& want, const json& got);

json encode(const InputEvent& e);
// Throws std::runtime_error saying what is wrong with the event.
InputEvent decode(const json& j);

// The most a recording may hold: about seven hours at 60 frames a second.
inline constexpr std::size_t kMaxBytes = std::size_t(64) << 20;
inline constexpr long long kMaxLines = 2'000'000;

// The bounds the writer and the reader keep: kMaxBytes and kMaxLines, unless
// a test has lowered them (LimitsForTest) so that reaching them is quick.
struct Limits {
    std::size_t bytes = kMaxBytes;
    long long lines = kMaxLines;
};
Limits limits();

// Lowers the bounds while it lives, for tests; a bound is never raised past
// the real one.
class LimitsForTest {
public:
    explicit LimitsForTest(Limits lowered);
    ~LimitsForTest();
    LimitsForTest(const LimitsForTest&) = delete;
    LimitsForTest& operator=(const LimitsForTest&) = delete;

private:
    Limits saved_;
};

// Writes a recording as the game runs; each line is flushed at least once a
// second. It never writes more than read() takes: at the bound it stops, with
// one warning, and the recording replays as one cut short.
class Writer {
public:
    Writer(const std::string& file, const Header& h);
    void frame(const Frame& f);
    void end(const json& state);

private:
    bool room(std::size_t lineBytes, std::size_t reserve);
    std::string file_;
    std::ofstream out_;
    std::size_t bytes_ = 0;
    long long lines_ = 0;
    bool full_ = false;
};

// What a recording's numbers may be: the screen as --screen takes it,
// finger and key numbers as the frontends give them, points near the screen.
inline constexpr int kMinScreen = 16, kMaxScreen = 16384;
inline constexpr int kMaxPointer = 65535;
inline constexpr double kMinDpi = 50, kMaxDpi = 2000;
inline constexpr double kMaxCoordinate = 1e6;

// Reads a recording (input_record_read.cpp); throws std::runtime_error naming
// the file, and the line and what is wrong with it: every number checked
// against its range, every key known, a folder or device refused, the size
// and the number of lines bounded. A recording cut short (the game stopped
// mid-line) keeps its whole lines.
Recording read(const std::string& file);

// The closing of the ad card, recorded as input.
void closeAdCard(Runtime& rt);

}  // namespace quorest::record
