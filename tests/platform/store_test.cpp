// The settings store: typed keys, the file format, damaged and unreadable
// files, failed saves, and saves killed at random moments.
#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <new>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/base/log.h"
#include "platform/store/settings_store.h"
#include "tests/support/paths.h"

namespace quorest {
namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, SettingsStore::Value>;
using namespace std::string_literals;

const std::string kHeader = "quorest-settings 1\n";

// Returns the bytes unchanged. A file that cannot be opened also gives an empty string, so tests
// that care whether a file is there ask fs::exists instead.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces the whole file in binary mode, so NUL bytes and CR LF line ends arrive as given. The
// stream closes on return, which puts the bytes in place before a store loads them.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Looks at the names directly in dir, without going into subfolders. The order is whatever the
// directory yields, so callers rely only on how many names come back.
std::vector<std::string> filesIn(const std::string& dir, const std::string& containing) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.find(containing) != std::string::npos) out.push_back(name);
    }
    return out;
}

std::vector<std::string> warnings(const Log& log) {
    std::vector<std::string> out;
    // rfind with position 0 can match only at the start of the line, so "warning: " further along
    // does not count. Tests that expect complete silence check log.lines() instead.
    for (const auto& l : log.lines())
        if (l.rfind("warning: ", 0) == 0) out.push_back(l);
    return out;
}

// Both pieces must be in the same warning. A file name in one line and its reason in another do
// not count as a match.
bool anyLineHas(const Log& log, const std::string& a, const std::string& b = "") {
    for (const auto& l : warnings(log))
        if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
    return false;
}

std::string allLines(const Log& log) {
    std::string s;
    for (const auto& l : log.lines()) s += l + "\n";
    return s;
}

// GoogleTest builds a new fixture for each test. dir is declared before file because file's
// initialiser uses it. Every store opened here reports to the one log, so counts include what
// earlier stores said. Assigning a new Log replaces the contents but keeps the address that the
// stores were given; echo has to be switched off again afterwards.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override { log.echo = false; }

    // A store on `file`, loaded.
    SettingsStore open() {
        SettingsStore s(file, &log);
        s.load();
        return s;
    }
    void writeSettings(const std::string& body) { writeFile(file, kHeader + body); }

    std::string dir = test::tempDir("store");
    std::string file = dir + "/settings";
    Log log;
};

TEST_F(StoreTest, KeysKeepTypeAndCaseAcrossSaveAndLoad) {
    {
        SettingsStore s(file, &log);
        s.load();
        s.setInt("SoSaoLV", 4);
        s.setInt("SoSaoLv1", 2);
        s.setInt("Level2", 3);
        s.setInt("level2", -7);
        s.setFloat("AmLuongNhac", 0.5f);
        s.setFloat("DiemPlayerLv1", 850.0f);
        ASSERT_TRUE(s.save());
        EXPECT_EQ(s.saves(), 1);
    }
    // Lines are in byte order of the key, whatever order they were set in. Capitals sort before
    // small letters, so level2 comes last, and SoSaoLV precedes SoSaoLv1 because 'V' is a lower
    // byte than 'v'.
    EXPECT_EQ(readFile(file), kHeader +
                                  "float AmLuongNhac 0.5\n"
                                  "float DiemPlayerLv1 850\n"
                                  "int Level2 3\n"
                                  "int SoSaoLV 4\n"
                                  "int SoSaoLv1 2\n"
                                  "int level2 -7\n");

    SettingsStore s = open();
    EXPECT_EQ(s.getInt("SoSaoLV"), 4);
    EXPECT_EQ(s.getInt("SoSaoLv1"), 2);
    EXPECT_EQ(s.getInt("Level2"), 3);
    EXPECT_EQ(s.getInt("level2"), -7);
    // Lookup is exact: neither another case of a stored key nor a shortened form of one finds it.
    EXPECT_FALSE(s.hasKey("LEVEL2"));
    EXPECT_FALSE(s.hasKey("SoSaoLv"));
    // The file holds plain 850 with no decimal point, so only the type word in front of the key
    // can bring it back as a float.
    EXPECT_TRUE(std::holds_alternative<float>(s.values().at("DiemPlayerLv1")));
    EXPECT_TRUE(std::holds_alternative<std::int32_t>(s.values().at("SoSaoLV")));
    EXPECT_EQ(s.getFloat("AmLuongNhac"), 0.5f);
    EXPECT_EQ(s.values().size(), 6u);
    EXPECT_TRUE(warnings(log).empty()) << allLines(log);
}

