// The remote settings' cache is read at every start: whatever stands in its place is answered at
// once, and only a regular file within the bound is read.

#include "engine/platform/RemoteConfigCache.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

TEST(RemoteConfigCache, APipeADeviceOrAFileTooLargeIsRefusedWithTheReason) {
    testsupport::TempDir d;
    ASSERT_EQ(::mkfifo(d.file("pipe.json").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", d.path() / "zero.json");
    std::ofstream(d.file("large.json")) << "{\"UpdatedVersion\": 1.5, \"pad\": \"" << std::string(5000, 'x') << "\"}";
    std::ofstream(d.file("good.json")) << "{\"UpdatedVersion\": 1.5}";
    const std::pair<const char*, const char*> cases[] = {
        {"pipe.json", "it is a named pipe, not a regular file"},
        {"zero.json", "it is a device, not a regular file"},
        {"large.json", "it is too large (5034 bytes; at most 4096)"},
    };
    for (const auto& [name, why] : cases) {
        SCOPED_TRACE(name);
        std::string reason;
        EXPECT_FALSE(engine::RemoteConfigCache(d.file(name), 4096).load(&reason));
        EXPECT_EQ(reason, why);
    }
    std::string reason;
    EXPECT_FALSE(engine::RemoteConfigCache(d.file("missing.json"), 4096).load(&reason));
    EXPECT_EQ(reason, "") << "no cache yet is no mistake";
    auto good = engine::RemoteConfigCache(d.file("good.json"), 4096).load(&reason);
    ASSERT_TRUE(good) << reason;
    EXPECT_EQ(good->getNumber("UpdatedVersion"), 1.5);
}

}  // namespace
