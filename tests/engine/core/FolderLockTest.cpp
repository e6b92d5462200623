/*
 * Checks that a folder can be claimed by one holder at a time, and that a refused claim explains
 * itself through the error string.
 */
#include "engine/core/FolderLock.h"
#include "tests/support/EngineTest.h"

#include <fstream>
#include <unistd.h>

namespace {

using engine::FolderLock;

TEST(FolderLockTest, SecondClaimOnAFolderNamesTheHolderAndFails) {
    sdtest::TempDir dir;
    std::string error;
    auto first = FolderLock::Acquire(dir.path(), error);
    ASSERT_TRUE(first) << error;
    auto second = FolderLock::Acquire(dir.path(), error);
    EXPECT_FALSE(second);
    // The first claim was made by this same process, so the id in the message is our own. A second
    // claim fails even within one process.
    EXPECT_NE(error.find("process " + std::to_string(getpid())), std::string::npos) << error;
    EXPECT_NE(error.find(dir.path()), std::string::npos) << error;

    first.reset(); // released with its owner
    EXPECT_TRUE(FolderLock::Acquire(dir.path(), error)) << error;
}

TEST(FolderLockTest, AFileWhereTheFolderShouldBeIsAClearError) {
    sdtest::TempDir dir;
    const std::string blocker = dir / "not-a-folder";
    { std::ofstream(blocker) << "x"; }
    std::string error;
    // The path exists but is a plain file, so the claim must fail and name that path.
    EXPECT_FALSE(FolderLock::Acquire(blocker, error));
    EXPECT_NE(error.find(blocker), std::string::npos) << error;
}

} // namespace
