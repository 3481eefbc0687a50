#pragma once
// Small helpers shared by the test binaries.

#include <filesystem>
#include <string>

namespace testsupport {

// A fresh, empty folder under the system temp folder, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// The project's source folder, for reading content files in tests.
std::filesystem::path sourceDir();

// A copy of the project's content folder under `dir` in which every level of the catalogue has a
// file to load (an empty level where the project has none yet), so runs through the menus can
// start every level. Answers the copy's path.
std::filesystem::path playableContent(const std::filesystem::path& dir);

// Runs a shell command and reads its standard output (redirect stderr in the command to have it
// too). The status is the exit status, or -1 when the command did not exit normally.
struct CommandResult {
    int status = -1;
    std::string out;
};
CommandResult runShell(const std::string& command);

// Whether strace can trace a child here (it needs ptrace, which some sandboxes refuse).
bool straceWorks();

}  // namespace testsupport
