/*
 * Plays each scene through a TourDriver, stopping at the moments worth a look. Each tour opens its
 * scene with the settings it needs, runs frames or taps objects until a state is reached, then
 * calls look with a name for the sight. The tours read the live game components to learn when a
 * state has come, and two of them write scores to steer the song. Components belong to the open
 * scene, so they are fetched after open and must not be used once that scene is gone.
 */
#include "tests/layout/tour.h"

#include <sstream>
#include <stdexcept>

#include "game/battle/control_light.h"
#include "game/companions/show_text.h"
#include "game/menus/click_zo.h"
#include "game/menus/timing_panel.h"
#include "platform/ads/local_ad_service.h"
#include "platform/runtime/runtime.h"

namespace quorest::test::layout {

namespace {

// Throws when either the object or its component is missing, so a renamed object stops the tour
// with its name in the message instead of a null dereference. The reference lives no longer than
// the scene's object.
template <class T>
T& component(TourDriver& d, const std::string& object) {
    SceneObject* o = d.runtime().scene().findAny(object);
    T* t = o ? o->behaviour<T>() : nullptr;
    if (!t) throw std::runtime_error("the tour needs a component on \"" + object + "\"");
    return *t;
}

bool inBattle(TourDriver& d) { return d.runtime().scene().name() == "battle"; }

// The level-3 dialogue: each of its six pages once its line is typed out in
// full (looked at when `name` is given), then a tap on to the next; the last
// tap starts the song.
void walkDialogue(TourDriver& d, const std::string& name) {
    auto& talk = component<game::Show_Text>(d, "Dialogue_Tap");
    // A line counts as typed when Texting is one character short of fullText: 19 of 20 is done.
    // Adding one on the left keeps the unsigned sizes from wrapping when fullText is empty.
    auto typed = [&] { return talk.Page > 0 && talk.Texting.size() + 1 == talk.fullText.size(); };
    for (int page = 1; page <= 6; ++page) {
        for (int i = 0; i < 30 * d.fps && !typed(); ++i) d.frame();
        // The page number is checked too, because a tap that did not turn the page leaves the old
        // line still typed in full, which would end the wait at once.
        if (talk.Page != page || !typed())
            throw std::runtime_error("the dialogue did not show page " + std::to_string(page) + " in full");
        d.runFrames(1);
        if (!name.empty()) d.look(name + "-dialogue-page" + std::to_string(page));
        d.tap("Dialogue_Tap");
    }
    if (!component<game::ControlLight>(d, "Light").clock.BatDauGame)
        throw std::runtime_error("the dialogue's last tap did not start the song");
}

}  // namespace

// Rounds to the nearest frame, so a product that lands just below a whole number does not lose
// one; 2.5 s at 50 fps is 125 frames.
void TourDriver::runSeconds(double s) { runFrames(static_cast<int>(std::lround(s * fps))); }

void TourDriver::runFrames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

void showBanner(Runtime& rt) {
    AdService& ads = rt.ads();
    ads.initialise("1234567", true);
    // Moves the ad service's clock past its load time without running game frames, so the load
    // time has passed before the banner is asked for.
    ads.update(LocalAdService::kLoadSeconds + 0.1);
    ads.setBannerPosition(BannerPosition::BottomCenter);
    ads.showBanner("Banner_Android");
}

void tourTitle(TourDriver& d) {
    d.open("title", {});
    d.runSeconds(1.1);
    d.look("title-caption");
    d.runSeconds(2.5);
    d.look("title-prompt");
}

void tourMenu(TourDriver& d) {
    d.open("menu", {});
    auto& cz = component<game::ClickZo>(d, "TextTitle");
    // Waits on the menu's own state rather than a fixed time, for at most 400 frames (8 s at 50
    // fps).
    for (int i = 0; i < 400 && cz.GDtran != 1; ++i) d.frame();
    d.look("menu-title");
    d.tap("TextTitle");
    for (int i = 0; i < 1000 && cz.GDtran != 3; ++i) d.frame();
    d.runFrames(10);
    d.look("menu-levels");
    d.tap("TextCaiDat");
    d.runFrames(5);
    d.look("menu-options");
    // The keys panel over the options, and one row asking for its key (the
    // message under the rows says so).
    d.tap("Nut_Phim");
    d.runFrames(5);
    d.look("menu-keys");
    d.tap("Phim_Confirm");
    d.runFrames(5);
    d.look("menu-keys-asking");
    d.tap("Phim_Done");
    d.runFrames(5);
    // The timing panel: its sliders and buttons, then a calibration left
    // unanswered, whose refusal shows with its retry.
    d.tap("Nut_Timing");
    d.runFrames(5);
    d.look("menu-timing");
    d.tap("Calib_Start");
    d.runSeconds(2);
    d.look("menu-timing-calibrating");
    auto& timing = component<game::TimingPanel>(d, "CV_Timing");
    // Nobody taps during the calibration, so the wait is for the panel itself to reach its result,
    // at most 30 s of frames.
    for (int i = 0; i < 30 * d.fps && timing.phase != game::TimingPanel::Phase::Result; ++i) d.frame();
    d.runFrames(2);
    d.look("menu-timing-refused");
}

void tourBattle(TourDriver& d, int level) {
    d.open("battle", {{"Level2", std::int32_t{level}}, {"DoKho", std::int32_t{6}}});
    const std::string name = "level" + std::to_string(level);
    auto& light = component<game::ControlLight>(d, "Light");
    if (level == 3) walkDialogue(d, name);
    if (!d.battleAt.empty()) {
        double now = 0;
        for (double at : d.battleAt) {
            // The times count from the start of the song and must ascend: for 10 and 25 this runs
            // 10 s, then 15 s. A smaller time after a larger one runs no frames.
            d.runSeconds(at - now);
            now = at;
            if (!inBattle(d)) return;
            std::ostringstream where;
            where << name << "-at-" << static_cast<int>(at) << "s";
            d.look(where.str());
        }
        return;
    }
    // Frames between looks: 0.5 s at 50 fps gives 25. It is a divisor below, so battleEvery times
    // fps must round to at least 1.
    const int every = static_cast<int>(std::lround(d.battleEvery * d.fps));
    for (int i = 0; i < 20000 && inBattle(d); ++i) {
        d.frame();
        // The frame just run may have left the battle, and the clock and camera read below belong
        // to that scene, so the name is tested again first.
        if (i % every == 0 && inBattle(d)) {
            std::ostringstream where;
            where << name << " at " << light.clock.Phut << ":" << light.clock.Giay << ", camera x "
                  << d.runtime().scene().find("Main Camera")->localPosition.x;
            d.look(where.str());
        }
    }
}

void tourButtons(TourDriver& d, int level, int layout) {
    d.open("battle",
           {{"Level2", std::int32_t{level}}, {"DoKho", std::int32_t{5}}, {"CaiDatDangPhim", std::int32_t{layout}}});
    auto& light = component<game::ControlLight>(d, "Light");
    if (level == 3) walkDialogue(d, "");
    const SceneObject* cam = d.runtime().scene().find("Main Camera");
    // The player's turn, then the opponent's next one: the buttons must leave
    // both singers' faces and every target in sight in either.
    for (int turn : {2, 1}) {
        // A reference, so the test below follows the target if it changes. The match is exact: the
        // camera must have arrived, not just be near.
        const float& target = turn == 2 ? light.camera.Cam_2.x : light.camera.Cam_1.x;
        auto resting = [&] { return light.clock.Luot_Di == turn && cam->localPosition.x == target; };
        // Nobody presses: the player's points are held up, so no defeat
        // ends the song before the opponent's turn.
        for (int i = 0; i < 90 * d.fps && !resting(); ++i) {
            // Set again before each frame, since the song may take points away as it runs.
            light.score.Diem_Player = 1.0e6f;
            d.frame();
        }
        // The rest must still hold after two more frames, so a camera only passing through the
        // target is not taken for one at rest.
        d.runFrames(2);
        if (!resting())
            throw std::runtime_error(std::string("the camera never rested on the ") +
                                     (turn == 2 ? "player's" : "opponent's") + " turn");
        d.look("level" + std::to_string(level) + "-layout" + std::to_string(layout) +
               (turn == 2 ? "-player-turn" : "-opponent-turn"));
    }
}

void tourPause(TourDriver& d) {
    d.open("battle", {{"Level2", std::int32_t{2}}, {"DoKho", std::int32_t{5}}});
    d.runSeconds(10);
    d.tap("Pausebutt");
    d.runFrames(3);
    d.look("pause");
    d.tap("Menu_2");
    d.runFrames(3);
    d.look("pause-difficulty");
}

void tourDefeat(TourDriver& d) {
    d.open("battle", {{"Level2", std::int32_t{1}}, {"DoKho", std::int32_t{5}}});
    d.runSeconds(10);
    // One write is enough to tip the score to the opponent; the three seconds after it give the
    // defeat screen time to come up.
    component<game::ControlLight>(d, "Light").score.Diem_Enemy = 1.0e6f;
    d.runSeconds(3);
    d.look("defeat");
}

void tourAdCard(TourDriver& d) {
    d.open("menu", {});
    AdService& ads = d.runtime().ads();
    ads.initialise("1234567", true);
    for (const char* placement : {"Interstitial_Android", "Rewarded_Android"}) {
        ads.update(LocalAdService::kLoadSeconds + 0.1);
        ads.show(placement);
        d.runFrames(2);
        d.look(std::string("ad-card-") + (placement[0] == 'I' ? "interstitial" : "rewarded"));
        // Closes this card before the next placement is shown, so the second sight holds the
        // rewarded card alone.
        ads.closeOverlay();
    }
}

void tourResults(TourDriver& d) {
    const Sets played = {{"Level2", std::int32_t{2}},      {"SoDiem", std::int32_t{8550}}, {"SoMiss", std::int32_t{3}},
                         {"SoCXac", std::int32_t{96}},     {"SoSaoLV", std::int32_t{3}},   {"DoKho", std::int32_t{4}},
                         {"DiemCao", std::int32_t{123450}}};
    d.open("results", played);
    d.runSeconds(4);
    d.look("results");
    // A song played with strict presses: its timing line under the rest.
    Sets strict = played;
    // Appended to a copy, so both sights share the same score and differ only by these four
    // settings.
    strict.insert(strict.end(), {{"StrictPresses", std::int32_t{1}},
                                 {"TimingHits", std::int32_t{57}},
                                 {"TimingMeanMs", std::int32_t{-12}},
                                 {"TimingSpreadMs", std::int32_t{18}}});
    d.open("results", strict);
    d.runSeconds(4);
    d.look("results-strict");
}

}  // namespace quorest::test::layout
