/*
 * Gives tests their own temporary folders and a content copy in which each listed level has a
 * file. The copy goes into a folder the caller owns, usually a TempDir, and disappears with it.
 */
#include "tests/support/TestSupport.h"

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
    for (;;) {
        auto candidate = base / ("tanker-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
                                 "-" + std::to_string(rd() % 100000));
        // Answers false when the name is taken, and the loop then tries another. Other errors
        // throw, so it cannot spin on an unwritable folder.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            break;
        }
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form reports failure without throwing, as a destructor must not throw.
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path sourceDir() { return TANKER_SOURCE_DIR; }

std::filesystem::path playableContent(const std::filesystem::path& dir) {
    const std::filesystem::path copy = dir / "content";
    // Existing files are not overwritten but make this throw, so `dir` must not hold a copy yet.
    std::filesystem::copy(sourceDir() / "content", copy, std::filesystem::copy_options::recursive);
    for (const char* list : {"easy", "hard", "free"}) {
        std::ifstream in(copy / "levels" / (std::string(list) + ".json"));
        // Parsing without exceptions turns a missing or broken list into a non-object, which is
        // skipped.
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

}  // namespace testsupport
