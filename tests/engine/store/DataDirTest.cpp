/*
 * Checks which folders the data and cache lookups give for different values of the environment
 * variables they follow. Each row of a case table sets one variable through a scoped guard, asks
 * for the folder and compares the path, and the guard puts the old value back before the next row.
 * HOME is fixed around the loop, so the fallback rows have a known answer.
 */
#include "engine/store/DataDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets or clears one variable for the test's lifetime and puts the old value back.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        // Copied into a string before the change below, since the pointer from getenv may not stay
        // valid after setenv or unsetenv.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    // Kept as a pointer, so the name must outlive the guard; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataDir, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* expected;
    };
    const Case cases[] = {
        {"/xdg/data", "/xdg/data/tanker-haul"},
        {nullptr, "/home/player/.local/share/tanker-haul"},
        {"", "/home/player/.local/share/tanker-haul"},
        {"relative/data", "/home/player/.local/share/tanker-haul"},  // relative values are invalid
    };
    EnvVar home("HOME", "/home/player");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(engine::defaultDataDir(), std::filesystem::path(c.expected));
    }
}

TEST(DataDir, CacheFollowsXdgCacheHomeThenHomeAndIsNeverTheDataFolder) {
    struct Case {
        const char* xdg;
        const char* expected;
    };
    const Case cases[] = {
        {"/xdg/cache", "/xdg/cache/tanker-haul"},
        {nullptr, "/home/player/.cache/tanker-haul"},
        {"", "/home/player/.cache/tanker-haul"},
        {"relative/cache", "/home/player/.cache/tanker-haul"},
    };
    EnvVar home("HOME", "/home/player");
    // No expected cache path starts with this folder, so a cache lookup that followed the data
    // variable would fail every row.
    EnvVar data("XDG_DATA_HOME", "/xdg/data");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        EnvVar xdg("XDG_CACHE_HOME", c.xdg);
        EXPECT_EQ(engine::defaultCacheDir(), std::filesystem::path(c.expected));
    }
}

TEST(DataDir, StoreFileName) { EXPECT_STREQ(engine::kPrefsFileName, "prefs.db"); }

}  // namespace
