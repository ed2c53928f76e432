// Saves that merge: each store applies only the keys it set, on top of what
// the file holds when it saves, under the lock beside the file.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/base/log.h"
#include "platform/store/settings_store.h"
#include "tests/support/paths.h"

namespace quorest::store_merge_test {
namespace {

using Values = SettingsStore::Values;

class StoreMerge : public ::testing::Test {
protected:
    void SetUp() override { log.echo = false; }
    SettingsStore open() {
        SettingsStore s(file, &log);
        s.load();
        return s;
    }
    std::string dir = test::tempDir("store-merge");
    std::string file = dir + "/settings";
    Log log;
};

TEST_F(StoreMerge, EachSaveAppliesItsOwnKeysOverTheOthers) {
    {
        SettingsStore first = open();
        first.setInt("DoKho", 5);
        first.setInt("SoSaoLv3", 1);
        ASSERT_TRUE(first.save());
    }
    SettingsStore a = open(), b = open();
    a.setInt("SoSaoLv1", 3);
    a.setInt("DoKho", 2);
    ASSERT_TRUE(a.save());
    b.setFloat("DiemPlayerLv2", 9000.0f);
    b.setInt("DoKho", 4);  // set by both: the later save wins
    ASSERT_TRUE(b.save());
    a.setInt("Level2", 2);
    ASSERT_TRUE(a.save());  // a's earlier keys are not written again: b's DoKho stays

    const Values expected = {{"DiemPlayerLv2", 9000.0f}, {"DoKho", 4}, {"Level2", 2}, {"SoSaoLv1", 3}, {"SoSaoLv3", 1}};
    EXPECT_EQ(open().values(), expected);
    // What each run reads stays its own: the level one screen wrote is the one the next reads.
    EXPECT_EQ(a.getInt("DoKho"), 2);
    EXPECT_FALSE(a.hasKey("DiemPlayerLv2"));
    EXPECT_FALSE(b.hasKey("SoSaoLv1"));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(StoreMerge, ChangesArePendingUntilASaveSucceedsAndThenReportedOnce) {
    SettingsStore s = open();
    s.setInt("Level2", 1);
    s.setInt("Level2", 3);
    s.setFloat("AmLuongNhac", 0.25f);
    EXPECT_EQ(s.changes(), (Values{{"AmLuongNhac", 0.25f}, {"Level2", 3}}));
    EXPECT_TRUE(s.takeSaved().empty());
    ASSERT_TRUE(s.save());
    EXPECT_TRUE(s.changes().empty());
    s.setInt("DoKho", 6);
    ASSERT_TRUE(s.save());
    s.setInt("SoMiss", 2);  // not saved yet
    EXPECT_EQ(s.takeSaved(), (Values{{"AmLuongNhac", 0.25f}, {"DoKho", 6}, {"Level2", 3}}));
    EXPECT_TRUE(s.takeSaved().empty());
    EXPECT_EQ(s.changes(), (Values{{"SoMiss", 2}}));
    // Setting a key to the value it holds still saves it.
    SettingsStore other = open();
    other.setInt("DoKho", 1);
    ASSERT_TRUE(other.save());
    s.setInt("DoKho", 6);
    ASSERT_TRUE(s.save());
    EXPECT_EQ(open().getInt("DoKho"), 6);
}

TEST_F(StoreMerge, ASaveWaitsForTheLockAndThenMerges) {
    {
        SettingsStore s = open();
        s.setInt("Level2", 1);
        ASSERT_TRUE(s.save());
    }
    SettingsStore waiting = open();
    waiting.setInt("DoKho", 3);
    const int fd = ::open((file + ".lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    // The holder saves its own key and lets go; the waiting save comes after it.
    std::thread holder([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        std::ofstream(file, std::ios::trunc) << "quorest-settings 1\nint Level2 1\nint SoMiss 7\n";
        ::close(fd);
    });
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_TRUE(waiting.save());
    const auto waited = std::chrono::steady_clock::now() - t0;
    holder.join();
    EXPECT_GE(waited, std::chrono::milliseconds(100));
    EXPECT_EQ(test::fileText(file), "quorest-settings 1\nint DoKho 3\nint Level2 1\nint SoMiss 7\n");
}

TEST_F(StoreMerge, ADamagedOrMissingFileAtSaveTimeTakesThisRunsView) {
    {
        SettingsStore s = open();
        s.setInt("Level2", 2);
        s.setInt("SoSaoLv1", 3);
        ASSERT_TRUE(s.save());
    }
    SettingsStore s = open();
    s.setInt("DoKho", 4);
    std::ofstream(file, std::ios::trunc) << "not a settings file\n";
    ASSERT_TRUE(s.save());
    EXPECT_EQ(test::fileText(file), "quorest-settings 1\nint DoKho 4\nint Level2 2\nint SoSaoLv1 3\n");
    EXPECT_NE(test::fileText(file + ".bak"), "not a settings file\n");  // a bad file never becomes the backup
}

}  // namespace
}  // namespace quorest::store_merge_test
