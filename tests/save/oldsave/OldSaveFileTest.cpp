/*
 * Runs ReadFileBytes on real paths in a scratch directory: two regular files, a directory, a FIFO
 * and a path that does not exist. A table of cases drives the size limit and the refusals, and one
 * last read checks the bytes themselves.
 */
#include "save/oldsave/OldSaveFile.h"

#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace tdm::convert {
namespace {

TEST(OldSaveFileTest, ReadsWholeFilesUpToTheLimitAndRefusesTheRestWithAnEmptyVector) {
    test::ScratchDirectory scratch("oldsave-file");
    const std::string dir = scratch.path().string();
    // The explicit length keeps the three trailing zero bytes, at which a plain C string would
    // end; the limits 7 and 6 below rest on it.
    test::WriteFileBytes(scratch.path() / "save1.dat", std::string("\x02\x01\x04\x07\x00\x00\x00", 7));
    test::WriteFileBytes(scratch.path() / "empty.dat", "");
    ASSERT_EQ(::mkfifo((scratch.path() / "pipe.dat").c_str(), 0600), 0);

    const struct {
        const char* name;
        std::string path;
        std::uint64_t limit;
        bool ok;
        std::size_t size;
        std::string error;
    } cases[] = {
        {"at the limit", dir + "/save1.dat", 7, true, 7, ""},
        {"one byte over", dir + "/save1.dat", 6, false, 0, dir + "/save1.dat: larger than 6 bytes"},
        {"an empty file", dir + "/empty.dat", 0, true, 0, ""},
        {"a directory", dir, kOldSaveByteLimit, false, 0, dir + ": not a regular file"},
        // Refused at once: opening a FIFO without O_NONBLOCK would wait for a writer.
        {"a FIFO", dir + "/pipe.dat", kOldSaveByteLimit, false, 0, dir + "/pipe.dat: not a regular file"},
        {"a missing file", dir + "/save9.dat", kOldSaveByteLimit, false, 0, "cannot read " + dir + "/save9.dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both outputs start out dirty, so a refused read passes only by emptying the vector and
        // replacing the old message.
        std::vector<std::uint8_t> bytes = {1, 2, 3};
        std::string error = "left over";
        EXPECT_EQ(ReadFileBytes(c.path, c.limit, bytes, error), c.ok);
        EXPECT_EQ(bytes.size(), c.size);
        // After a success the error text is not checked, so this test sets no rule for it.
        if (!c.ok) {
            EXPECT_EQ(error, c.error);
        }
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(ReadFileBytes(dir + "/save1.dat", kOldSaveByteLimit, bytes, error));
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{2, 1, 4, 7, 0, 0, 0}));
}

}  // namespace
}  // namespace tdm::convert
