// Whole-file reading and the replacing write: a failure at any step before the rename leaves
// the old file byte for byte and no temporary file behind.
#include "platform/files.h"

#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

// The 7-byte constructor keeps the NUL inside the file. With a limit of 4, only "abc" and the NUL
// come back. A missing file's error names the path followed by the system's reason. Path("") is
// the scratch folder itself, which cannot be read as a file.
TEST(Files, ReadWholeFileReadsAtMostTheLimit) {
    ScratchFolder folder;
    const std::string path = folder.Path("data");
    ScratchFolder::Write(path, std::string("abc\0def", 7));
    std::string data, error;
    ASSERT_TRUE(ReadWholeFile(path, data, error));
    EXPECT_EQ(data, std::string("abc\0def", 7));
    ASSERT_TRUE(ReadWholeFile(path, data, error, 4));
    EXPECT_EQ(data, "abc" + std::string(1, '\0'));

    EXPECT_FALSE(ReadWholeFile(folder.Path("missing"), data, error));
    EXPECT_NE(error.find("missing: No such file or directory"), std::string::npos) << error;
    EXPECT_FALSE(ReadWholeFile(folder.Path(""), data, error)) << "a folder is not a file";
}

// The second write is large and goes through after the permissions were narrowed. The file must
// keep those permissions and be the only name left in the folder, so no temporary file may remain.
TEST(Files, WriteFileAtomicallyCreatesAndReplacesKeepingPermissions) {
    ScratchFolder folder;
    const std::string path = folder.Path("Config.cfg");
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path, "first", error)) << error;
    EXPECT_EQ(ScratchFolder::Read(path), "first");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(WriteFileAtomically(path, std::string(100000, 'x'), error)) << error;
    EXPECT_EQ(ScratchFolder::Read(path), std::string(100000, 'x'));
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Config.cfg"});
}

class AtomicWriteFault : public ::testing::TestWithParam<AtomicWriteStep> {};

TEST_P(AtomicWriteFault, OldFileStaysWholeAndTheTemporaryFileGoes) {
    ScratchFolder folder;
    const std::string path = folder.Path("Config.cfg");
    const std::string old = "old contents\r\n";
    ScratchFolder::Write(path, old);

    // The fault makes the chosen step fail once with ENOSPC. The error text must carry the
    // system's message for it. The old bytes, "\r\n" included, must be unchanged.
    SetAtomicWriteFault(GetParam(), ENOSPC);
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(path, "new contents", error));
    EXPECT_NE(error.find(std::strerror(ENOSPC)), std::string::npos) << error;
    EXPECT_EQ(ScratchFolder::Read(path), old);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Config.cfg"});

    // The fault fired once: the next save goes through.
    ASSERT_TRUE(WriteFileAtomically(path, "new contents", error)) << error;
    EXPECT_EQ(ScratchFolder::Read(path), "new contents");
}

// The five steps run from creating the temporary file up to and including the rename. A failure at
// any of them must leave only the old file.
INSTANTIATE_TEST_SUITE_P(EveryStepBeforeTheRename, AtomicWriteFault,
                         ::testing::Values(AtomicWriteStep::CreateTemp, AtomicWriteStep::Write,
                                           AtomicWriteStep::Sync, AtomicWriteStep::Close,
                                           AtomicWriteStep::Rename));

// Syncing the folder comes after the rename. Its failure is still reported and named as a folder
// problem, yet the new contents are already in place.
TEST(Files, FolderFlushFailureIsReportedAfterTheNewFileIsInPlace) {
    ScratchFolder folder;
    const std::string path = folder.Path("Config.cfg");
    ScratchFolder::Write(path, "old");
    SetAtomicWriteFault(AtomicWriteStep::SyncFolder, EIO);
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(path, "new", error));
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
    EXPECT_EQ(ScratchFolder::Read(path), "new");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Config.cfg"});
}
