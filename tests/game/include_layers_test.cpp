// The folders of game/ include one another without a cycle: each folder's
// files name only folders below it (docs/conductor.md draws the layers).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/paths.h"

namespace quorest::test {
namespace {

namespace fs = std::filesystem;
using FolderGraph = std::map<std::string, std::set<std::string>>;

// For each folder directly under `root` ("game"), the other folders under
// `root` that its files include.
FolderGraph folderIncludes(const std::string& root) {
    const fs::path base = fs::path(sourceDir()) / root;
    const std::regex include("#include \"" + root + "/([A-Za-z0-9_]+)/");
    FolderGraph graph;
    for (const auto& dir : fs::directory_iterator(base)) {
        if (!dir.is_directory()) continue;
        const std::string folder = dir.path().filename().string();
        auto& uses = graph[folder];
        for (const auto& file : fs::recursive_directory_iterator(dir.path())) {
            if (!file.is_regular_file()) continue;
            std::ifstream in(file.path());
            std::string line;
            std::smatch m;
            while (std::getline(in, line))
                if (std::regex_search(line, m, include) && m[1] != folder) uses.insert(m[1]);
        }
    }
    return graph;
}

// One cycle of the graph as "a -> b -> a", or "" when there is none.
std::string findCycle(const FolderGraph& graph) {
    enum class Mark { New, Open, Done };
    std::map<std::string, Mark> mark;
    std::vector<std::string> path;
    std::string found;
    auto visit = [&](auto& self, const std::string& n) -> void {
        mark[n] = Mark::Open;
        path.push_back(n);
        if (auto it = graph.find(n); it != graph.end())
            for (const std::string& next : it->second) {
                if (!found.empty()) break;
                if (mark[next] == Mark::Open) {
                    auto at = std::find(path.begin(), path.end(), next);
                    for (; at != path.end(); ++at) found += *at + " -> ";
                    found += next;
                } else if (mark[next] == Mark::New) {
                    self(self, next);
                }
            }
        path.pop_back();
        mark[n] = Mark::Done;
    };
    for (const auto& [n, uses] : graph)
        if (found.empty() && mark[n] == Mark::New) visit(visit, n);
    return found;
}

TEST(IncludeLayers, TheCycleFinderNamesACycleAndPassesALayering) {
    EXPECT_EQ(findCycle({{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}, {"d", {}}}), "a -> b -> c -> a");
    EXPECT_EQ(findCycle({{"a", {"b", "c"}}, {"b", {"c"}}, {"c", {}}}), "");
}

TEST(IncludeLayers, GameFoldersFormNoCycle) {
    const FolderGraph graph = folderIncludes("game");
    ASSERT_TRUE(graph.count("battle") && graph.count("lanes") && graph.count("menus"))
        << "game/ not found under " << sourceDir();
    EXPECT_EQ(findCycle(graph), "");
    // The folders beside the conductor reach it only through its face.
    for (const char* folder : {"lanes", "menus", "companions", "conductor", "state"})
        EXPECT_FALSE(graph.at(folder).count("battle")) << folder << " includes battle/";
}

}  // namespace
}  // namespace quorest::test
