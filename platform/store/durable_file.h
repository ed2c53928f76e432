#pragma once
// Whole-file reads and crash-safe replacement of small files (the settings
// store's disk side). POSIX only. Nothing here throws or logs: failures come
// back as text for the caller to log.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorest::durable_file {

struct ReadResult {
    enum Status { ok, missing, failed } status = missing;
    std::string bytes;
    std::string error;  // when failed: why, naming the file
};
// Reads the whole file. A file larger than `limit` bytes fails.
ReadResult readWhole(const std::string& path, std::size_t limit);

// The file a chain of symbolic links at `path` ends at (`path` itself when
// it is no link): a save replaces that file and leaves the links in place.
// A link to a missing file gives the missing file's path.
std::string resolveLinks(const std::string& path);

// "<folder>/<name>.tmp-<pid>": where this process writes the next version of `path`.
std::string tempPathFor(const std::string& path);

// Replaces the file at `path` by `bytes` so that a crash at any moment leaves
// the old or the new file whole: creates missing folders, writes the temporary
// file in the same folder and flushes it, keeps the old file as "<path>.bak"
// when `keepBackup` (hard link, else a copy), renames the temporary file over
// `path` and flushes the folder. On failure returns false with `error` set
// (naming the file and the reason), removes the temporary file and leaves the
// old file untouched. Trouble that does not stop the save (the backup could
// not be kept, the folder could not be flushed) goes to `warnings`.
bool replace(const std::string& path, std::string_view bytes, bool keepBackup, std::string& error,
             std::vector<std::string>& warnings);

struct KeptAside {
    std::string path;      // "<path>.<kind>-<n>", or "" when it could not be kept
    bool already = false;  // an earlier copy with the same bytes was found
    std::string error;
};
// Keeps a damaged file under the first free name "<path>.<kind>-<n>" (n = 1,
// 2, ...; kind "damaged" unless told), never over an earlier copy. With
// `bytes` it writes them; with `bytes == nullptr` (the file could not be
// read) it hard-links the file.
KeptAside keepAside(const std::string& path, const std::string* bytes, std::string_view kind = "damaged");

// Removes "<name>.tmp-<pid>" files next to `path` left by saves that never
// finished (their process is gone). Returns the files removed.
std::vector<std::string> removeLeftoverTemps(const std::string& path);

}  // namespace quorest::durable_file
