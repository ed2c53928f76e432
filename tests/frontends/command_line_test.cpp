// The command line as a user meets it: each bad option, file or output gives
// one line naming what is wrong and a failed exit, never a run that goes on
// with something else or a silent success.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/paths.h"
#include "tests/support/run_program.h"

namespace quorest::test {
namespace {

struct Case {
    const char* name;
    std::vector<std::string> args;  // "{dir}" stands for a temporary folder of the case
    std::string error;              // the one line on standard error after "quorest: "; "" for none
    int status = 1;
    std::string stdoutTo = "/dev/null";
    long fileSizeLimit = -1;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::string fill(std::string s, const std::string& dir) {
    for (auto at = s.find("{dir}"); at != std::string::npos; at = s.find("{dir}")) s.replace(at, 5, dir);
    return s;
}

class CommandLine : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLine, OneLineAndTheExitStatus) {
    const Case& c = GetParam();
    const std::string dir = tempDir("command-line");
    std::ofstream(dir + "/nan.txt") << "nan tap TouchArea\n";
    std::ofstream(dir + "/to-menu.txt") << "3.5s tap TouchArea\n";  // the title takes taps from 3 s
    std::filesystem::create_directories(dir + "/empty");
    std::filesystem::create_directories(dir + "/cut");
    std::ofstream(dir + "/cut/build.json") << "{\"scenes\": [{\"name\": \"title\", \"file\": \"scenes/title.json\"},\n";
    std::filesystem::create_directories(dir + "/twice");
    std::ofstream(dir + "/twice/build.json") << R"({"scenes": [{"name": "title", "file": "scenes/title.json"},
                                                         {"name": "title", "file": "scenes/menu.json"}]})";
    std::ofstream(dir + "/tiny.jsonl") << R"({"record":"quorest","version":1,"seed":1,"screen":[0,0]})"
                                          "\n";
    // A recording whose run stopped before its end line: two frames, no end state.
    std::ofstream(dir + "/cut.jsonl") << "{\"record\":\"quorest\",\"version\":1,\"seed\":1,\"screen\":[1280,720]}\n"
                                         "{\"f\":0,\"dt\":0.016}\n{\"f\":1,\"dt\":0.016}\n";
    std::vector<std::string> args;
    for (const auto& a : c.args) args.push_back(fill(a, dir));
    ProgramSetup setup;
    setup.stdoutTo = fill(c.stdoutTo, dir);
    setup.fileSizeLimit = c.fileSizeLimit;
    const ProgramRun run = runProgram(quorestProgram(), args, setup);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.error.empty() ? "" : "quorest: " + fill(c.error, dir) + "\n");
    std::filesystem::remove_all(dir);
}

