#include "foundation/FileRead.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace tdm::foundation {
namespace {

TEST(FileReadTest, ReadsRawBytesAndRefusesWhatIsNoReadableFile) {
    const test::ScratchDirectory scratch("file-read");
    const std::filesystem::path path = scratch.path() / "raw.bin";
    const std::string bytes("a\r\nb\rc\0d\x9f\n", 11);
    test::WriteFileBytes(path, bytes);
    EXPECT_EQ(ReadTextFile(path), bytes);
    EXPECT_EQ(ReadBinaryFile(path), std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    test::WriteFileBytes(scratch.path() / "empty", "");
    ASSERT_TRUE(ReadBinaryFile(scratch.path() / "empty").has_value());
    EXPECT_TRUE(ReadBinaryFile(scratch.path() / "empty")->empty());
    // A missing file and a directory (which opens but cannot be read) give nothing.
    EXPECT_FALSE(ReadTextFile(scratch.path() / "missing").has_value());
    EXPECT_FALSE(ReadTextFile(scratch.path()).has_value());
    EXPECT_FALSE(ReadBinaryFile(scratch.path()).has_value());
}

}  // namespace
}  // namespace tdm::foundation
