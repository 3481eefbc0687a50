/*
 * Ties an exclusive flock on a file in the data folder to the lifetime of one object. acquire()
 * does all the work and returns the result: an open descriptor when the lock is held, otherwise -1
 * and a reason. The lock lasts as long as that descriptor, so a move hands it over and the
 * destructor releases it by closing. The lock file itself stays in the folder.
 */
#include "engine/store/FolderLock.h"

#include "engine/store/StoreFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace engine {

FolderLock FolderLock::acquire(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return FolderLock(Outcome::Unavailable, -1, storefiles::causeOf(ec.value(), folder));
    const std::filesystem::path file = folder / kLockFileName;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    // In a folder that cannot be written an existing lock file still serves for reading.
    if (fd < 0 && (errno == EROFS || errno == EACCES)) {
        // The second open overwrites errno. Keeping the first one reports why writing failed, such
        // as EROFS, and not the ENOENT of a lock file that was never created.
        const int writeErr = errno;
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) return FolderLock(Outcome::Unavailable, -1, storefiles::causeOf(writeErr, file));
    }
    if (fd < 0) return FolderLock(Outcome::Unavailable, -1, storefiles::causeOf(errno, file));
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // Saved before close(), which may change errno.
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK)
            return FolderLock(Outcome::Busy, -1, "a game is already running with " + folder.string());
        return FolderLock(Outcome::Unavailable, -1, storefiles::causeOf(err, file));
    }
    return FolderLock(Outcome::Held, fd, {});
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : outcome_(other.outcome_), fd_(std::exchange(other.fd_, -1)), reason_(std::move(other.reason_)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        // A lock already held here is released before the other is taken over; without the self
        // check, a self-move would drop its own lock.
        if (fd_ >= 0) ::close(fd_);
        outcome_ = other.outcome_;
        fd_ = std::exchange(other.fd_, -1);
        reason_ = std::move(other.reason_);
    }
    return *this;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
