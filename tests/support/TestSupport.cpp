/*
 * Gives tests scratch folders, a content copy in which listed levels have a file, and shell
 * commands run to their end with output captured. Files are changed only in the copy, so the
 * source folder stays as it was.
 */
#include "tests/support/TestSupport.h"

#include <sys/wait.h>

#include <cstdio>

#include <array>

#include <nlohmann/json.hpp>

#include <atomic>
#include <fstream>
#include <random>
#include <unistd.h>

namespace testsupport {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    // The process id separates concurrent test binaries and the counter separates objects within
    // one. create_directory answers false for a folder that already exists, which leads to another
    // name; other errors throw, so they end the loop.
    for (;;) {
        auto candidate = base / ("tanker-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                                 std::to_string(rd() % 100000));
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            break;
        }
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path sourceDir() { return TANKER_SOURCE_DIR; }

std::filesystem::path playableContent(const std::filesystem::path& dir) {
    const std::filesystem::path copy = dir / "content";
    // Throws if a file is already there, so each call needs a dir without an earlier copy.
    std::filesystem::copy(sourceDir() / "content", copy, std::filesystem::copy_options::recursive);
    for (const char* list : {"easy", "hard", "free"}) {
        std::ifstream in(copy / "levels" / (std::string(list) + ".json"));
        // With exceptions off, a missing or malformed list gives a discarded value, which the
        // is_object test below skips.
        const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        if (!doc.is_object() || !doc.contains("levels")) continue;
        for (const auto& level : doc["levels"]) {
            if (!level.contains("levelPrefab") || !level["levelPrefab"].is_string()) continue;
            const std::filesystem::path file = copy / level["levelPrefab"].get<std::string>();
            if (std::filesystem::exists(file)) continue;
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file) << "{}\n";
        }
    }
    return copy;
}

CommandResult runShell(const std::string& command) {
    CommandResult r;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), static_cast<int>(buf.size()), p)) r.out += buf.data();
    // The output is read to its end first, so a command with much to say can't block on a full
    // pipe while pclose waits for it.
    const int raw = ::pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

bool straceWorks() { return runShell("strace -qq -e trace=none true 2>/dev/null").status == 0; }

}  // namespace testsupport
