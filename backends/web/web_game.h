#pragma once
// The game in a browser page: the web frontend on the shared host
// (backends/common/host.h). It gives the host the page's canvas, pointer
// events and keys, the Web Audio clock and the store kept in the browser;
// the host runs the frame and takes its timing from the sound clock.
//
// One step (one animation frame of the page): the page's queued input
// becomes the frame's events; the host takes the frame's delta (from the
// audio clock while sound runs, as in the window; else the page's clock) and
// runs the frame, which the picture draws on the canvas at its step 7; then
// the mixer tops up what the audio thread has queued, and a save is copied
// into the browser's storage. A scene change waits while songs the page is
// still fetching are missing.
#include <map>
#include <optional>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "backends/common/frontend.h"
#include "backends/common/host.h"
#include "backends/common/key_router.h"
#include "backends/web/canvas_picture.h"
#include "backends/web/key_names.h"

namespace quorest::web {

// Reads the page's arguments (from its address: ?handheld&seed=N&scene=NAME&set=int:K=V&record&replay=FILE):
// --handheld, --seed N, --scene NAME, --set int:K=V, --set float:K=V,
// --record FILE, --replay FILE (files of the page's memory file system).
// Throws std::runtime_error on a bad one.
common::HostConfig configFromArgs(const std::vector<std::string>& args);

class WebGame : public common::Frontend {
public:
    WebGame(const ComponentRegistry& registry, common::HostConfig config);

    // Starts the game once its first scene's songs are decoded; false while
    // they are on their way (the page calls it again each animation frame).
    bool startWhenReady();
    bool started() const { return started_; }
    // One frame of `delta` seconds (tests), or of the clocks' time (0).
    void step(double delta = 0);

    Runtime& runtime() { return host_->runtime(); }
    common::Host& host() { return *host_; }
    CanvasPicture& picture() { return picture_; }
    // The back gesture: pauses a battle, else loads the previous screen;
    // false on the first screen (the page lets the browser go back).
    bool back();
    // The game's state as JSON (tests): scene, frames, fixed steps, game time,
    // screen, device class, sound, store, labels.
    std::string stateJson();
    // Where an object is drawn on the canvas (its centre), for tests; false when it is not.
    bool pointOf(const std::string& name, float& x, float& y);

    // The frontend's side of the host (backends/common/frontend.h).
    common::ScreenSize screenSize() const override;
    bool handheld() const override;
    float dpi() const override;
    std::uint64_t freshSeed() override;
    bool playsSound() const override;
    void attach(Runtime& rt) override;
    void begin(Runtime& rt) override;
    bool takeInput(common::FrameInput& in) override;
    double fixedDelta() const override { return fixedDelta_; }
    double now() const override;
    double soundPosition(double now) override;
    Presenter* presenter() override { return &picture_; }
    bool endFrame(Runtime& rt, double period) override;

private:
    int fingerNumber(int pageId, bool release);
    void pumpAudio(Runtime& rt, double delta);
    // True when this animation frame waits for input a hitch held back.
    bool holdForInput(double nowMs);
    // The mixer's output (seconds) at our stream's first frame.
    double streamStart() const;
    // A moment of the page's clock (ms) on the frames' clock (now()).
    double clockAt(double pageMs) const;
    void persistStore(Runtime& rt);
    // The songs (sounds the page decodes) a scene file plays now.
    std::set<std::string> songsOf(const std::string& sceneFile);
    // True when every song of `songs` is in memory or decoded (asking the page for the rest).
    bool songsReady(const std::set<std::string>& songs);
    bool sceneReady(int buildIndex);
    void releaseUnplayedSongs(Runtime& rt);
    void showLoading(bool on);

    Runtime* rt_ = nullptr;
    CanvasPicture picture_;
    WebKeyBindings keys_;
    std::vector<std::string> keyNames_;
    common::KeyRouter router_;    // keys and pad buttons into the game's input
    std::map<int, int> fingers_;  // page pointer id -> finger number
    std::vector<float> audio_;
    long long pushedFrames_ = 0;  // sound frames handed to the page
    // The frames' clock (now()): its last reading, the page's clock then
    // (seconds, and ms for tests), what it adds to the sound or the page's
    // clock, and which of them it follows.
    mutable double clockLast_ = 0, clockPage_ = 0, framePageMs_ = 0, clockShift_ = 0;
    mutable bool clockRead_ = false, clockOnSound_ = false;
    std::string storeFolder_;
    double fixedDelta_ = 0;
    double stepStart_ = 0;  // page clock, ms
    double lastTick_ = 0;   // page clock at the last animation frame, ms
    double holdUntil_ = 0;  // a hitch's frame waits for input until then (ms), or 0
    int arrivedSeen_ = 0;   // the page's input count at the last animation frame
    int savesPersisted_ = -1;
    int audioState_ = 0;
    double audioLead_ = 0;  // seconds of sound kept queued past the least (web_game.cpp)
    int starvedSeen_ = 0;
    bool noticeShown_ = false;
    bool started_ = false;
    std::optional<std::set<std::string>> firstSongs_;
    std::string firstFile_;  // the first scene's file (its packed content is asked for too)
    int gatedIndex_ = -3;    // the pending change the songs below are for
    std::string gatedFile_;  // the scene file they were read from
    std::set<std::string> gatedSongs_;
    int changesSeen_ = -1;
    bool keptAwake_ = false;
    std::unique_ptr<common::Host> host_;  // last: it calls back into the members above
};

}  // namespace quorest::web
