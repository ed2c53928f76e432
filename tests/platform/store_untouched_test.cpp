// What a save must not replace: a store it could neither read nor keep
// aside stays as it is; a linked store stays a link, and a store keeps its mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/base/log.h"
#include "platform/store/settings_store.h"
#include "tests/support/paths.h"

namespace quorest::store_untouched_test {
namespace {

namespace fs = std::filesystem;

int countHaving(const Log& log, const std::string& text) {
    int n = 0;
    for (const auto& l : log.lines()) n += l.find(text) != std::string::npos;
    return n;
}

// The player's own folder holds a settings file of another owner that they
// may not read (mode 000, owned by root): it can be neither read nor linked.
TEST(StoreUntouched, AFileThatCanNeitherBeReadNorKeptIsNeverReplaced) {
    if (::getuid() != 0) GTEST_SKIP() << "needs root to make a file of another owner";
    const std::string dir = test::tempDir("store-untouched"), file = dir + "/settings";
    const std::string theirs = "quorest-settings 1\nint SoSaoLv3 3\n";
    std::ofstream(file) << theirs;
    std::ofstream(file + ".bak") << "quorest-settings 1\nint Level2 2\n";
    ASSERT_EQ(::chmod(file.c_str(), 0), 0);
    const uid_t player = 65534;
    ASSERT_EQ(::chown(dir.c_str(), player, player), 0);
    ASSERT_EQ(::chown((file + ".bak").c_str(), player, player), 0);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(player) != 0 || ::setuid(player) != 0) ::_exit(10);
        Log log;
        log.echo = false;
        SettingsStore s(file, &log);
        s.load();
        if (s.getInt("Level2") != 2) ::_exit(11);  // the backup serves this run
        if (countHaving(log, "it is left untouched, and nothing this run changes is saved") != 1) ::_exit(12);
        s.setInt("DoKho", 4);
        if (s.save() || s.save()) ::_exit(13);
        if (log.lines().size() != 2) ::_exit(14);  // "cannot be used" and "using the backup", nothing more
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(test::fileText(file), theirs);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_mode & 07777, 0u);
    EXPECT_EQ(test::fileText(file + ".bak"), "quorest-settings 1\nint Level2 2\n");
}

TEST(StoreUntouched, ALinkedStoreStaysALinkAndTheFileKeepsItsMode) {
    const std::string dir = test::tempDir("store-untouched");
    fs::create_directories(dir + "/real");
    const std::string real = dir + "/real/settings", link = dir + "/settings";
    std::ofstream(real) << "quorest-settings 1\nint Level2 2\n";
    ASSERT_EQ(::chmod(real.c_str(), 0600), 0);
    fs::create_symlink("real/settings", link);

    Log log;
    log.echo = false;
    SettingsStore s(link, &log);
    s.load();
    EXPECT_EQ(s.getInt("Level2"), 2);
    s.setInt("DoKho", 3);
    ASSERT_TRUE(s.save());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(test::fileText(real), "quorest-settings 1\nint DoKho 3\nint Level2 2\n");
    EXPECT_EQ(test::fileText(real + ".bak"), "quorest-settings 1\nint Level2 2\n");
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_FALSE(fs::exists(dir + "/settings.bak"));

    // A link to a store not yet made: the first save makes it where the link points.
    const std::string ahead = dir + "/ahead";
    fs::create_symlink("real/later", ahead);
    SettingsStore later(ahead, &log);
    later.load();
    later.setInt("Level2", 1);
    ASSERT_TRUE(later.save());
    EXPECT_TRUE(fs::is_symlink(ahead));
    EXPECT_EQ(test::fileText(dir + "/real/later"), "quorest-settings 1\nint Level2 1\n");
}

TEST(StoreUntouched, AFileThatCannotBeUsedAtSaveTimeIsKeptBeforeItIsReplaced) {
    const std::string dir = test::tempDir("store-untouched"), file = dir + "/settings";
    Log log;
    log.echo = false;
    SettingsStore s(file, &log);
    s.load();
    s.setInt("Level2", 2);
    std::ofstream(file) << "edited by hand\n";
    ASSERT_TRUE(s.save());
    EXPECT_EQ(test::fileText(file + ".damaged-1"), "edited by hand\n");
    EXPECT_EQ(countHaving(log, "cannot be used now; it is kept as " + file + ".damaged-1"), 1);
    EXPECT_EQ(test::fileText(file), "quorest-settings 1\nint Level2 2\n");
}

}  // namespace
}  // namespace quorest::store_untouched_test
