// Starting the window game where something it needs is missing: it says so
// in one line instead of running where nobody sees it or passing on the
// system libraries' noise.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/support/paths.h"
#include "tests/support/run_program.h"

namespace quorest::test {
namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

TEST(WindowStart, WithoutADisplayItSaysSoAndStops) {
    const std::string dir = tempDir("window-start");
    ProgramSetup setup;
    setup.unsetEnv = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    setup.setEnv = {{"SDL_AUDIODRIVER", "dummy"}};
    const ProgramRun run = runProgram(quorestProgram(), {"--store", dir + "/settings.txt"}, setup);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "quorest: no display to open the window on (DISPLAY and WAYLAND_DISPLAY name none that answers); "
              "set SDL_VIDEODRIVER=offscreen to run without one, or use quorest sim\n");
}

TEST(WindowStart, WithoutASoundCardOneLineSaysItRunsSilent) {
    // A sound card that is not there: the sound library's own complaints are held back.
    const std::string dir = tempDir("window-start");
    ProgramSetup setup;
    setup.setEnv = {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "alsa"}, {"AUDIODEV", "hw:99"}};
    const ProgramRun run =
        runProgram(quorestProgram(),
                   {"--store", dir + "/settings.txt", "--screenshot", dir + "/shot.png", "--after-steps", "2"}, setup);
    EXPECT_EQ(run.status, 0);
    const auto lines = linesOf(run.err);
    ASSERT_EQ(lines.size(), 2u) << run.err;
    EXPECT_EQ(lines[0].rfind("warning: no sound ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("; the game runs silent"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1].rfind("screenshot " + dir + "/shot.png after ", 0), 0u)
        << lines[1];  // a slow frame runs more steps
}

}  // namespace
}  // namespace quorest::test