TEST_F(StoreTest, AbsentAndOtherTypeReadAsZero) {
    SettingsStore s = open();  // no file yet
    EXPECT_TRUE(s.values().empty());
    // A missing file is a normal first start, so the whole log must be empty, not just its
    // warnings.
    EXPECT_TRUE(log.lines().empty()) << allLines(log);

    EXPECT_FALSE(s.hasKey("DiemCao"));
    EXPECT_EQ(s.getInt("DiemCao"), 0);
    EXPECT_EQ(s.getFloat("DiemCao"), 0.0f);

    s.setInt("DoKho", 5);
    s.setFloat("AmLuongGiong", 0.25f);
    // Visible at once, before any save.
    EXPECT_TRUE(s.hasKey("DoKho"));
    EXPECT_EQ(s.getInt("DoKho"), 5);
    // The getters do not convert. The key holds the int 5, and asking for a float gives 0, the
    // same answer as for an absent key; only hasKey tells these apart.
    EXPECT_EQ(s.getFloat("DoKho"), 0.0f);
    EXPECT_EQ(s.getInt("AmLuongGiong"), 0);
    EXPECT_EQ(s.getFloat("AmLuongGiong"), 0.25f);

    // A later set of the other type replaces the value and its type.
    s.setFloat("DoKho", 2.5f);
    EXPECT_EQ(s.getInt("DoKho"), 0);
    EXPECT_EQ(s.getFloat("DoKho"), 2.5f);
    EXPECT_FALSE(fs::exists(file));  // nothing written until save()
}

TEST_F(StoreTest, InMemoryStoreSavesNothing) {
    SettingsStore s;
    s.setInt("Level2", 2);
    // With no path there is nothing to write, yet the save succeeds and is counted, so game code
    // can call save() the same way with either kind of store.
    EXPECT_TRUE(s.save());
    EXPECT_EQ(s.saves(), 1);
    EXPECT_EQ(s.getInt("Level2"), 2);
    EXPECT_TRUE(s.path().empty());
}

TEST_F(StoreTest, RefusesKeysThatCannotBeWrittenAsOneLine) {
    SettingsStore s = open();
    // The entry with a NUL needs the s suffix: as a plain literal it would end at the NUL and
    // become the acceptable key "nul".
    const std::vector<std::string> bad = {"",     "Diem Cao",   "tab\there", "new\nline",
                                          "cr\r", "Kh\xc3\xa9", "nul\0x"s,   "del\x7f"};
    for (const auto& key : bad) {
        SCOPED_TRACE(testing::PrintToString(key));
        const auto before = warnings(log).size();
        s.setInt(key, 1);
        s.setFloat(key, 1.0f);
        EXPECT_FALSE(s.hasKey(key));
        // Each setter must refuse the key by itself with one warning, hence two more per key.
        EXPECT_EQ(warnings(log).size(), before + 2);
    }
    EXPECT_TRUE(anyLineHas(log, "refused the key \"Diem Cao\""));
    s.setInt("~!#$%&*()_+={}[]|;:'<>,.?/`", 9);  // every printable ASCII sign is fine
    ASSERT_TRUE(s.save());
    // Drops the refusals logged above, so that the check after reloading sees only what the reload
    // says.
    log = Log();
    log.echo = false;
    SettingsStore again = open();
    EXPECT_EQ(again.values(), s.values());
    EXPECT_TRUE(warnings(log).empty()) << allLines(log);
}

TEST_F(StoreTest, FloatsReadBackBitExact) {
    // Values that a short decimal form would lose. The last is the float just above 1: printed
    // with six significant digits it becomes 1. 16777215 would likewise turn into 1.67772e+07,
    // which is another number.
    const std::vector<float> table = {0.1f,
                                      1e-8f,
                                      -0.0f,
                                      0.0f,
                                      1.0f / 3.0f,
                                      0.5f,
                                      16777216.0f,
                                      16777215.0f,
                                      -1234.5678f,
                                      std::numeric_limits<float>::max(),
                                      std::numeric_limits<float>::lowest(),
                                      std::numeric_limits<float>::min(),
                                      std::numeric_limits<float>::denorm_min(),
                                      std::nextafter(1.0f, 2.0f)};
    // Built with append: GCC 12 warns wrongly (-Wrestrict) on "F" + std::to_string(i).
    auto key = [](std::size_t i) {
        std::string k("F");
        k += std::to_string(i);
        return k;
    };
    {
        SettingsStore s(file, &log);
        for (std::size_t i = 0; i < table.size(); ++i) s.setFloat(key(i), table[i]);
        ASSERT_TRUE(s.save());
    }
    SettingsStore s = open();
    EXPECT_TRUE(warnings(log).empty()) << allLines(log) << readFile(file);
    for (std::size_t i = 0; i < table.size(); ++i) {
        // std::to_string prints six decimals, so 1e-8 shows as 0.000000. The index is what
        // identifies the failing entry.
        SCOPED_TRACE("value " + std::to_string(i) + " = " + std::to_string(table[i]));
        ASSERT_TRUE(s.hasKey(key(i)));
        // Compares bit patterns because -0.0f == 0.0f is true, so a lost sign would pass an
        // ordinary float comparison.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(s.getFloat(key(i))), std::bit_cast<std::uint32_t>(table[i]));
    }
}

// A value that is not a finite number is never stored, so the file never
// holds a line its reader refuses (a NaN volume would silence the mix).
TEST_F(StoreTest, FloatsThatAreNotFiniteAreRefused) {
    SettingsStore s(file, &log);
    s.setFloat("AmLuongNhac", 0.5f);
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()})
        s.setFloat("AmLuongNhac", bad);
    s.setFloat("Fresh", std::numeric_limits<float>::quiet_NaN());
    // A refused set leaves the earlier value in place instead of clearing it. Three refusals on
    // this key and one on Fresh make the four warnings below.
    EXPECT_EQ(s.getFloat("AmLuongNhac"), 0.5f);
    EXPECT_FALSE(s.hasKey("Fresh"));
    EXPECT_EQ(warnings(log).size(), 4u) << allLines(log);
}

