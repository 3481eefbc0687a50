#pragma once
// One game per data folder: an advisory lock on a small file in the folder, held while the game
// runs. Two games writing one store would each refresh its last good copy from what they see
// and undo each other's progress; the second one is told to stop instead. The lock goes with
// the process, so a game that is killed never leaves the folder locked.

#include <filesystem>
#include <string>
#include <utility>

namespace engine {

// The lock file's name inside the data folder.
inline constexpr const char* kLockFileName = "prefs.db.lock";

class FolderLock {
public:
    enum class Outcome {
        Held,         // this process holds the folder
        Busy,         // another process holds it
        Unavailable,  // the folder cannot hold a lock file (read-only, missing and not creatable)
    };

    // Creates the folder when missing, then takes the lock without waiting.
    static FolderLock acquire(const std::filesystem::path& folder);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    Outcome outcome() const { return outcome_; }
    // Why the lock is not held (empty when it is).
    const std::string& reason() const { return reason_; }

private:
    FolderLock(Outcome outcome, int fd, std::string reason) : outcome_(outcome), fd_(fd), reason_(std::move(reason)) {}

    Outcome outcome_;
    int fd_;
    std::string reason_;
};

}  // namespace engine
