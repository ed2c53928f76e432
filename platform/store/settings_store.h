#pragma once
// The settings store: a persistent map from case-sensitive keys to 32-bit
// integers or floats. Text file, one key a line with its type
// ("int Level2 2", "float AmLuongNhac 0.5"), floats written so they read back
// bit-exact. save() writes a temporary file in the same folder, flushes it,
// keeps the previous file as "<name>.bak", renames the new one over the old and
// flushes the folder: a crash at any moment leaves the old or the new file.
// The file format is described in docs/settings-file.md.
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
    // anything outside printable ASCII) is refused with a warning.
    void setInt(const std::string& key, std::int32_t v);
    void setFloat(const std::string& key, float v);
    // Writes every value to disk. Returns false (and logs why) on failure; the
    // previous file is then left whole. An in-memory store keeps nothing and
    // returns true. Never throws.
    bool save();

    const std::map<std::string, Value>& values() const { return values_; }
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
    bool saveFile();
    bool acceptKey(const std::string& key) const;
    void warn(const std::string& line) const;
    void info(const std::string& line) const;

    std::string path_;
    Log* log_ = nullptr;
    std::map<std::string, Value> values_;
    int saves_ = 0;
    std::function<void()> saveListener_;
    // Whether the next save keeps the file it replaces as the backup: not when
    // that file was damaged or unreadable (it is kept aside instead), so a good
    // backup is never replaced by a bad file.
    bool backupPrevious_ = true;
};

}  // namespace quorest
