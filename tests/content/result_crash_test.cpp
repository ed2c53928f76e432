// A crash at any save of a whole game leaves every song result whole: the
// settings file as it stands after each save (what a kill right after it
// leaves) holds, for the result being recorded, all of the previous values of
// its keys or all of the new ones.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "platform/base/log.h"
#include "tests/support/game_fixture.h"
#include "tests/support/paths.h"

using namespace quorest;
using namespace quorest::test;

namespace {

using Values = std::map<std::string, SettingsStore::Value>;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The store a restart would find in these file bytes.
Values reload(const std::string& dir, const std::string& bytes) {
    const std::string file = dir + "/restart";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    Log quiet;
    quiet.echo = false;
    SettingsStore s(file, &quiet);
    s.load();
    return s.values();
}

// The keys one result recording writes for level n.
std::vector<std::string> resultKeys(int n) {
    const std::string d = std::to_string(n);
    return {"DiemEnemyLv" + d, "DiemPlayerLv" + d, "SoSaoLv" + d, "Level2", "DoKho",
            "SoDiem",          "SoMiss",           "SoCXac",      "SoSaoLV"};
}

// Keys written by nothing but a result recording: they change at no other save.
const std::vector<std::string> kOnlyResults = {
    "DiemEnemyLv1", "DiemEnemyLv2", "DiemEnemyLv3", "DiemPlayerLv1", "DiemPlayerLv2", "DiemPlayerLv3", "SoSaoLv1",
    "SoSaoLv2",     "SoSaoLv3",     "SoDiem",       "SoMiss",        "SoCXac",        "SoSaoLV"};

Values pick(const Values& all, const std::vector<std::string>& keys) {
    Values out;
    for (auto& k : keys)
        if (auto it = all.find(k); it != all.end()) out.emplace(k, it->second);
    return out;
}

std::string show(const Values& v) {
    std::string s;
    for (auto& [k, x] : v)
        s += k + "=" +
             (std::holds_alternative<std::int32_t>(x) ? std::to_string(std::get<std::int32_t>(x))
                                                      : std::to_string(std::get<float>(x))) +
             " ";
    return s.empty() ? "(none)" : s;
}

}  // namespace

TEST(ResultCrash, EveryResultIsWholeAtEverySaveOfAGame) {
    const std::string dir = tempDir("result-crash");
    auto o = defaultOptions();
    o.storePath = dir + "/settings";
    o.script = headless::readScript(sourceDir() + "/tests/fixtures/scripts/full_flow.txt");
    auto g = startGame(o);
    SettingsStore& store = g->runtime().store();

    std::vector<std::string> savedFiles;  // the file after each save of the current frame
    store.setSaveListener([&] { savedFiles.push_back(readFile(o.storePath)); });

    Values before = reload(dir, readFile(o.storePath));  // what a crash before this frame's saves leaves
    int saves = 0, recordings = 0;
    std::size_t visited = g->scenesVisited().size();
    for (long long frame = 0; frame < 60000 && g->scenesVisited().size() < 9; ++frame) {
        savedFiles.clear();
        g->frame();
        const bool recorded = g->scenesVisited().size() != visited && g->runtime().scene().name() == "results";
        visited = g->scenesVisited().size();
        if (savedFiles.empty()) continue;
        const Values after = reload(dir, savedFiles.back());
        if (recorded) {
            ++recordings;
            const int level = std::get<std::int32_t>(after.at("Level2")) - 1;
            const auto keys = resultKeys(level);
            const Values oldResult = pick(before, keys), newResult = pick(after, keys);
            EXPECT_NE(oldResult, newResult) << "the game should record a result unlike the one before it";
            for (std::size_t k = 0; k < savedFiles.size(); ++k) {
                const Values atKill = pick(reload(dir, savedFiles[k]), keys);
                EXPECT_TRUE(atKill == oldResult || atKill == newResult)
                    << "level " << level << ", killed after save " << saves + k + 1 << " of the game:\n  found "
                    << show(atKill) << "\n  old   " << show(oldResult) << "\n  new   " << show(newResult);
            }
        } else {
            for (std::size_t k = 0; k < savedFiles.size(); ++k)
                EXPECT_EQ(pick(reload(dir, savedFiles[k]), kOnlyResults), pick(before, kOnlyResults))
                    << "a save outside a result recording changed a result key (save " << saves + k + 1 << ")";
        }
        saves += static_cast<int>(savedFiles.size());
        before = after;
    }
    EXPECT_EQ(recordings, 3) << "the game: a level-1 win, a level-2 defeat given up, level 1 in Spectator Mode";
    EXPECT_GT(saves, 10);
}