TEST_F(StoreTest, IntsReadBackExactlyAtTheirLimits) {
    {
        SettingsStore s(file, &log);
        // The smallest int32 has no positive counterpart in the type, so code that reads the
        // digits first and negates afterwards would overflow on it.
        s.setInt("Min", INT32_MIN);
        s.setInt("Max", INT32_MAX);
        s.setInt("Zero", 0);
        ASSERT_TRUE(s.save());
    }
    SettingsStore s = open();
    EXPECT_EQ(s.getInt("Min"), INT32_MIN);
    EXPECT_EQ(s.getInt("Max"), INT32_MAX);
    // getInt would give 0 for a missing key too, so only hasKey shows that the zero was really
    // stored.
    EXPECT_TRUE(s.hasKey("Zero"));
}

TEST_F(StoreTest, BlankLinesAndWindowsLineEndsAreNotDamage) {
    writeFile(file, "quorest-settings 1\r\nint Level2 2\r\n\n  \nfloat AmLuongNhac 0.75\r\n");
    SettingsStore s = open();
    EXPECT_EQ(s.getInt("Level2"), 2);
    EXPECT_EQ(s.getFloat("AmLuongNhac"), 0.75f);
    EXPECT_TRUE(warnings(log).empty()) << allLines(log);
    EXPECT_TRUE(filesIn(dir, "damaged").empty());
}

// One file with a good header and some bad lines. At least one line has to survive in each row:
// with none left, the file counts as unusable, which is a different path with different warnings.
struct DamagedCase {
    const char* what;
    std::string body;  // after the header line
    Values survivors;
    std::vector<int> badLines;
};

TEST(StoreDamaged, GoodLinesSurviveBadOnesAreReportedAndTheFileIsKeptAside) {
    // Limits are tried on both sides: 2147483648 is one more than an int32 holds, while
    // -2147483648 just fits. 1e39 is beyond the largest float, about 3.4e38. For a duplicate, the
    // later line is both the one reported and the one whose value stays. A last line without its
    // newline is dropped even if it parses, since "0.5" may be the start of a longer number.
    const std::vector<DamagedCase> table = {
        {"unknown type word", "int A 1\ndouble B 2\nfloat C 0.5\n", {{"A", 1}, {"C", 0.5f}}, {3}},
        {"type words are case-sensitive", "Int A 1\nint B 2\n", {{"B", 2}}, {2}},
        {"int that is not a number", "int A x\nint B 2\n", {{"B", 2}}, {2}},
        {"int with a fraction", "int A 2.5\nint B 2\n", {{"B", 2}}, {2}},
        {"int with a leading sign", "int A +5\nint B 2\n", {{"B", 2}}, {2}},
        {"int out of range", "int A 2147483648\nint B -2147483648\n", {{"B", INT32_MIN}}, {2}},
        {"float that is not a number", "float A 0,5\nint B 1\n", {{"B", 1}}, {2}},
        {"float out of range", "float A 1e39\nint B 1\n", {{"B", 1}}, {2}},
        {"float that is not finite", "float A nan\nfloat B inf\nfloat C -inf\nint D 1\n", {{"D", 1}}, {2, 3, 4}},
        {"float as hex", "float A 0x1p-1\nint B 1\n", {{"B", 1}}, {2}},
        {"missing value", "int A\nint B 1\n", {{"B", 1}}, {2}},
        {"missing key and value", "int B 1\nfloat\n", {{"B", 1}}, {3}},
        {"extra field", "int A 1 2\nint B 1\n", {{"B", 1}}, {2}},
        {"key outside ASCII", "int Kh\xc3\xa9 1\nint B 1\n", {{"B", 1}}, {2}},
        {"several bad lines", "bad\nint B 1\nint\nfloat C nan5\n", {{"B", 1}}, {2, 4, 5}},
        {"duplicate key: the last line wins", "int A 1\nint B 1\nint A 2\n", {{"A", 2}, {"B", 1}}, {4}},
        {"duplicate key of the other type", "int A 1\nfloat A 0.5\n", {{"A", 0.5f}}, {3}},
        {"last line cut short", "int A 1\nfloat B 0.5", {{"A", 1}}, {3}},
        {"cut inside the type word", "int A 1\nint B 2\nflo", {{"A", 1}, {"B", 2}}, {4}},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.what);
        const std::string dir = test::tempDir("store-damaged");
        const std::string file = dir + "/settings";
        const std::string bytes = kHeader + c.body;
        writeFile(file, bytes);
        Log log;
        log.echo = false;
        SettingsStore s(file, &log);
        s.load();

        EXPECT_EQ(s.values(), c.survivors) << allLines(log);
        for (int line : c.badLines)
            EXPECT_TRUE(anyLineHas(log, file + ":" + std::to_string(line) + ": ")) << "line " << line << "\n"
                                                                                   << allLines(log);
        // The exact count catches good lines reported by mistake. The row with nan, inf and -inf
        // must give 3 + 1 = 4 warnings, no more.
        EXPECT_EQ(warnings(log).size(), c.badLines.size() + 1) << allLines(log);  // one per line, one summary
        // The copy holds the original bytes, bad lines included, so nothing the loader dropped is
        // lost when the next save rewrites the file.
        EXPECT_EQ(readFile(file + ".damaged-1"), bytes);
        EXPECT_TRUE(anyLineHas(log, file + ".damaged-1"));

        // The next save writes a clean file, and the damaged one is not made the backup.
        ASSERT_TRUE(s.save());
        EXPECT_FALSE(fs::exists(file + ".bak"));
        // A separate log, since the first already holds the damage reports. Nothing was set before
        // the save, so this reload also shows that a save without changes still writes out the
        // loaded values.
        Log again;
        again.echo = false;
        SettingsStore reread(file, &again);
        reread.load();
        EXPECT_EQ(reread.values(), c.survivors);
        EXPECT_TRUE(again.lines().empty()) << allLines(again);
        fs::remove_all(dir);
    }
}

