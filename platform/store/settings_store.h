#pragma once
// The settings store: a persistent map from case-sensitive keys to 32-bit
// integers or floats. Text file, one key a line with its type
// ("int Level2 2", "float AmLuongNhac 0.5"), floats written so they read back
// bit-exact. The store remembers which keys this run set; save() takes the
// lock beside the file, reads what the file holds now, applies just those
// keys on top and writes the result crash-safely (a temporary file in the
// same folder, flushed, the previous file kept as "<name>.bak", renamed over
// the old one, the folder flushed): two processes on one file never drop each
// other's keys, and a crash at any moment leaves the old or the new file.
// The file format and the saving rule are in docs/settings-file.md.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace quorest {

class Log;

class SettingsStore {
public:
    using Value = std::variant<std::int32_t, float>;
    using Values = std::map<std::string, Value>;

    SettingsStore() = default;  // in memory only: save() keeps nothing
    explicit SettingsStore(std::string path, Log* log = nullptr);

    // Loads the file (if any), replacing what the store holds. A damaged file
    // never stops the game: bad lines are reported with file and line, the file
    // is kept aside as "<file>.damaged-<n>", its good lines are used; a file
    // that cannot be read at all gives way to "<file>.bak". Never throws.
    void load();

    bool hasKey(const std::string& key) const;
    // The other type, or an absent key, reads as that type's zero.
    std::int32_t getInt(const std::string& key) const;
    float getFloat(const std::string& key) const;
    // A key that could not be written back as one line (empty, a space, or
    // anything outside printable ASCII) is refused with a warning, and so is
    // a float that is not finite (NaN, an infinity): the key keeps its value.
    void setInt(const std::string& key, std::int32_t v);
    void setFloat(const std::string& key, float v);
    // Writes the keys set since the last save over what the file holds now,
    // all of them in one replacement, under the file's lock. What this run
    // reads does not change: keys another process saved meanwhile reach the
    // file but not this run's view (a level the menu wrote is the level the
    // battle reads). Returns false (and logs why) on failure; the previous file is then left
    // whole and the changes stay pending for the next save. An in-memory
    // store keeps nothing and returns true. Never throws.
    bool save();

    // What this run reads: the loaded file with this run's sets on top.
    const Values& values() const { return values_; }
    // The keys set since the load or the last successful save, each with the
    // value last set: what the next save applies. A key set to the value it
    // already had counts: every set is saved.
    const Values& changes() const { return changes_; }
    // The keys successful saves applied since the last call, each with its
    // last saved value, and forgets them: a frontend that copies the saved
    // file somewhere shared applies just these there.
    Values takeSaved();
    const std::string& path() const { return path_; }
    int saves() const { return saves_; }  // successful save() calls
    // Called after every successful save, with the file in place: what a crash
    // right after that save would leave (tests look at the file at each save).
    void setSaveListener(std::function<void()> fn) { saveListener_ = std::move(fn); }

    // Where the store lives by default: $XDG_DATA_HOME/quorest/settings, else
    // ~/.local/share/quorest/settings (home from $HOME, else the user database);
    // "" (in memory) when there is no home at all.
    static std::string defaultPath();

private:
    void loadFiles();
    // What a read of one settings file (the store's or its backup) came to.
    enum class FileKind { missing, clean, damaged, unusable };
    // Reads and checks `file`, reports what is wrong with it and keeps a
    // damaged or unusable one aside; the good values land in `values`.
    FileKind examine(const std::string& file, const std::string& storeFile, Values& values);
    void fallBackOnBackup(const std::string& storeFile);
    bool saveFile();
    // What a save applies its keys on top of: the file as it is now if it is
    // clean (`keepOld`: it becomes the backup), else this run's view of the
    // store once the file is kept aside. False (said) when it cannot be kept.
    bool readForMerge(const std::string& file, Values& merged, bool& keepOld);
    // Fits `text` (the written `merged`) within the size a load takes, leaving
    // out keys this run did not set; false (said) when this run's keys alone
    // do not fit.
    bool fitToLimit(const std::string& file, Values& merged, std::string& text);
    void commitChanges();
    bool acceptKey(const std::string& key) const;
    void warn(const std::string& line) const;
    void info(const std::string& line) const;

    std::string path_;
    Log* log_ = nullptr;
    Values values_;
    Values changes_;  // set since the last save
    Values saved_;    // applied by saves since the last takeSaved()
    int saves_ = 0;
    std::function<void()> saveListener_;
    bool warnedLock_ = false;
    // The file exists but could neither be read nor kept aside: saves leave it be.
    bool leftAlone_ = false;  // a lock that cannot be had is reported once
};

}  // namespace quorest