std::string readAll(const std::string& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What a program prints on standard output for these arguments, with a clean exit and nothing on standard error.
std::string printed(const std::vector<std::string>& args) {
    const std::string dir = tempDir("command-line-print");
    ProgramSetup setup;
    setup.stdoutTo = dir + "/out.txt";
    const ProgramRun run = runProgram(quorestProgram(), args, setup);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    std::string out = readAll(setup.stdoutTo);
    std::filesystem::remove_all(dir);
    return out;
}

TEST(CommandLineInfo, VersionIsTheProjects) {
    EXPECT_EQ(printed({"--version"}), "quorest 0.1.0\n");
    EXPECT_EQ(printed({"sim", "--version"}), "quorest 0.1.0\n");
}

// Each option a command takes has a line of its own in its --help, with words after the option's form;
// options of the other command are not listed.
TEST(CommandLineInfo, HelpListsEachOptionOnALine) {
    struct Listing {
        std::vector<std::string> args, listed, absent;
    };
    const std::vector<std::string> shared = {"--scene", "--store", "--set int:", "--set float:", "--seed", "--handheld",
                                             "--dpi",   "--fps",   "--content",  "--replay",     "--help", "--version"};
    std::vector<std::string> window = shared, sim = shared;
    for (const char* o : {"--windowed", "--fullscreen", "--screenshot", "--after-steps", "--record", "--software"})
        window.push_back(o);
    for (const char* o : {"--screen ", "--script", "--steps", "--until-scene", "--report", "--watch", "--quiet"})
        sim.push_back(o);
    const Listing listings[] = {{{"--help"}, window, {"--steps", "--watch", "--quiet"}},
                                {{"sim", "--help"}, sim, {"--windowed", "--fullscreen", "--record"}}};
    for (const Listing& l : listings) {
        const std::string out = printed(l.args);
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        for (const std::string& option : l.listed) {
            int found = 0;
            for (const std::string& line : lines) {
                const auto at = line.find("  " + option);
                if (at == 0 && line.find_first_not_of(' ', line.find(' ', at + 2 + option.size())) != std::string::npos)
                    ++found;
            }
            EXPECT_EQ(found, 1) << l.args.back() << " lists " << option << " on one line with what it does:\n" << out;
        }
        for (const std::string& option : l.absent)
            EXPECT_EQ(out.find("  " + option), std::string::npos) << option << " in\n" << out;
    }
}

const std::string kSteps = "--steps expects a whole number from 0 to 9223372036854775807, got ";

INSTANTIATE_TEST_SUITE_P(
    Quorest, CommandLine,
    ::testing::Values(
        // Numbers: the whole text, within range, no wrapping.
        Case{"StepsBeyondTheLimit", {"sim", "--steps", "9223372036854775808"}, kSteps + "\"9223372036854775808\""},
        Case{"StepsNegative", {"sim", "--steps", "-5"}, kSteps + "\"-5\""},
        Case{"StepsAtTheLimitStillCount",
             {"sim", "--quiet", "--steps", "9223372036854775807", "--script", "{dir}/to-menu.txt", "--until-scene",
              "menu"},
             "",
             0},
        Case{"FpsBeyondAnInt",
             {"sim", "--fps", "4294967356"},
             "--fps expects a whole number from 1 to 10000, got \"4294967356\""},
        Case{"ScreenWithJunk",
             {"sim", "--screen", "800x600junk"},
             "--screen expects WIDTHxHEIGHT, each 16 to 16384, got \"800x600junk\""},
        Case{"WindowSizeWithJunk",
             {"--windowed", "1280x720 "},
             "--windowed expects WIDTHxHEIGHT, each 16 to 16384, got \"1280x720 \""},
        Case{"SeedsUpTo2To64", {"sim", "--quiet", "--steps", "1", "--seed", "18446744073709551615"}, "", 0},
        Case{"SeedNegative",
             {"sim", "--seed", "-1"},
             "--seed expects a whole number from 0 to 18446744073709551615, got \"-1\""},
        // Store values: whole numbers in range, finite numbers only.
        Case{"SetFloatNaN",
             {"sim", "--set", "float:AmLuongNhac=nan"},
             "--set: AmLuongNhac = \"nan\" is not a finite number"},
        Case{"SetFloatInfinite",
             {"sim", "--set", "float:AmLuongNhac=-inf"},
             "--set: AmLuongNhac = \"-inf\" is not a finite number"},
        Case{"SetFloatTooLarge",
             {"sim", "--set", "float:AmLuongNhac=1e39"},
             "--set: AmLuongNhac = \"1e39\" is not a finite number"},
        Case{"SetIntOutOfRange",
             {"sim", "--set", "int:Level2=2147483648"},
             "--set: Level2 = \"2147483648\" is out of the range of a 32-bit whole number"},
        Case{"SetFloatJunk",
             {"sim", "--set", "float:AmLuongNhac=0.5x"},
             "--set: AmLuongNhac needs a number, got \"0.5x\""},
        // A damaged build list is named as itself, with or without a first scene.
        Case{"SceneWithADamagedBuildList",
             {"sim", "--content", "{dir}/cut", "--scene", "title", "--steps", "1"},
             "{dir}/cut/build.json: not valid JSON: [json.exception.parse_error.101] parse error at line 2, column 1: "
             "syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
        Case{"BuildListNamingASceneTwice",
             {"sim", "--content", "{dir}/twice", "--steps", "1"},
             "{dir}/twice/build.json: the scene name \"title\" is given twice (scenes are loaded by name)"},
        // A replay is read like any file: bounded, a device or a folder refused by name.
        Case{"ReplayADevice", {"sim", "--replay", "/dev/zero"}, "/dev/zero: cannot be replayed: not a regular file"},
        Case{"ReplayAFolder", {"sim", "--replay", "{dir}/empty"}, "{dir}/empty: cannot be replayed: is a folder"},
        Case{"ReplayATinyScreen",
             {"sim", "--replay", "{dir}/tiny.jsonl"},
             "{dir}/tiny.jsonl:1: \"screen\" width expects a whole number from 16 to 16384, got 0"},
        // A replay that cannot be checked says so and fails.
        Case{"ReplayWithoutItsEnd",
             {"sim", "--quiet", "--replay", "{dir}/cut.jsonl"},
             "the recording has no end line (the recorded run did not end cleanly): the replay ran but is unverified",
             4},
        // A missing value is not taken from the next option.
        Case{"ValueMissingBeforeAnOption", {"sim", "--store", "--steps", "10"}, "--store needs a value"},
        Case{"ValueMissingAtTheEnd", {"sim", "--report"}, "--report needs a value"},
        Case{
            "UnknownOption", {"sim", "--stpes", "10"}, "unknown option \"--stpes\" (quorest --help lists the options)"},
        // A scene waited for must come.
        Case{"UntilSceneNotInTheBuild",
             {"sim", "--until-scene", "nowhere"},
             "--until-scene: no scene \"nowhere\" in the build (title, menu, battle, results)"},
        Case{"UntilSceneThatNeverComes",
             {"sim", "--quiet", "--until-scene", "menu", "--steps", "50"},
             "scene \"menu\" did not come within 50 fixed steps"},
        // Scripts and scenes: bounded reads, no time that never comes.
        Case{"ScriptTimeNaN", {"sim", "--script", "{dir}/nan.txt"}, "{dir}/nan.txt:1: bad time \"nan\""},
        Case{"ScriptFolder", {"sim", "--script", "{dir}"}, "{dir}: cannot read the script: is a folder"},
        Case{"ScriptWithoutEnd",
             {"sim", "--script", "/dev/zero"},
             "/dev/zero: cannot read the script: larger than 16 MiB"},
        Case{"SceneDevice",
             {"sim", "--scene", "/dev/zero"},
             "/dev/zero: cannot read the scene file: not a regular file"},
        // Content folders are named when they are wrong.
        Case{"ContentFolderMissing", {"sim", "--content", "{dir}/none"}, "--content: no folder \"{dir}/none\""},
        Case{"ContentFolderWithoutTheGame",
             {"sim", "--content", "{dir}/empty"},
             "build.json: build list not found in the content folders ({dir}/empty)"},
        // A report that cannot be written all fails the run.
        Case{"ReportToAFullDevice",
             {"sim", "--steps", "1", "--report", "/dev/full"},
             "cannot write the report to /dev/full: No space left on device"},
        Case{"ReportOnAFullDisk",
             {"sim", "--steps", "1", "--report", "{dir}/report.json"},
             "cannot write the report to {dir}/report.json: File too large",
             1,
             "/dev/null",
             200},
        Case{"ReportToAFullStandardOutput",
             {"sim", "--steps", "1"},
             "cannot write the report to standard output: No space left on device",
             1,
             "/dev/full"}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace quorest::test
