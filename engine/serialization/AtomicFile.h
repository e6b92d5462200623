#pragma once

#include <string>
#include <string_view>

namespace engine {

// Replaces a file so that a crash at any moment leaves either the old or the
// new content, never a mix: the text goes to "<path>.tmp" in the same folder,
// is flushed to disk, renamed over the target, and the folder entry is synced.
// The temporary file is always created afresh (O_EXCL, never through a link).
class AtomicFile {
public:
    // False (with the reason in `error`) if anything failed. `replaced` tells
    // whether the target already holds the new text (only the folder sync
    // failed: it may not survive a power cut); otherwise the target is untouched.
    static bool Write(const std::string& path, std::string_view text, std::string* error = nullptr,
                      bool* replaced = nullptr);
    static std::string TemporaryPathFor(const std::string& path) { return path + ".tmp"; }

    // How the folder is synced once the file is renamed: fsync of the folder,
    // unless a test puts in one that fails, to see that failure reported.
    // Null puts fsync back.
    using FolderSync = bool (*)(const std::string& folder, std::string* error);
    static void SetFolderSyncForTests(FolderSync sync);
};

} // namespace engine
