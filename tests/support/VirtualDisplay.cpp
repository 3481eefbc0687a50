#include "tests/support/VirtualDisplay.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

pid_t g_server = 0;

void stopServer() {
    if (g_server > 0) {
        ::kill(g_server, SIGTERM);
        ::waitpid(g_server, nullptr, 0);
        g_server = 0;
    }
}

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // With "/a:/b", end is 2, dir is "/a" and start becomes 3; the second pass finds no colon and
    // takes the rest.
    while (start <= dirs.size()) {
        const std::size_t end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

// Starts Xvfb on a free display number, which it writes to a pipe once it accepts clients.
bool startServer() {
    if (!onPath("Xvfb")) return false;
    int fds[2];
    if (::pipe(fds) != 0) return false;
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        ::close(fds[0]);
        // pipe() sets no close-on-exec flag, so this descriptor number stays valid in Xvfb.
        const std::string fd = std::to_string(fds[1]);
        std::freopen("/dev/null", "w", stderr);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    // If the child exits without reporting, its write end closes, read() returns 0 and number
    // stays empty.
    std::string number;
    char c = 0;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (number.empty()) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        return false;
    }
    g_server = pid;
    std::atexit(stopServer);
    ::setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
}

// A window run keeps its sounds in the XDG cache folder. ctest points that into the build tree;
// a test binary run by hand gets a folder of its own under the temporary folder, never the
// player's real ~/.cache.
void keepCacheOutOfHome() {
    if (const char* c = std::getenv("XDG_CACHE_HOME"); c && *c) return;
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("tanker-test-cache-" + std::to_string(::getuid()))).string();
    ::setenv("XDG_CACHE_HOME", dir.c_str(), 1);
}

}  // namespace

bool ensureDisplay() {
    static const bool ok = [] {
        keepCacheOutOfHome();
        if (const char* d = std::getenv("DISPLAY"); d && *d) return true;
        return startServer();
    }();
    return ok;
}

std::string noDisplayReason() { return "no display and no virtual X server (install xvfb, or run under xvfb-run)"; }

}  // namespace testsupport
