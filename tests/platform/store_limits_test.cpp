// A save never writes a file its own load would refuse as too large: the
// keys this run set always go in, others make room, the whole store is kept.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/base/log.h"
#include "platform/store/settings_store.h"
#include "tests/support/paths.h"

namespace quorest::store_limits_test {
namespace {

constexpr std::size_t kLimit = std::size_t(4) << 20;

// A valid store of exactly `bytes` bytes: padding keys after the game's in byte order.
std::string storeOfSize(std::size_t bytes) {
    std::string text = "quorest-settings 1\nint DoKho 5\n";
    char line[64];
    for (int i = 0; text.size() + 17 <= bytes - 17; ++i) {
        std::snprintf(line, sizeof line, "int Pad%07d 0\n", i);
        text += line;
    }
    // One last line to make the size exact.
    const std::size_t left = bytes - text.size();
    text += "int Pad9" + std::string(left - 11, 'z') + " 0\n";
    return text;
}

bool said(const Log& log, const std::string& a, const std::string& b) {
    for (const auto& l : log.lines())
        if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
    return false;
}

TEST(StoreLimits, AFullStoreKeepsTheResultJustPlayed) {
    const std::string dir = test::tempDir("store-limits"), file = dir + "/settings";
    const std::string full = storeOfSize(4194250);
    ASSERT_EQ(full.size(), 4194250u);
    std::ofstream(file, std::ios::binary) << full;

    Log log;
    log.echo = false;
    SettingsStore s(file, &log);
    s.load();
    ASSERT_TRUE(log.lines().empty());
    s.setFloat("DiemEnemyLv1", 850.0f);
    s.setFloat("DiemPlayerLv1", 18000.0f);
    s.setInt("SoSaoLv1", 3);
    ASSERT_TRUE(s.save());
    EXPECT_TRUE(said(log, file + " would be 4194314 bytes, over the 4194304", "left out 1 key(s)")) << log.lines()[0];
    EXPECT_TRUE(said(log, "the whole store is kept as " + file + ".too-large-1", "")) << log.lines()[0];
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_LE(std::filesystem::file_size(file), kLimit);
    EXPECT_EQ(std::filesystem::file_size(file + ".too-large-1"), 4194314u);

    // The next start reads it without a word, the result there.
    Log again;
    again.echo = false;
    SettingsStore next(file, &again);
    next.load();
    EXPECT_TRUE(again.lines().empty());
    EXPECT_EQ(next.getInt("SoSaoLv1"), 3);
    EXPECT_EQ(next.getFloat("DiemPlayerLv1"), 18000.0f);
    EXPECT_EQ(next.getInt("DoKho"), 5);
}

TEST(StoreLimits, ChangesTooLargeOnTheirOwnFailTheSaveAndLeaveTheFile) {
    const std::string dir = test::tempDir("store-limits"), file = dir + "/settings";
    std::ofstream(file) << "quorest-settings 1\nint DoKho 5\n";
    Log log;
    log.echo = false;
    SettingsStore s(file, &log);
    s.load();
    for (int i = 0; i < 300000; ++i) s.setInt("Many" + std::to_string(i), i);
    EXPECT_FALSE(s.save());
    EXPECT_TRUE(said(log, "cannot save: " + file + " would be", "with the 300000 key(s) this run set alone"));
    EXPECT_EQ(test::fileText(file), "quorest-settings 1\nint DoKho 5\n");
}

}  // namespace
}  // namespace quorest::store_limits_test