TEST_F(StoreTest, DamagedCopiesNeverOverwriteEarlierOnes) {
    // Occupies the first name with different contents, which forces the store on to number 2.
    writeFile(file + ".damaged-1", "an earlier damaged file\n");
    writeSettings("int A 1\nbad line\n");
    SettingsStore first = open();
    EXPECT_EQ(readFile(file + ".damaged-1"), "an earlier damaged file\n");
    EXPECT_EQ(readFile(file + ".damaged-2"), kHeader + "int A 1\nbad line\n");

    // The same damaged file loaded again (no save in between) is not copied twice.
    SettingsStore second = open();
    // Loading leaves the damaged file where it was, so a second load reads the same good line from
    // it again.
    EXPECT_EQ(second.getInt("A"), 1);
    // The planted file and one copy. A third name here would mean that every start adds another
    // copy of the same damage.
    EXPECT_EQ(filesIn(dir, ".damaged-").size(), 2u);
    EXPECT_TRUE(anyLineHas(log, "already kept as " + file + ".damaged-2"));

    // A different damage gets a new name.
    writeSettings("int A 1\nother bad line\n");
    SettingsStore third = open();
    // Copies are matched by their bytes, not by the settings they yield: A is still 1 here, but
    // the bad line differs, so this is a new copy.
    EXPECT_EQ(readFile(file + ".damaged-3"), kHeader + "int A 1\nother bad line\n");
}

// A main file that gives no settings at all, unlike a damaged one, from which the good lines are
// used.
struct UnreadableCase {
    const char* what;
    std::string bytes;
    // Whether a .damaged-1 copy is expected. It is false for the empty file, which has no contents
    // to keep.
    bool keptAside;
};

// The s suffix keeps the NUL bytes inside these strings. The cut header lacks only its newline and
// is still refused. The last row has a good header, so it is the lack of any surviving line that
// makes the whole file unusable.
const std::vector<UnreadableCase> kUnreadable = {
    {"empty", "", false},
    {"NUL bytes", "quorest-settings 1\nint A 1\0\0\0\n"s, true},
    {"a picture", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s, true},
    {"wrong header", "settings\nint Level2 1\n", true},
    {"no header", "int Level2 1\n", true},
    {"another version", "quorest-settings 2\nint Level2 1\n", true},
    {"header cut short", "quorest-settings 1", true},
    {"no usable line", "quorest-settings 1\nnonsense\nint\n", true},
};

TEST_F(StoreTest, UnreadableFileGivesWayToTheBackup) {
    const std::string backup = kHeader + "float AmLuongNhac 0.25\nint Level2 3\n";
    const Values fromBackup = {{"AmLuongNhac", 0.25f}, {"Level2", 3}};
    for (const auto& c : kUnreadable) {
        SCOPED_TRACE(c.what);
        // Each case starts in an empty folder, so its copy is always number 1 and no backup is
        // left over from the case before.
        fs::remove_all(dir);
        fs::create_directories(dir);
        log = Log();
        log.echo = false;
        writeFile(file, c.bytes);
        writeFile(file + ".bak", backup);

        SettingsStore s = open();
        EXPECT_EQ(s.values(), fromBackup) << allLines(log);
        EXPECT_TRUE(anyLineHas(log, file + ": cannot be used")) << allLines(log);
        EXPECT_TRUE(anyLineHas(log, "using the backup " + file + ".bak")) << allLines(log);
        if (c.keptAside) {
            EXPECT_EQ(readFile(file + ".damaged-1"), c.bytes);
        } else EXPECT_FALSE(fs::exists(file + ".damaged-1"));

        // Saving keeps the good backup (not the unreadable file) and writes a clean file.
        s.setInt("DoKho", 4);
        ASSERT_TRUE(s.save());
        EXPECT_EQ(readFile(file + ".bak"), backup);
        // The new key is merged into what came from the backup, so falling back to it does not
        // cost the player those values at the next save.
        EXPECT_EQ(readFile(file), kHeader + "float AmLuongNhac 0.25\nint DoKho 4\nint Level2 3\n");
        // From now on the backup follows the saves again.
        ASSERT_TRUE(s.save());
        // The first save left a good file, and this one changes nothing, so the previous file, now
        // the backup, and the new file have the same bytes.
        EXPECT_EQ(readFile(file + ".bak"), readFile(file));
    }
}

