// The game in a browser page. The page (index.html, quorest_page.js) loads the
// packed content, the store and the font, then calls main(); main starts the
// game and hands the page's animation frames to it. Bad content stops with a
// message on the page, never a blank one.
#include <emscripten/emscripten.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "backends/common/snapshot.h"
#include "backends/web/browser.h"
#include "backends/web/web_game.h"
#include "game/register.h"
#include "platform/assets/assets.h"
#include "platform/base/random.h"
#include "platform/loader/scene_loader.h"

using namespace quorest;

namespace {

std::unique_ptr<ComponentRegistry> registry;
std::unique_ptr<web::WebGame> theGame;
bool manual = false;  // tests drive the frames themselves
bool stopped = false;
std::string stateText;

void fail(const std::string& what) {
    stopped = true;
    qw_fatal(what.c_str());
}

// Runs `f`, turning any fault into the page's message.
template <class F>
void guarded(F&& f) {
    if (stopped) return;
    try {
        f();
    } catch (const SceneError& e) {
        fail(e.what());
    } catch (const SceneDataFault& e) {
        fail(std::string("fault in the scene data: ") + e.what());
    } catch (const ContentError& e) {
        fail(e.what());
    } catch (const std::exception& e) {
        fail(e.what());
    }
}

void tick() {
    if (!theGame) return;
    if (!theGame->started()) {
        guarded([] { theGame->startWhenReady(); });
        return;
    }
    if (manual || qw_hidden()) return;
    guarded([] { theGame->step(); });
}

}  // namespace

extern "C" {

// Tests: stop the page's own frames, and run frames of a fixed delta.
EMSCRIPTEN_KEEPALIVE void qw_set_manual(int on) { manual = on != 0; }
EMSCRIPTEN_KEEPALIVE int qw_step(int frames, double delta) {
    for (int i = 0; i < frames && theGame && !stopped; ++i) guarded([&] { theGame->step(delta); });
    return stopped ? 0 : 1;
}
// The page went to the background (hidden tab, app switch, locked phone): the
// next frame tells the game, which pauses a battle as its pause button would.
EMSCRIPTEN_KEEPALIVE void qw_focus_lost() {
    if (theGame && !stopped) theGame->host().focusLost();
}
// The back gesture: in a battle it pauses (the pause panel opens, as when the
// page hides); elsewhere the previous screen loads (results and menu: the
// menu and the title). Returns 0 on the title: the back leaves the game.
EMSCRIPTEN_KEEPALIVE int qw_back() {
    if (!theGame || stopped) return 0;
    int stay = 1;
    guarded([&] { stay = theGame->back() ? 1 : 0; });
    return stay;
}
EMSCRIPTEN_KEEPALIVE const char* qw_state() {
    stateText = theGame ? theGame->stateJson() : "null";
    return stateText.c_str();
}
// The first `count` draws of below(bound) from a generator of `seed`: the
// tests check this build gives the sequence every other build gives.
EMSCRIPTEN_KEEPALIVE const char* qw_random_draws(double seed, int bound, int count) {
    Random r(static_cast<std::uint64_t>(seed));
    stateText = "[";
    for (int i = 0; i < count; ++i) stateText += (i ? "," : "") + std::to_string(r.below(bound));
    stateText += "]";
    return stateText.c_str();
}
// The run's report (as the null frontend prints it), and its end: a
// recording gets its end state.
EMSCRIPTEN_KEEPALIVE const char* qw_report() {
    stateText = "null";
    guarded([] {
        if (theGame && theGame->started()) stateText = theGame->host().report().dump();
    });
    return stateText.c_str();
}
EMSCRIPTEN_KEEPALIVE void qw_finish() {
    guarded([] {
        if (theGame && theGame->started()) theGame->host().finish();
    });
}
// Shows a house ad placement's card now (the picture tour's look at it);
// the service says no by itself when the placement has not loaded.
EMSCRIPTEN_KEEPALIVE void qw_show_ad(const char* placement) {
    guarded([&] {
        if (theGame && theGame->started()) theGame->runtime().ads().show(placement);
    });
}
// OBJECT.Component.field as JSON (null when unknown), as the headless runner's --watch reads it.
EMSCRIPTEN_KEEPALIVE const char* qw_field(const char* path) {
    stateText = "null";
    guarded([&] {
        if (theGame && theGame->started()) stateText = common::readField(theGame->runtime(), path).dump();
    });
    return stateText.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* qw_point_of(const char* name) {
    float x = 0, y = 0;
    stateText =
        theGame && theGame->pointOf(name, x, y) ? "[" + std::to_string(x) + "," + std::to_string(y) + "]" : "null";
    return stateText.c_str();
}
}

int main(int argc, char** argv) {
    guarded([&] {
        std::vector<std::string> args;
        for (int i = 1; i < argc; ++i) {
            // Tests start the page with its frames stopped: they run each one themselves.
            if (std::string(argv[i]) == "--manual") manual = true;
            else args.emplace_back(argv[i]);
        }
        registry = std::make_unique<ComponentRegistry>();
        game::registerAll(*registry);
        theGame = std::make_unique<web::WebGame>(*registry, web::configFromArgs(args));
        theGame->startWhenReady();
    });
    emscripten_set_main_loop(tick, 0, 0);
    return 0;
}
