#include "platform/store/settings_store.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

#include <pwd.h>
#include <unistd.h>

#include "platform/base/log.h"
#include "platform/store/durable_file.h"
#include "platform/store/file_lock.h"
#include "platform/store/settings_file.h"

namespace quorest {

namespace {

// The settings file holds a few dozen short lines; anything far bigger is not ours.
constexpr std::size_t kMaxFileBytes = std::size_t(4) << 20;
// A save holds the lock for a few milliseconds; a holder far slower than that
// is stuck, and this save gives up (its changes wait for the next one).
constexpr std::chrono::milliseconds kLockPatience{3000};

}  // namespace

SettingsStore::SettingsStore(std::string path, Log* log) : path_(std::move(path)), log_(log) {}

void SettingsStore::warn(const std::string& line) const {
    if (log_) log_->warning(line);
    else std::fprintf(stderr, "warning: %s\n", line.c_str());
}

void SettingsStore::info(const std::string& line) const {
    if (log_) log_->info(line);
    else std::fprintf(stderr, "%s\n", line.c_str());
}

bool SettingsStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

std::int32_t SettingsStore::getInt(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    const auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : 0;
}

float SettingsStore::getFloat(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0.0f;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : 0.0f;
}

bool SettingsStore::acceptKey(const std::string& key) const {
    if (settings_file::isValidKey(key)) return true;
    warn("settings: refused the key " + settings_file::quoted(key) +
         " (keys are printable ASCII without spaces); the value is not stored");
    return false;
}

void SettingsStore::setInt(const std::string& key, std::int32_t v) {
    if (!acceptKey(key)) return;
    values_[key] = v;
    changes_[key] = v;
}

void SettingsStore::setFloat(const std::string& key, float v) {
    if (!std::isfinite(v)) {
        // The file holds finite numbers only (its reader refuses "nan" and
        // "inf"), and no setting means anything by one: the old value stays.
        warn("settings: refused a value that is not a finite number for " + settings_file::quoted(key) +
             "; the key keeps its value");
        return;
    }
    if (!acceptKey(key)) return;
    values_[key] = v;
    changes_[key] = v;
}

SettingsStore::Values SettingsStore::takeSaved() { return std::exchange(saved_, {}); }

void SettingsStore::commitChanges() {
    for (auto& [k, v] : changes_) saved_[k] = v;
    changes_.clear();
}

void SettingsStore::load() {
    if (path_.empty()) return;
    try {
        loadFiles();
    } catch (const std::exception& e) {
        values_.clear();
        warn(path_ + ": settings not loaded (" + e.what() + "); starting with empty settings");
    } catch (...) {
        values_.clear();
        warn(path_ + ": settings not loaded; starting with empty settings");
    }
}

namespace {

// Keeps a file that could not be used whole aside, beside the store: the
// words to add to its warning; `lost` when its bytes are held nowhere else.
std::string keepUnusable(const std::string& file, const durable_file::ReadResult& read, bool& lost) {
    using durable_file::ReadResult;
    std::string kept;
    std::error_code ec;
    const bool empty = read.status == ReadResult::ok && read.bytes.empty();
    lost = false;
    if (!empty && !std::filesystem::is_directory(file, ec)) {
        const auto k = durable_file::keepAside(file, read.status == ReadResult::ok ? &read.bytes : nullptr);
        if (!k.path.empty()) kept = (k.already ? "; it is already kept as " : "; it is kept as ") + k.path;
        else kept = "; " + k.error, lost = true;
    } else if (!empty) {
        lost = true;
    }
    return kept;
}

}  // namespace

SettingsStore::FileKind SettingsStore::examine(const std::string& file, const std::string& storeFile, Values& values) {
    using durable_file::ReadResult;
    const ReadResult read = durable_file::readWhole(file, kMaxFileBytes);
    if (read.status == ReadResult::missing) return FileKind::missing;

    settings_file::Contents c;
    std::string why;
    if (read.status == ReadResult::failed) {
        why = read.error;
    } else {
        c = settings_file::parse(read.bytes);
        if (!c.readable) why = c.whyUnreadable;
        for (const auto& p : c.problems) warn(file + ":" + std::to_string(p.line) + ": " + p.what);
        if (c.readable && c.problems.empty()) {
            values = std::move(c.values);
            return FileKind::clean;
        }
        if (c.readable && c.values.empty()) why = "no line of it can be used";
    }

    bool lost = false;
    std::string kept = keepUnusable(file, read, lost);
    // The store's own file, when nothing else holds what it holds, is never
    // replaced: this run saves nothing, and says so here, once.
    if (lost && file == storeFile) {
        leftAlone_ = true;
        kept += "; it is left untouched, and nothing this run changes is saved";
    }
    if (why.empty()) {
        warn(file + ": " + std::to_string(c.problems.size()) + " damaged line(s), reported above; " +
             std::to_string(c.values.size()) + " key(s) read from the good lines" + kept);
        values = std::move(c.values);
        return FileKind::damaged;
    }
    warn(file + ": cannot be used: " + why + kept);
    return FileKind::unusable;
}

void SettingsStore::fallBackOnBackup(const std::string& path) {
    values_.clear();
    const std::string bak = path + ".bak";
    switch (examine(bak, path, values_)) {
        case FileKind::missing:
            warn(path + ": no backup " + bak + " to fall back on; starting with empty settings");
            break;
        case FileKind::clean:
            warn(path + ": using the backup " + bak + " instead");
            break;
        case FileKind::damaged:
            warn(path + ": using the good lines of the backup " + bak + " instead");
            break;
        case FileKind::unusable:
            values_.clear();
            warn(path + ": the backup " + bak + " cannot be used either; starting with empty settings");
            break;
    }
}

void SettingsStore::loadFiles() {
    values_.clear();
    changes_.clear();
    leftAlone_ = false;
    // A link to the store stays a link: the file it points at is read and saved.
    const std::string path = durable_file::resolveLinks(path_);

    for (const auto& gone : durable_file::removeLeftoverTemps(path))
        info("settings: removed " + gone + ", left by a save that never finished");

    const FileKind main = examine(path, path, values_);
    if (main == FileKind::missing || main == FileKind::clean || main == FileKind::damaged) return;
    fallBackOnBackup(path);
}

bool SettingsStore::save() {
    try {
        if (!saveFile()) return false;
    } catch (const std::exception& e) {
        warn("settings: cannot save " + path_ + ": " + e.what());
        return false;
    } catch (...) {
        warn("settings: cannot save " + path_);
        return false;
    }
    ++saves_;
    if (saveListener_) saveListener_();
    return true;
}

bool SettingsStore::readForMerge(const std::string& path, Values& merged, bool& keepOld) {
    using durable_file::ReadResult;
    keepOld = false;
    const ReadResult now = durable_file::readWhole(path, kMaxFileBytes);
    if (now.status == ReadResult::ok) {
        settings_file::Contents c = settings_file::parse(now.bytes);
        if (c.readable && c.problems.empty()) {
            merged = std::move(c.values);
            keepOld = true;  // a clean file is the backup; a bad one never replaces a good backup
        }
    }
    if (!keepOld && now.status != ReadResult::missing && !(now.status == ReadResult::ok && now.bytes.empty())) {
        const auto k = durable_file::keepAside(path, now.status == ReadResult::ok ? &now.bytes : nullptr);
        if (k.path.empty()) {
            warn("settings: cannot save " + path + ": it cannot be used now" +
                 (now.status == ReadResult::failed ? " (" + now.error + ")" : "") + " and " + k.error +
                 "; it is left untouched and the changes are kept for the next save");
            return false;
        }
        if (!k.already) warn("settings: " + path + " cannot be used now; it is kept as " + k.path + " and replaced");
    }
    if (!keepOld) merged = values_;
    return true;
}

// Never a file the load would refuse as too large: this run's keys go in
// whole, the others make room, and the whole store is kept beside it.
bool SettingsStore::fitToLimit(const std::string& path, Values& merged, std::string& text) {
    if (text.size() <= kMaxFileBytes) return true;
    const settings_file::Fitted fit = settings_file::fitWithin(merged, changes_, kMaxFileBytes);
    const std::string over = path + " would be " + std::to_string(fit.bytes) + " bytes, over the " +
                             std::to_string(kMaxFileBytes) + " a settings file may hold";
    if (!fit.fits) {
        warn("settings: cannot save: " + over + " with the " + std::to_string(changes_.size()) +
             " key(s) this run set alone; the previous file is left as it was");
        return false;
    }
    const auto kept = durable_file::keepAside(path, &text, "too-large");
    warn("settings: " + over + "; left out " + std::to_string(fit.leftOut.size()) +
         " key(s) this run did not set, from " + settings_file::quoted(fit.leftOut.back()) + " on in byte order" +
         (kept.path.empty() ? "; the whole store could not be kept aside: " + kept.error
                            : "; the whole store is kept as " + kept.path));
    text = settings_file::write(merged);
    return true;
}

bool SettingsStore::saveFile() {
    if (path_.empty()) {  // in memory only
        commitChanges();
        return true;
    }
    if (leftAlone_) return false;  // said once, by the load
    const std::string path = durable_file::resolveLinks(path_);
    std::string error;
    std::error_code ec;
    const std::string dir = std::filesystem::path(path).parent_path().string();
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);  // for the lock; replace() reports a failure