TEST_F(StoreTest, UnreadableFileWithoutUsableBackupGivesAnEmptyStore) {
    // "absent" and "a folder" choose what to put at the backup's path; the other entries are
    // written there as the backup's contents.
    for (const std::string bak : {"", "absent", "garbage\n", "a folder"}) {
        SCOPED_TRACE("backup: " + bak);
        fs::remove_all(dir);
        fs::create_directories(dir);
        log = Log();
        log.echo = false;
        writeFile(file, "not settings at all\n");
        if (bak == "a folder") fs::create_directories(file + ".bak");
        else if (bak != "absent") writeFile(file + ".bak", bak);
        SettingsStore s = open();
        EXPECT_TRUE(s.values().empty());
        EXPECT_TRUE(anyLineHas(log, file, "starting with empty settings")) << allLines(log);
        // The store's own file is kept aside, so this run saves (a backup
        // that cannot be kept aside does not stop it).
        s.setInt("Level2", 3);
        EXPECT_TRUE(s.save()) << allLines(log);
        // Reads from disk with a new store, which shows that the save replaced the unusable file
        // and did not only report success.
        EXPECT_EQ(open().getInt("Level2"), 3);
    }
}

TEST_F(StoreTest, FolderInPlaceOfTheFileIsUnreadable) {
    fs::create_directories(file);
    writeFile(file + ".bak", kHeader + "int Level2 2\n");
    SettingsStore s = open();
    // Reading falls back to the backup although writing cannot work: the run has its settings, and
    // the failed save below leaves the folder alone.
    EXPECT_EQ(s.getInt("Level2"), 2);
    EXPECT_TRUE(anyLineHas(log, file, "is a folder")) << allLines(log);
    EXPECT_FALSE(s.save());  // cannot replace a folder; nothing crashes
    EXPECT_TRUE(fs::is_directory(file));
}

// Files the store cannot read as text: read without blocking, given way to
// the backup on every start, and kept aside once, not once a start.
struct OddFileCase {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything. A failed
    // ASSERT inside one returns from the lambda only, and the test goes on.
    void (*make)(const std::string& file);
    // Words that must appear in the same warning as "cannot be used", so that each kind is refused
    // for its own reason.
    const char* saying;
    bool keptAside;
};

// The large file is the header plus 5 << 20 = 5242880 bytes, over the 4194304 that
// store_limits_test.cpp holds saves to. A folder is not kept aside.
const OddFileCase kOddFiles[] = {
    {"a FIFO", [](const std::string& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, "not a regular file", true},
    {"too large", [](const std::string& f) { writeFile(f, kHeader + std::string(std::size_t(5) << 20, '#')); },
     "too large", true},
    {"a folder", [](const std::string& f) { fs::create_directories(f); }, "is a folder", false},
};

TEST_F(StoreTest, FifoHugeFileOrFolderGiveWayToTheBackupAndAreKeptAsideOnce) {
    for (const auto& c : kOddFiles) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make(file);
        writeFile(file + ".bak", kHeader + "int Level2 2\n");
        for (int start = 0; start < 3; ++start) {
            // Cleared at every start, so the checks after the loop see only what the third start
            // said.
            log = Log();
            log.echo = false;
            SettingsStore s = open();  // a FIFO would block here without a writer
            EXPECT_EQ(s.getInt("Level2"), 2) << allLines(log);
            EXPECT_TRUE(anyLineHas(log, file + ": cannot be used", c.saying)) << allLines(log);
        }
        // Counted after three starts: one copy in all, not three.
        EXPECT_EQ(filesIn(dir, ".damaged-").size(), c.keptAside ? 1u : 0u);
        if (c.keptAside) {
            EXPECT_TRUE(anyLineHas(log, "already kept as " + file + ".damaged-1")) << allLines(log);
        }
    }
}

TEST_F(StoreTest, SaveKeepsThePreviousFileAsBackup) {
    SettingsStore s = open();
    s.setInt("Level2", 1);
    ASSERT_TRUE(s.save());
    EXPECT_FALSE(fs::exists(file + ".bak"));  // nothing to keep on the first save
    const std::string first = readFile(file);
    s.setInt("Level2", 2);
    ASSERT_TRUE(s.save());
    // The backup is one save behind: it holds Level2 1 while the file itself now holds Level2 2.
    EXPECT_EQ(readFile(file + ".bak"), first);
    EXPECT_EQ(readFile(file), kHeader + "int Level2 2\n");
    EXPECT_TRUE(filesIn(dir, ".tmp-").empty());
    EXPECT_TRUE(warnings(log).empty()) << allLines(log);
}

TEST_F(StoreTest, SaveCreatesMissingFolders) {
    // Must be changed before open(), which hands the path to the store. Three folders, a, b and
    // quorest, are missing above the file.
    file = dir + "/a/b/quorest/settings";
    SettingsStore s = open();
    s.setFloat("AmLuongHieuUng", 1.0f);
    ASSERT_TRUE(s.save()) << allLines(log);
    EXPECT_EQ(readFile(file), kHeader + "float AmLuongHieuUng 1\n");
}

