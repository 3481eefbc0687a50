// Reading a file that came from outside: whatever stands at the path, the answer comes at once,
// and only a regular file of bounded size is read.

#include "engine/core/RegularFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::files::readRegularFile;
using engine::files::readRegularFileHead;
using engine::files::specialFileProblem;

// A listening socket bound at path, closed at the end of the test.
struct BoundSocket {
    // A negative value means that no socket is held, and the destructor closes nothing then.
    int fd = -1;
    explicit BoundSocket(const fs::path& path) {
        fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // sun_path is a small fixed array, so the path is cut to its size and keeps its closing
        // NUL.
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
        // Binding is what creates the socket's entry in the file system. If it fails, fd goes back
        // to -1, which the test's ASSERT_GE catches before the cases run.
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ~BoundSocket() {
        if (fd >= 0) ::close(fd);
    }
};

TEST(RegularFile, OnlyARegularFileWithinItsBoundIsRead) {
    testsupport::TempDir d;
    const fs::path dir = d.path();
    std::ofstream(dir / "plain.json") << "{\"a\": 1}";
    std::ofstream(dir / "ten.bin") << "0123456789";
    fs::create_directories(dir / "folder");
    // Nobody opens the other end of this pipe, so a plain blocking open for reading would wait for
    // a writer and hang the test.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_symlink(dir / "pipe", dir / "link-to-pipe");
    // /dev/zero never reports an end. Its case allows 1 GiB, so the refusal must come from the
    // kind of file and not from the bound.
    fs::create_symlink("/dev/zero", dir / "zero");
    fs::create_symlink("gone", dir / "dangling");
    // Each link names the other, so resolving either one ends with the system's error for too many
    // links.
    fs::create_symlink("loop-b", dir / "loop-a");
    fs::create_symlink("loop-a", dir / "loop-b");
    BoundSocket socket(dir / "socket");
    ASSERT_GE(socket.fd, 0);

    struct Case {
        const char* name;
        std::size_t limit;
        const char* problem;  // empty: read
        const char* special;  // what specialFileProblem says
    };
    // The limit is inclusive: the ten bytes of ten.bin are read with a limit of 10 and refused
    // with 9.
    const Case cases[] = {
        {"plain.json", 100, "", ""},
        {"ten.bin", 10, "", ""},
        {"ten.bin", 9, "is too large (10 bytes; at most 9)", ""},
        {"folder", 100, "is a folder, not a file", "is a folder, not a file"},
        {"pipe", 100, "is a named pipe, not a regular file", "is a named pipe, not a regular file"},
        {"link-to-pipe", 100, "is a named pipe, not a regular file", "is a named pipe, not a regular file"},
        {"zero", 1u << 30, "is a device, not a regular file", "is a device, not a regular file"},
        {"socket", 100, "is a socket, not a regular file", "is a socket, not a regular file"},
        {"dangling", 100, "cannot be read (no such file)", ""},
        {"loop-a", 100, "cannot be read (Too many levels of symbolic links)", ""},
        {"missing", 100, "cannot be read (no such file)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = readRegularFile(dir / c.name, c.limit);
        EXPECT_EQ(r.problem, c.problem);
        // A dangling link gives the same problem text as a path where nothing stands, but missing
        // is set just for the latter.
        EXPECT_EQ(r.missing, std::string(c.name) == "missing");
        if (!*c.problem) {
            EXPECT_EQ(r.bytes, c.name == std::string("ten.bin") ? "0123456789" : "{\"a\": 1}");
        } else {
            EXPECT_TRUE(r.bytes.empty());
        }
        // specialFileProblem speaks up for folders, pipes, devices and sockets, also through a
        // link. A missing path, a broken link or an oversized file gives an empty answer, so a
        // caller still has to handle those.
        EXPECT_EQ(specialFileProblem(dir / c.name), c.special);
    }
}

TEST(RegularFile, AHeadIsTheFirstBytesOfARegularFileOnly) {
    testsupport::TempDir d;
    std::ofstream(d.path() / "ten.bin") << "0123456789";
    ASSERT_EQ(::mkfifo((d.path() / "pipe").c_str(), 0600), 0);
    EXPECT_EQ(readRegularFileHead(d.path() / "ten.bin", 4).bytes, "0123");
    // Unlike the full read, the second argument cuts instead of refusing: 4 gives the first four
    // of ten bytes, and 40 gives the whole file.
    EXPECT_EQ(readRegularFileHead(d.path() / "ten.bin", 40).bytes, "0123456789");
    const auto pipe = readRegularFileHead(d.path() / "pipe", 4);
    EXPECT_EQ(pipe.problem, "is a named pipe, not a regular file");
    EXPECT_TRUE(pipe.bytes.empty());
}

}  // namespace
