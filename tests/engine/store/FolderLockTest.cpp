/*
 * Checks that a folder can be locked by one holder at a time, and what is reported when locking is
 * impossible. Each attempt returns an object carrying an outcome and a reason, and the lock lasts
 * as long as the object that holds it.
 */
#include "engine/store/FolderLock.h"

#include "tests/support/ScratchDisk.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using Outcome = engine::FolderLock::Outcome;

TEST(FolderLock, OneHolderAtATimeAndTheLockGoesWithIt) {
    testsupport::TempDir dir;
    // Neither level exists yet, so acquiring the lock has to create both.
    const auto folder = dir.path() / "new" / "folder";
    {
        auto first = engine::FolderLock::acquire(folder);
        EXPECT_EQ(first.outcome(), Outcome::Held);
        auto second = engine::FolderLock::acquire(folder);
        EXPECT_EQ(second.outcome(), Outcome::Busy);
        EXPECT_NE(second.reason().find("already running"), std::string::npos);
        auto moved = std::move(first);
        // Moving hands the lock over without a gap: it is still held although first has given it
        // up.
        EXPECT_EQ(engine::FolderLock::acquire(folder).outcome(), Outcome::Busy);
    }
    EXPECT_EQ(engine::FolderLock::acquire(folder).outcome(), Outcome::Held);
}

TEST(FolderLock, AReadOnlyFolderStillLocksWithItsLockFileOrSaysItCannot) {
    for (bool withLockFile : {true, false}) {
        SCOPED_TRACE(withLockFile ? "lock file there" : "no lock file");
        testsupport::ScratchDisk disk(64 * 1024);
        // Skipping leaves the whole test, so the remaining case is not tried either.
        if (!disk.ok()) GTEST_SKIP() << disk.why();
        // The file has to be made before the disk turns read-only. The temporary stream closes at
        // the end of this statement.
        if (withLockFile) std::ofstream(disk.path() / engine::kLockFileName) << "";
        ASSERT_TRUE(disk.setReadOnly(true));
        auto lock = engine::FolderLock::acquire(disk.path());
        EXPECT_EQ(lock.outcome(), withLockFile ? Outcome::Held : Outcome::Unavailable);
        if (!withLockFile) {
            EXPECT_EQ(lock.reason(), "no permission to write in " + disk.path().string());
        }
    }
}

}  // namespace