TEST_F(StoreTest, FailedSaveWhenTheFolderCannotBeCreated) {
    // A plain file in the middle of the path makes creating folders below it fail with ENOTDIR.
    // Unlike a permission check, this also holds when the tests run as root.
    writeFile(dir + "/file", "a plain file where a folder should be\n");
    file = dir + "/file/sub/settings";
    SettingsStore s = open();  // no file: nothing to load, no warning
    EXPECT_TRUE(warnings(log).empty()) << allLines(log);
    s.setInt("Level2", 2);
    EXPECT_FALSE(s.save());
    // Only saves that succeed are counted.
    EXPECT_EQ(s.saves(), 0);
    EXPECT_TRUE(anyLineHas(log, "cannot save " + file, std::strerror(ENOTDIR))) << allLines(log);
    EXPECT_EQ(s.getInt("Level2"), 2);  // still in memory
    EXPECT_EQ(readFile(dir + "/file"), "a plain file where a folder should be\n");
}

TEST_F(StoreTest, FailedSaveWhenTheTempFileCannotBeCreatedLeavesTheOldFileWhole) {
    SettingsStore s = open();
    s.setInt("Level2", 1);
    ASSERT_TRUE(s.save());
    // Two saves are needed so that both the file and its backup exist and can be compared after
    // the failure.
    s.setInt("Level2", 2);
    ASSERT_TRUE(s.save());
    const std::string old = readFile(file), oldBak = readFile(file + ".bak");

    // A folder where the temporary file would go: cannot be opened for writing, even by root.
    const std::string tmp = file + ".tmp-" + std::to_string(::getpid());
    // The name has to match the one the store uses, with this process's id at the end. If the
    // store named its temporary files differently, the folder would block nothing and the save
    // below would succeed.
    fs::create_directories(tmp);
    s.setInt("Level2", 3);
    EXPECT_FALSE(s.save());
    EXPECT_TRUE(anyLineHas(log, "cannot save " + file, std::strerror(EISDIR))) << allLines(log);
    EXPECT_EQ(readFile(file), old);
    // The backup must not be touched until the new contents are written; otherwise a failed save
    // would lose the older copy.
    EXPECT_EQ(readFile(file + ".bak"), oldBak);

    fs::remove(tmp);
    // Level2 is not set again: the change stayed pending through the failed save and goes out with
    // this one.
    EXPECT_TRUE(s.save());
    EXPECT_EQ(open().getInt("Level2"), 3);
}

// Stands in for a full disk: the process may not write files larger than `bytes`.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // Has to come before the limit is lowered, because the default action of SIGXFSZ ends the
        // process.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG
        rlimit lim = saved_;
        // Lowers only the soft limit. The hard limit stays as it was, which lets the destructor
        // raise the soft one again without special rights.
        lim.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lim);
    }
    // The limit is lifted before the old handler returns, so no write can meet the limit while the
    // signal is deadly again. The limit holds for every file the process writes, so objects of
    // this class belong in a short scope.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST_F(StoreTest, FailedWriteLeavesTheOldFileWholeAndNoTempFile) {
    SettingsStore s = open();
    s.setInt("Level2", 1);
    ASSERT_TRUE(s.save());
    s.setInt("Level2", 2);
    ASSERT_TRUE(s.save());
    const std::string old = readFile(file), oldBak = readFile(file + ".bak");

    for (int i = 0; i < 100; ++i) s.setInt("Key" + std::to_string(i), i);
    {
        // The old file is 32 bytes, the 19 of the header and 13 of "int Level2 2", so the limit is
        // 42. The old contents would fit; the new ones, with a hundred lines of at least 11 bytes,
        // run into the limit partway.
        FileSizeLimit full(old.size() + 10);
        EXPECT_FALSE(s.save());
    }
    EXPECT_TRUE(anyLineHas(log, "cannot save " + file, std::strerror(EFBIG))) << allLines(log);
    EXPECT_TRUE(anyLineHas(log, file + ".tmp-")) << allLines(log);
    // The save that failed clears away its own partial file rather than leaving it for the next
    // load.
    EXPECT_TRUE(filesIn(dir, ".tmp-").empty());
    EXPECT_EQ(readFile(file), old);
    EXPECT_EQ(readFile(file + ".bak"), oldBak);
    EXPECT_TRUE(s.save());  // room again
    // The hundred keys were set once, before the failure, and were still pending for the later
    // save.
    EXPECT_EQ(open().getInt("Key99"), 99);
}

TEST_F(StoreTest, LeftoverTempFilesAreIgnored) {
    writeSettings("int Level2 2\n");
    // A process that has ended: its unfinished save is removed.
    const pid_t gone = ::fork();
    // _exit skips the exit handlers and stream buffers copied from the parent, so the child cannot
    // run the test program's own shutdown or print its output twice.
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    // The child has been waited for by now. Until then its id would still belong to a process,
    // though an ended one, and the file could pass for that of a running save.
    const std::string dead = file + ".tmp-" + std::to_string(gone);
    writeFile(dead, kHeader + "int Level2 9\nint Lev");
    // A process still running (our parent) may be mid-save: its file is left alone.
    const std::string live = file + ".tmp-" + std::to_string(::getppid());
    writeFile(live, kHeader + "int Level2 8\n");

    SettingsStore s = open();
    // The leftovers hold 9 and 8, so a load that took either of them would show in this value.
    EXPECT_EQ(s.getInt("Level2"), 2);
    EXPECT_EQ(s.values().size(), 1u);
    EXPECT_TRUE(warnings(log).empty()) << allLines(log);
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(filesIn(dir, "damaged").empty());
}

