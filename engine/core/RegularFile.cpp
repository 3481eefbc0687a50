#include "engine/core/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::files {
namespace {

// Closes the descriptor however the read ends.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

std::string kindProblem(mode_t mode) {
    if (S_ISREG(mode)) return {};
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (S_ISFIFO(mode)) return "is a named pipe, not a regular file";
    if (S_ISSOCK(mode)) return "is a socket, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
    return "is not a regular file";
}

std::string openProblem(int err) {
    switch (err) {
        case ENOENT: return "cannot be read (no such file)";
        case EACCES: return "cannot be read (no permission)";
        default: return std::string("cannot be read (") + std::strerror(err) + ")";
    }
}

// Opens path without blocking and proves it is a regular file; fd stays -1 on a problem.
std::string openRegular(const std::filesystem::path& path, Fd& fd, off_t& size, bool* missing) {
    if (missing) *missing = false;
    // O_NONBLOCK: a named pipe with no writer opens at once instead of waiting for one. It means
    // nothing for a regular file, which is all that is read below.
    fd.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd.fd < 0) {
        const int err = errno;
        if (err == ENOENT && missing) {
            // A dangling link is a mistake, not an absent file.
            struct stat link {};
            *missing = ::lstat(path.c_str(), &link) != 0;
        }
        // A socket cannot be opened at all (ENXIO); say what it is rather than the system's riddle.
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0)
            if (std::string kind = kindProblem(st.st_mode); !kind.empty()) return kind;
        return openProblem(err);
    }
    struct stat st {};
    if (::fstat(fd.fd, &st) != 0) return openProblem(errno);
    if (std::string kind = kindProblem(st.st_mode); !kind.empty()) return kind;
    size = st.st_size;
    return {};
}

}  // namespace

std::string regularFileProblem(const std::filesystem::path& path, bool* missing) {
    Fd fd;
    off_t size = 0;
    bool absent = false;
    std::string problem = openRegular(path, fd, size, &absent);
    if (missing) *missing = absent;
    return absent ? std::string() : problem;
}

std::string specialFileProblem(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return kindProblem(st.st_mode);
}

ReadResult readRegularFileHead(const std::filesystem::path& path, std::size_t count) {
    ReadResult r;
    Fd fd;
    off_t size = 0;
    r.problem = openRegular(path, fd, size, &r.missing);
    if (!r.ok()) return r;
    r.bytes.resize(count);
    std::size_t have = 0;
    while (have < count) {
        const ssize_t n = ::read(fd.fd, r.bytes.data() + have, count - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            r.problem = openProblem(errno);
            r.bytes.clear();
            return r;
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    r.bytes.resize(have);
    return r;
}

ReadResult readRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
    ReadResult r;
    Fd fd;
    off_t size = 0;
    r.problem = openRegular(path, fd, size, &r.missing);
    if (!r.ok()) return r;
    const auto tooLarge = [&](unsigned long long bytes) {
        return "is too large (" + std::to_string(bytes) + " bytes; at most " + std::to_string(maxBytes) + ")";
    };
    if (static_cast<unsigned long long>(size) > maxBytes) {
        r.problem = tooLarge(static_cast<unsigned long long>(size));
        return r;
    }
    // The size may change while the file is read (another program writing it): read no more
    // than the bound allows, whatever the size said.
    r.bytes.resize(static_cast<std::size_t>(size));
    std::size_t have = 0;
    for (;;) {
        if (have == r.bytes.size()) {
            if (r.bytes.size() > maxBytes) break;
            r.bytes.resize(std::min(maxBytes + 1, r.bytes.size() + 4096));
            if (have == r.bytes.size()) break;
        }
        const ssize_t n = ::read(fd.fd, r.bytes.data() + have, r.bytes.size() - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            r.problem = openProblem(errno);
            r.bytes.clear();
            return r;
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    if (have > maxBytes) {
        r.problem = tooLarge(have);
        r.bytes.clear();
        return r;
    }
    r.bytes.resize(have);
    return r;
}

}  // namespace engine::files
