#pragma once
// The settings store: a persistent map from case-sensitive keys to 32-bit
// integers or floats. Text file, one key a line with its type
// ("int Level2 2", "float AmLuongNhac 0.5"), floats written so they read back
// bit-exact. save() writes a temporary file in the same folder, flushes it,
// keeps the previous file as "<name>.bak", renames the new one over the old and
// flushes the folder: a crash at any moment leaves the old or the new file.
#include <cstdint>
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

    // Loads the file (if any). A damaged file never stops the game: bad lines
    // are reported with file and line, the file is kept aside under a new name,
    // its good lines are used; an unreadable file gives way to the backup.
    void load();

    bool hasKey(const std::string& key) const;
    // The other type, or an absent key, reads as that type's zero.
    std::int32_t getInt(const std::string& key) const;
    float getFloat(const std::string& key) const;
    void setInt(const std::string& key, std::int32_t v);
    void setFloat(const std::string& key, float v);
    // Writes every value to disk. Returns false (and logs why) on failure; the
    // previous file is then left whole.
    bool save();

    const std::map<std::string, Value>& values() const { return values_; }
    const std::string& path() const { return path_; }
    int saves() const { return saves_; }

    // Where the store lives by default: $XDG_DATA_HOME/quorest/settings, else
    // ~/.local/share/quorest/settings.
    static std::string defaultPath();

private:
    std::string path_;
    Log* log_ = nullptr;
    std::map<std::string, Value> values_;
    int saves_ = 0;
};

}  // namespace quorest