TEST(StoreDefaultPath, FollowsXdgDataHomeThenHome) {
    // Returns a copy, since a later setenv may invalidate what getenv points to, and keeps an
    // unset variable apart from a set one so that the environment can be put back.
    auto get = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto xdg = get("XDG_DATA_HOME"), home = get("HOME");

    ::setenv("XDG_DATA_HOME", "/data/xdg", 1);
    ::setenv("HOME", "/home/vs", 1);
    EXPECT_EQ(SettingsStore::defaultPath(), "/data/xdg/quorest/settings");
    ::setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(SettingsStore::defaultPath(), "/home/vs/.local/share/quorest/settings");
    ::setenv("XDG_DATA_HOME", "relative/dir", 1);  // relative XDG paths do not count
    EXPECT_EQ(SettingsStore::defaultPath(), "/home/vs/.local/share/quorest/settings");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(SettingsStore::defaultPath(), "/home/vs/.local/share/quorest/settings");

    // No else is needed here: XDG_DATA_HOME was already unset above. HOME still has its test
    // value, so it needs both branches.
    if (xdg) ::setenv("XDG_DATA_HOME", xdg->c_str(), 1);
    if (home) ::setenv("HOME", home->c_str(), 1);
    else ::unsetenv("HOME");
}

// --- Saves killed at random moments -----------------------------------------

// What the saving child tells the parent, in memory shared across fork().
struct SaveProgress {
    // Set once the child has loaded the file and stored its counter in done. A parent that sees it
    // therefore has a done to compare with.
    std::atomic<int> ready{0};
    std::atomic<int> inSave{0};  // 1 while save() runs
    std::atomic<int> done{0};    // the counter of the last save that returned
};

constexpr int kBulkKeys = 80;  // enough lines that a mixed file would show
// Each save sets one slot, so all of them exist after 16 rounds. Fifteen out of sixteen come from
// earlier saves, which shows that old keys are carried along.
constexpr int kSlots = 16;     // a set of keys that grows over the first saves

std::string bulkKey(int i) { return "Bulk" + std::to_string(i); }

// One save's worth of changes, all derived from the counter.
void writeRound(SettingsStore& s, int c) {
    s.setInt("Counter", c);
    s.setFloat("Half", static_cast<float>(c) * 0.5f);
    // Every bulk value moves by 3 from one counter to the next, so lines from two saves cannot
    // agree. With c = 7, Half is 3.5, Bulk0 is 21, Bulk79 is 100 and Slot7 is 7.
    for (int i = 0; i < kBulkKeys; ++i) s.setInt(bulkKey(i), c * 3 + i);
    s.setInt("Slot" + std::to_string(c % kSlots), c);
}

// Whether the store holds exactly what one save of writeRound left: returns
// "" or what is inconsistent.
std::string checkRound(const SettingsStore& s) {
    if (!s.hasKey("Counter")) return "no counter";
    const int c = s.getInt("Counter");
    if (s.getFloat("Half") != static_cast<float>(c) * 0.5f) return "Half does not match counter " + std::to_string(c);
    for (int i = 0; i < kBulkKeys; ++i)
        if (s.getInt(bulkKey(i)) != c * 3 + i) return bulkKey(i) + " does not match counter " + std::to_string(c);
    int slots = 0;
    for (int k = 0; k < kSlots; ++k) {
        const std::string key = "Slot" + std::to_string(k);
        if (!s.hasKey(key)) continue;
        ++slots;
        const int v = s.getInt(key);
        // Slot k holds the latest counter that leaves remainder k, so it lies within the last 16.
        // With c = 17, Slot1 must be 17 and Slot2 is still 2; Slot1 = 1 is refused, because 1 <=
        // 17 - 16 marks a lost update.
        if (v % kSlots != k || v > c || v <= c - kSlots)
            return key + " = " + std::to_string(v) + " with counter " + std::to_string(c);
    }
    // Holds because counters run from 0 without gaps: counter 3 means four slots, and from 15 on
    // there are sixteen.
    if (slots != std::min(c + 1, kSlots)) return std::to_string(slots) + " slots with counter " + std::to_string(c);
    // Counter and Half are the 2. With all slots filled this is 2 + 80 + 16 = 98; the total
    // catches stray keys that the checks above do not look for.
    const std::size_t expected = 2 + kBulkKeys + slots;
    if (s.values().size() != expected)
        return std::to_string(s.values().size()) + " keys, expected " + std::to_string(expected);
    return "";
}

// The child's whole life after fork(). It never returns into the test: it is killed, or leaves
// with status 2 when a save fails or 3 when its time is up, and the parent treats both as
// failures. The death signal ends it if the parent goes first.
[[noreturn]] void saveForever(const std::string& file, SaveProgress* progress) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    Log quiet;
    quiet.echo = false;
    SettingsStore s(file, &quiet);
    s.load();
    // Continues from what the last kill left on disk, so the counter keeps rising across children.
    int c = s.getInt("Counter");
    progress->done = c;
    progress->ready = 1;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < giveUp) {
        writeRound(s, ++c);
        // Raised after the changes are made in memory but before save() begins, so a kill in this
        // gap counts as mid-save with the old counter on disk, which the parent accepts.
        progress->inSave = 1;
        if (!s.save()) ::_exit(2);
        progress->done = c;  // before inSave drops: the parent allows done+1 only while inSave
        progress->inSave = 0;
    }
    ::_exit(3);
}

