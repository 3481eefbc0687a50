#pragma once
// The one way the game opens a file that came from outside (its content, the player's store and
// its last good copy, the sound cache, a picture) for reading. Such a file may be anything: a
// named pipe would block open() until some writer turns up, a device (a link to /dev/zero) reads
// for ever, a socket cannot be read at all. So the file is opened without blocking, proved to be
// a regular file on the open descriptor (so nothing can be swapped in between the check and the
// read), and its size is checked against a bound before a byte is read.

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine::files {

struct ReadResult {
    std::string bytes;
    bool missing = false;  // there is no file (nor a link) at the path
    std::string problem;   // what is wrong, without the file's name; empty when read
    bool ok() const { return problem.empty(); }
};

// Reads the whole file at path, refusing anything that is not a regular file or holds more than
// maxBytes. Problems read as "is a named pipe, not a regular file", "is too large (N bytes; at
// most M)", "cannot be read (no such file)", "cannot be read (<the system's words>)".
ReadResult readRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

// The check alone, for a file that another library opens itself (the store's SQLite): empty when
// path is a regular file that can be opened for reading, or when there is nothing at the path
// (then *missing is set). Nothing is read.
std::string regularFileProblem(const std::filesystem::path& path, bool* missing = nullptr);

// At most the first `count` bytes of the regular file at path (fewer when it is shorter), opened
// as above; for a look at a file's header.
ReadResult readRegularFileHead(const std::filesystem::path& path, std::size_t count);

// Empty unless something other than a regular file stands at path, following links: "is a named
// pipe, not a regular file", "is a device, not a regular file", "is a socket, ...", "is a folder,
// not a file". Only looks (stat), so it can never block, and says nothing of a missing file.
std::string specialFileProblem(const std::filesystem::path& path);

}  // namespace engine::files
