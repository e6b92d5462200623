/*
 * Carries a file replacement through a chain of system calls that stops at the first failure.
 * Before the rename, a failure leaves the target alone; after it, the new text is in place and
 * only SyncFolder can still fail. The one piece of shared state is the folder sync override, held
 * in an atomic that SyncFolder reads at each call.
 */
#include "engine/serialization/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace engine {

namespace {

bool Fail(std::string* error, const std::string& what) {
    // Reads errno, so it must run before any other call that could change it.
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

bool WriteAll(int fd, std::string_view text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        // write may take only part of the text, so the loop moves on by n: 10 bytes with n = 4
        // leaves 6 to send.
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

std::atomic<AtomicFile::FolderSync> g_folderSync{nullptr};

// The rename is only durable once the folder itself is synced.
bool SyncFolder(const std::string& path, std::string* error) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare name such as "save.json" has no parent part and lives in the current folder.
    if (folder.empty()) folder = std::filesystem::path(".");
    if (const AtomicFile::FolderSync sync = g_folderSync.load()) return sync(folder.string(), error);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return Fail(error, "cannot open the folder " + folder.string() + " to sync it");
    const bool synced = ::fsync(dir) == 0;
    if (!synced) Fail(error, "cannot sync the folder " + folder.string());
    ::close(dir);
    return synced;
}

} // namespace

void AtomicFile::SetFolderSyncForTests(FolderSync sync) {
    g_folderSync.store(sync);
}

bool AtomicFile::Write(const std::string& path, std::string_view text, std::string* error, bool* replaced) {
    if (replaced) *replaced = false;
    const std::string temp = TemporaryPathFor(path);
    // A leftover from a crash (or anything planted there, a link included) is
    // removed, never written through: the file is created afresh, exclusively.
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT)
        return Fail(error, "cannot remove the leftover " + temp);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, "cannot create " + temp);
    if (!WriteAll(fd, text)) {
        // Reported before close and unlink, since either could overwrite the errno that Fail turns
        // into text.
        Fail(error, "cannot write " + temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (::fsync(fd) != 0) {
        Fail(error, "cannot flush " + temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    // Some file systems report a delayed write error only on close, so the rename waits for it to
    // succeed.
    if (::close(fd) != 0) {
        Fail(error, "cannot close " + temp);
        ::unlink(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        Fail(error, "cannot replace " + path);
        ::unlink(temp.c_str());
        return false;
    }
    if (replaced) *replaced = true;
    return SyncFolder(path, error);
}

} // namespace engine
