// The tour of every scene in the window (SDL's offscreen video driver), with
// a picture kept of each sight, at the screen shapes a phone has, with and
// without the banner: <build>/tests/e2e/screenshots/layout/<shape>/<sight>.png.
// The layout test checks the same sights headless; these are for looking at.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>

#include "backends/sdl/window_game.h"
#include "tests/e2e/window_input.h"
#include "tests/layout/tour.h"
#include "tests/support/game_fixture.h"
#include "tests/support/paths.h"

namespace quorest::sdl {
namespace {

using test::layout::Shape;

class WindowTour : public test::layout::TourDriver {
public:
    WindowTour(Shape shape, std::string dir) : shape_(shape), dir_(std::move(dir)) {
        // A few sights of each battle, at a low frame rate: drawing every frame
        // of whole songs at full size would take minutes per shape.
        battleAt = {12, 30};
        fps = 20;
    }
    void open(const std::string& scene, const test::layout::Sets& sets) override {
        game_.reset();
        WindowSettings s = offscreenSettings();
        s.scene = scene;
        s.sets = sets;
        s.fixedFps = fps;
        s.width = shape_.w;
        s.height = shape_.h;
        s.dpi = test::layout::phoneDpi(shape_);
        game_ = std::make_unique<WindowGame>(test::gameRegistry(), s);
        game_->start();
        if (shape_.banner) test::layout::showBanner(game_->runtime());
        game_->step();
    }
    Runtime& runtime() override { return game_->runtime(); }
    void frame() override { game_->step(); }
    void tap(const std::string& object) override {
        std::vector<DrawItem> list;
        runtime().drawList(list);
        Vec2 p{-1, -1};
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (it->object && it->object->name() == object) {
                p = {it->cx, it->cy};
                break;
            }
        ASSERT_GE(p.x, 0) << object << " is not on screen";
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = static_cast<int>(p.x);
            e.button.y = static_cast<int>(p.y);
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
            game_->step();
        }
    }
    void look(const std::string& where) override {
        const std::string file = dir_ + "/" + where + ".png";
        EXPECT_TRUE(game_->picture().saveScreenshot(file)) << game_->picture().error();
    }

private:
    Shape shape_;
    std::string dir_;
    std::unique_ptr<WindowGame> game_;
};

// The folder a shape's pictures go to (made when missing).
std::string shotDir(const Shape& shape) {
    std::string name = shape.name;
    for (char& c : name)
        if (c == ':') c = 'x';
    std::string dir =
        std::string(QUOREST_BINARY_DIR) + "/tests/e2e/screenshots/layout/" + name + (shape.banner ? "-banner" : "");
    std::filesystem::create_directories(dir);
    return dir;
}

class Shots : public ::testing::TestWithParam<Shape> {};

TEST_P(Shots, EverySceneAndPanel) {
    const Shape shape = GetParam();
    const std::string dir = shotDir(shape);
    WindowTour tour(shape, dir);
    test::layout::tourTitle(tour);
    test::layout::tourMenu(tour);
    for (int level : {1, 2, 3}) test::layout::tourBattle(tour, level);
    test::layout::tourPause(tour);
    test::layout::tourDefeat(tour);
    test::layout::tourResults(tour);
    test::layout::tourAdCard(tour);
}

// Each level's player turn with each button layout; on asking, as it adds
// twelve battles to a shape's run.
TEST_P(Shots, DISABLED_ButtonLayouts) {
    const Shape shape = GetParam();
    const std::string dir = shotDir(shape);
    WindowTour tour(shape, dir);
    for (int level : {1, 2, 3})
        for (int layout = 1; layout <= 4; ++layout) test::layout::tourButtons(tour, level, layout);
}

std::string shapeName(const ::testing::TestParamInfo<Shape>& i) {
    std::string n = i.param.name;
    for (char& c : n)
        if (c == ':' || c == '.') c = '_';
    return n + (i.param.banner ? "_banner" : "");
}

// The phone shapes in every run; 4:3 and 21:9 on asking
// (--gtest_also_run_disabled_tests), as each shape takes a minute of drawing.
INSTANTIATE_TEST_SUITE_P(Layout, Shots,
                         ::testing::Values(Shape{"16:9", 1920, 1080, false}, Shape{"16:9", 1920, 1080, true},
                                           Shape{"19.5:9", 2340, 1080, false}, Shape{"19.5:9", 2340, 1080, true}),
                         shapeName);
INSTANTIATE_TEST_SUITE_P(DISABLED_MoreShapes, Shots,
                         ::testing::Values(Shape{"4:3", 1440, 1080, false}, Shape{"4:3", 1440, 1080, true},
                                           Shape{"21:9", 2520, 1080, false}, Shape{"21:9", 2520, 1080, true},
                                           Shape{"780x360", 780, 360, false}),
                         shapeName);

}  // namespace
}  // namespace quorest::sdl
