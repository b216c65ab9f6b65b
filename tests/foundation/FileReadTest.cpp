/*
 * Checks that the readers return the exact bytes of a regular file and no value for anything else,
 * and that the forms with a limit also tell a file that is too large from one that is unreadable.
 * Each test works in a scratch directory of its own.
 */
#include "foundation/FileRead.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "support/TestSupport.h"

namespace tdm::foundation {
namespace {

TEST(FileReadTest, ReadsRawBytesAndRefusesWhatIsNoReadableFile) {
    const test::ScratchDirectory scratch("file-read");
    const std::filesystem::path path = scratch.path() / "raw.bin";
    // The explicit length keeps the NUL after "c", where the string would otherwise end; the 11
    // bytes include the literal's own terminator.
    const std::string bytes("a\r\nb\rc\0d\x9f\n", 11);
    test::WriteFileBytes(path, bytes);
    EXPECT_EQ(ReadTextFile(path), bytes);
    EXPECT_EQ(ReadBinaryFile(path), std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    test::WriteFileBytes(scratch.path() / "empty", "");
    // An empty file is a success with no bytes, distinct from the missing value of a failure.
    ASSERT_TRUE(ReadBinaryFile(scratch.path() / "empty").has_value());
    EXPECT_TRUE(ReadBinaryFile(scratch.path() / "empty")->empty());
    // A missing file and a directory (which opens but cannot be read) give nothing.
    EXPECT_FALSE(ReadTextFile(scratch.path() / "missing").has_value());
    EXPECT_FALSE(ReadTextFile(scratch.path()).has_value());
    EXPECT_FALSE(ReadBinaryFile(scratch.path()).has_value());
}

TEST(FileReadTest, ReadsWithALimitRefuseLargerFilesAndWhatIsNoRegularFile) {
    const test::ScratchDirectory scratch("file-read-limit");
    const std::filesystem::path path = scratch.path() / "ten.bin";
    test::WriteFileBytes(path, "0123456789");
    // Nobody writes to this FIFO, so a reader that opened it in blocking mode would hang the test.
    ASSERT_EQ(::mkfifo((scratch.path() / "fifo").c_str(), 0600), 0);
    // The device never ends, so reading it to the end would not return. The link shows that the
    // check applies to its target.
    std::filesystem::create_symlink("/dev/zero", scratch.path() / "zero");
    struct Case {
        const char* what;
        std::filesystem::path path;
        std::uint64_t limit;
        FileReadFailure failure;
    };
    // The limit is inclusive: ten bytes pass with a limit of 10 and are too large for 9.
    const Case cases[] = {
        {"at the limit", path, 10, FileReadFailure::kNone},
        {"one byte over", path, 9, FileReadFailure::kTooLarge},
        {"a FIFO, never waited on", scratch.path() / "fifo", 100, FileReadFailure::kUnreadable},
        {"a link to a device", scratch.path() / "zero", 100, FileReadFailure::kUnreadable},
        {"missing", scratch.path() / "missing", 100, FileReadFailure::kUnreadable},
        {"a directory", scratch.path(), 100, FileReadFailure::kUnreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as a failure, so the successful case proves that the reader sets kNone itself.
        FileReadFailure text_failure = FileReadFailure::kUnreadable;
        const std::optional<std::string> text = ReadTextFile(c.path, c.limit, text_failure);
        EXPECT_EQ(text_failure, c.failure);
        EXPECT_EQ(text.has_value(), c.failure == FileReadFailure::kNone);
        FileReadFailure binary_failure = FileReadFailure::kUnreadable;
        const auto binary = ReadBinaryFile(c.path, c.limit, binary_failure);
        EXPECT_EQ(binary_failure, c.failure);
        EXPECT_EQ(binary.has_value(), c.failure == FileReadFailure::kNone);
        if (text) {
            EXPECT_EQ(*text, "0123456789");
        }
    }
}

}  // namespace
}  // namespace tdm::foundation
