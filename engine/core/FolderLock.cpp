/*
 * Claims a folder by holding an flock on a file inside it for as long as the descriptor stays
 * open. Acquire opens the file, tries the lock without waiting, then writes its process id for
 * others to read in their error text. Ownership is the descriptor itself, with -1 meaning none,
 * and moves hand it over.
 */
#include "engine/core/FolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

namespace {

// The process id written in the lock file, empty when unreadable.
std::string HolderOf(int fd) {
    char buffer[32] = {};
    const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
    std::string text(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    // Text with anything but digits counts as unreadable; empty text passes the test and is
    // returned empty as well.
    return text.find_first_not_of("0123456789") == std::string::npos ? text : std::string();
}

} // namespace

std::optional<FolderLock> FolderLock::Acquire(const std::string& folder, std::string& error) {
    std::error_code ec;
    // The result in ec is not checked: if the folder is still missing, the open below fails and
    // reports it.
    std::filesystem::create_directories(folder, ec);
    const std::string path = (std::filesystem::path(folder) / kFileName).string();
    // There is no O_TRUNC, since that would wipe the holder's id before the lock is won. O_CLOEXEC
    // keeps programs started later by exec from inheriting the descriptor and with it the lock.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = "cannot lock the data folder " + folder + " (" + path + ": " + std::strerror(errno) + ")";
        return std::nullopt;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because pread and close may overwrite errno.
        const int why = errno;
        const std::string holder = HolderOf(fd);
        ::close(fd);
        if (why == EWOULDBLOCK)
            error = "the data folder " + folder + " is in use by " +
                    (holder.empty() ? std::string("another program") : "process " + holder) +
                    "; only one program may play on a data folder at a time";
        else
            error = "cannot lock the data folder " + folder + " (" + std::strerror(why) + ")";
        return std::nullopt;
    }
    // The lock holds even if the id cannot be written: only the holder's name would be missing.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied before writing, or a shorter id would leave a tail: "99" over "12345" would read as
    // "99", a newline, then "45", which HolderOf rejects.
    if (::ftruncate(fd, 0) == 0) [[maybe_unused]]
        const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    return FolderLock(fd);
}

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) {
    // Without this the moved-from object's destructor would close the descriptor and drop the
    // lock.
    other.fd_ = -1;
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

} // namespace engine
