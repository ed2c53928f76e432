// Every `quorest sim` command shown in the README and in docs/ runs as shown:
// it exits cleanly and its report holds a value for each watched field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/paths.h"
#include "tests/support/run_program.h"

namespace quorest::test {
namespace {

struct Example {
    std::string where;  // file:line
    std::vector<std::string> args;
};

// The commands of one Markdown file that run `.../app/quorest sim`, their
// backslash-continued lines joined.
std::vector<Example> examplesIn(const std::filesystem::path& file) {
    std::vector<Example> found;
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const auto at = line.find("app/quorest sim");
        if (at == std::string::npos || line.find('`') != std::string::npos) continue;
        Example e{std::filesystem::relative(file, sourceDir()).string() + ":" + std::to_string(number), {}};
        std::string command = line.substr(at + std::string("app/quorest").size());
        while (!command.empty() && command.back() == '\\' && std::getline(in, line)) {
            command.pop_back();
            command += " " + line;
            ++number;
        }
        std::istringstream words(command);
        for (std::string w; words >> w;) e.args.push_back(w);
        found.push_back(e);
    }
    return found;
}

std::vector<Example> allExamples() {
    std::vector<Example> all = examplesIn(sourceDir() + "/README.md");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sourceDir() + "/docs"))
        if (entry.path().extension() == ".md")
            for (Example& e : examplesIn(entry.path())) all.push_back(e);
    return all;
}

// The level an example plays (--set int:Level2=N), 0 for none.
int levelPlayed(const Example& e) {
    for (std::size_t i = 0; i + 1 < e.args.size(); ++i)
        if (e.args[i] == "--set" && e.args[i + 1].rfind("int:Level2=", 0) == 0)
            return std::stoi(e.args[i + 1].substr(std::string("int:Level2=").size()));
    return 0;
}

int levelsInTheContent() {
    std::ifstream in(contentDir() + "/levels.json");
    return static_cast<int>(nlohmann::json::parse(in)["levels"].size());
}

TEST(DocsExamples, EachRunsAndReportsWhatItWatches) {
    const std::vector<Example> examples = allExamples();
    const int levels = levelsInTheContent();
    ASSERT_FALSE(examples.empty()) << "no `quorest sim` example found in README.md or docs/";
    for (const Example& e : examples) {
        SCOPED_TRACE(e.where);
        // docs/adding-a-level.md shows the run of a level still to be added: it runs once that level is there.
        if (levelPlayed(e) > levels) continue;
        const std::string dir = tempDir("docs-example");
        std::vector<std::string> args;
        bool toStdout = false;
        for (std::size_t i = 0; i < e.args.size(); ++i) {
            std::string a = e.args[i];
            // Files of the source tree, as the docs name them from its root.
            if (a[0] != '-' && std::filesystem::exists(sourceDir() + "/" + a)) a = sourceDir() + "/" + a;
            if (i > 0 && e.args[i - 1] == "--report" && a == "-") toStdout = true;
            args.push_back(a);
        }
        ASSERT_TRUE(toStdout) << "the example prints no report to check";
        ProgramSetup setup;
        setup.stdoutTo = dir + "/report.json";
        const ProgramRun run = runProgram(quorestProgram(), args, setup);
        EXPECT_EQ(run.status, 0) << run.err;
        std::ifstream in(setup.stdoutTo);
        const auto report = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(report.is_discarded()) << "the report is not JSON";
        EXPECT_TRUE(report["scene"].is_string() && !report["scene"].get<std::string>().empty()) << report.dump(2);
        EXPECT_GT(report["store"].size(), 0u) << report.dump(2);
        for (std::size_t i = 0; i + 1 < e.args.size(); ++i)
            if (e.args[i] == "--watch") {
                ASSERT_TRUE(report["watch"].contains(e.args[i + 1])) << e.args[i + 1];
                EXPECT_FALSE(report["watch"][e.args[i + 1]].is_null()) << e.args[i + 1] << " reads null";
            }
        std::filesystem::remove_all(dir);
    }
}

// The table rows of a Markdown text (lines starting with "|").
std::vector<std::string> tableRows(const std::string& text) {
    std::vector<std::string> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind('|', 0) == 0) rows.push_back(line);
    return rows;
}

// docs/balance.md's commands run as shown, and the table it shows is the one
// the tool prints today (the page's figures are the game's, not old ones).
TEST(DocsExamples, TheBalanceCommandsRunAndTheTableIsTheToolsOwn) {
    const std::string page = sourceDir() + "/docs/balance.md";
    std::ifstream in(page);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::istringstream lines(text);
    int commands = 0;
    bool table = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("    balance", 0) != 0) continue;
        SCOPED_TRACE(line);
        std::istringstream words(line.substr(0, line.find('#')));
        std::vector<std::string> args;
        for (std::string w; words >> w;) args.push_back(w);
        args.erase(args.begin());
        const std::string dir = tempDir("docs-balance");
        ProgramSetup setup;
        setup.stdoutTo = dir + "/out.txt";
        const ProgramRun run = runProgram(binaryDir() + "/tools/balance/balance", args, setup);
        EXPECT_EQ(run.status, 0) << run.err;
        const std::string out = fileText(setup.stdoutTo);
        EXPECT_FALSE(out.empty());
        if (args.empty()) {
            table = true;
            EXPECT_EQ(tableRows(out), tableRows(text)) << out;
        }
        std::filesystem::remove_all(dir);
        ++commands;
    }
    EXPECT_GT(commands, 1) << "no balance command found in " << page;
    EXPECT_TRUE(table) << page << " shows no run of the whole table";
}

}  // namespace
}  // namespace quorest::test
