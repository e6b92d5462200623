#pragma once

#include <optional>
#include <string>

namespace engine {

// An exclusive claim on a data folder for the life of the object, so two
// programs never write one player's progress over each other. It is an
// advisory lock (flock) on "<folder>/schoolday.lock", which holds the owner's
// process id; the system drops it when the owner exits, however it exits.
class FolderLock {
public:
    static constexpr const char* kFileName = "schoolday.lock";

    // Takes the lock, or returns nothing with `error` saying which process
    // holds it (or why the folder cannot be locked).
    static std::optional<FolderLock> Acquire(const std::string& folder, std::string& error);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

} // namespace engine