// Kills go on until this many of them have fallen in the middle of a save;
// QUOREST_STORE_INTERRUPTED_SAVES asks for more (the long checks ask for 1000).
int interruptedSavesWanted() {
    const char* v = std::getenv("QUOREST_STORE_INTERRUPTED_SAVES");
    // atoi gives 0 for text that is not a number, so an unset, unreadable, zero or negative
    // setting falls back to 200.
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 200;
}

TEST_F(StoreTest, KilledSavesLeaveTheOldOrTheNewFileWhole) {
    const int wanted = interruptedSavesWanted();
    // For the usual 200 this allows 900 kills.
    const int maxKills = 4 * wanted + 100;  // kills that miss every save cannot go on for ever
    // Shared and anonymous: what the child stores here is visible to the parent and remains after
    // the child is killed.
    void* mem = ::mmap(nullptr, sizeof(SaveProgress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mem, MAP_FAILED);
    auto* progress = new (mem) SaveProgress;

    // Kills fall 0-3 ms into the child's saving; on a disk so slow that one
    // save takes longer, the window stretches to two saves, so that kills land
    // both before and after the rename.
    int windowUs = 3000;
    {
        SettingsStore first(file, &log);
        // Puts round 0 on disk, so that even a kill before the child's first save finishes finds a
        // complete file to check.
        writeRound(first, 0);
        ASSERT_TRUE(first.save());
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(first.save());
        const auto saveUs =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count() / 5;
        // With saves of 1000 us the window stays at 3000, as 2000 is less; with saves of 4000 us
        // it grows to 8000.
        windowUs = std::max<int>(windowUs, static_cast<int>(2 * saveUs));
    }
    // A fixed seed repeats the delays, but where a kill lands in a save still depends on
    // scheduling and the disk.
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delayUs(0, windowUs);
    int interrupted = 0, interruptedNew = 0, damaged = 0, lastCounter = 0;
    const auto start = std::chrono::steady_clock::now();

    int kills = 0;
    for (int kill = 0; kill < maxKills && interrupted < wanted; ++kill, ++kills) {
        progress->ready = 0;
        progress->inSave = 0;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) saveForever(file, progress);

        // Bounds the wait for a child that never gets ready; it is then killed like the others.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!progress->ready && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Once this returns, the child is gone: its progress values and the file are final, and
        // its temporary file belongs to an ended process.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself, status " << status;

        const int done = progress->done;
        const bool midSave = progress->inSave != 0;
        // Read before open(), so the checks on the raw bytes see the file as the kill left it.
        const std::string bytes = readFile(file);
        log = Log();
        log.echo = false;
        SettingsStore s = open();
        const int counter = s.getInt("Counter");
        std::string problem = checkRound(s);
        if (bytes.rfind(kHeader, 0) != 0) problem += " wrong header;";
        if (bytes.empty() || bytes.back() != '\n') problem += " last line not ended;";
        if (!warnings(log).empty()) problem += " load said: " + allLines(log);
        // If save 41 was the last to return, 41 on disk is right. 42 is right only if the kill
        // came during the next save, after its file was in place; anything else is a lost or
        // invented save.
        if (!(counter == done || (midSave && counter == done + 1))) {
            problem += " counter " + std::to_string(counter) + " after the save of " + std::to_string(done) +
                       (midSave ? " was interrupted" : " returned");
        }
        if (counter < lastCounter) problem += " counter went back from " + std::to_string(lastCounter);
        if (!problem.empty()) {
            ++damaged;
            ADD_FAILURE() << "kill " << kill << ": " << problem;
        }
        if (midSave) {
            ++interrupted;
            // Here the new file was already in place, but the child was killed before it could
            // store the new counter in done.
            if (counter == done + 1) ++interruptedNew;
        }
        lastCounter = counter;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The folder is shared by all rounds, so a single load that found the file damaged would have
    // left a copy behind.
    EXPECT_TRUE(filesIn(dir, "damaged").empty());
    EXPECT_TRUE(filesIn(dir, ".tmp-").empty());  // every unfinished save was cleared away on load
    EXPECT_GT(lastCounter, 0);
    // Fails when the kills run out before enough of them hit a save, so a run that tested too
    // little does not pass.
    EXPECT_EQ(interrupted, wanted) << "after " << kills << " kills";
    EXPECT_EQ(damaged, 0);
    RecordProperty("kills", kills);
    RecordProperty("interrupted_saves", interrupted);
    RecordProperty("damaged_files", damaged);
    std::printf(
        "[ store    ] %d kills within %.1f ms, %d in the middle of a save (%d of them after the new file was "
        "in place), counter reached %d, %d damaged files, %.2f s\n",
        kills, windowUs / 1000.0, interrupted, interruptedNew, lastCounter, damaged, seconds);
    ::munmap(mem, sizeof(SaveProgress));
}

}  // namespace
}  // namespace quorest