    // Another process saving the same file waits for this one, and this one
    // for it: each applies its keys on top of the other's.
    bool cannotLock = false;
    FileLock lock = FileLock::acquire(path + ".lock", kLockPatience, error, cannotLock);
    if (!lock.held()) {
        if (!cannotLock) {
            warn("settings: cannot save " + path + ": " + error + "; the changes are kept for the next save");
            return false;
        }
        // No lock to be had here (a read-only folder fails below anyway):
        // the save still merges, it only cannot keep a second writer out.
        if (!warnedLock_) warn("settings: " + error + "; saving without the lock");
        warnedLock_ = true;
    }

    // What the file holds now: another process may have saved since our load.
    Values merged;
    bool keepOld = false;
    if (!readForMerge(path, merged, keepOld)) return false;
    for (const auto& [k, v] : changes_) merged[k] = v;
    std::string text = settings_file::write(merged);
    if (!fitToLimit(path, merged, text)) return false;

    std::vector<std::string> warnings;
    const bool ok = durable_file::replace(path, text, keepOld, error, warnings);
    for (const auto& w : warnings) warn("settings: " + path + ": " + w);
    if (!ok) {
        warn("settings: cannot save " + path + ": " + error + "; the previous file, if any, is left as it was");
        return false;
    }
    commitChanges();
    return true;
}

std::string SettingsStore::defaultPath() {
    // Relative XDG paths are to be ignored, as the XDG base-directory rules say.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/quorest/settings";
    std::string home;
    if (const char* h = std::getenv("HOME"); h && h[0] != '\0') home = h;
    else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] != '\0') home = pw->pw_dir;
    if (home.empty()) return "";
    return home + "/.local/share/quorest/settings";
}

}  // namespace quorest
