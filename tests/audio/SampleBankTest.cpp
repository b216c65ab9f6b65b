// The sample bank on the fixture pack and overlay: keys, overlay precedence,
// extensions, shared images and their references, the idle drop, the cached
// bytes, and the fatal end of a bank it cannot read.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "audio/AudioTestSupport.h"
#include "audio/SampleBank.h"

namespace tdm::audio {
namespace {

// Runs SampleBank against the fixture game folder and against scratch or broken ones. A bank takes
// its list of keys when it is constructed, so a test that needs another folder points the backend
// there first with InitSampleBackend. File contents come in later, on Acquire, and the tests
// follow them through Query, CachedBytes and EntryCount, comparing sizes with FileSize or the
// bytes on disk. Time moves only through the seconds handed to Update, so the idle rule is tested
// without waiting.
std::uint32_t FileSize(const std::filesystem::path& path) {
    return static_cast<std::uint32_t>(std::filesystem::file_size(path));
}

class SampleBankTest : public ::testing::Test {
protected:
    test::AudioEnvironment environment_;
};

TEST_F(SampleBankTest, KeysAreFileNamesWithWavExtensionInAnyCaseTheOverlayWinning) {
    SampleBank bank;
    // Six of the pack (not the folder, not the text), the overlay's two, one of them replacing the pack's.
    EXPECT_EQ(bank.EntryCount(), 7);
    EXPECT_EQ(bank.CachedBytes(), 0u);
    struct Case {
        const char* key;
        bool held;
    };
    // Besides the real names in several spellings, the table holds near misses: a key without its
    // extension, one with a trailing space, the bare extension and the empty key. The match is on
    // the whole name, with only letter case ignored.
    const Case cases[] = {
        {"waves_loop.wav", true},    {"WAVES_LOOP.WAV", true}, {"Waves_Loop.wav", true}, {"arrested001.wav", true},
        {"extra.wav", true},         {"EXTRA.WAV", true},      {"broken.wav", true},     {"waves_loop", false},
        {"readme.txt", false},       {"folder.wav", false},    {"inner.wav", false},     {"", false},
        {"waves_loop.wav ", false},  {".wav", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bank.Contains(c.key), c.held) << c.key;
    }
    // Starts at -1 so that the 0 expected below must have been written by Query.
    std::int32_t references = -1;
    std::uint32_t size = 0;
    ASSERT_TRUE(bank.Query("WAVES_loop.WAV", references, size));
    EXPECT_EQ(references, 0);
    EXPECT_EQ(size, FileSize(test::FixtureGame() / "mod" / "sounds" / "Waves_Loop.WAV"));
    // The two files of this name differ in size, so the size alone tells which of them the bank
    // took.
    EXPECT_NE(size, FileSize(test::FixturePackSounds() / "waves_loop.wav"));
    EXPECT_FALSE(bank.Query("readme.txt", references, size));
}

TEST_F(SampleBankTest, ChannelsShareOneImageUntilItIdlesPastFiveSeconds) {
    SampleBank bank;
    const std::filesystem::path file = test::FixtureGame() / "mod" / "sounds" / "Waves_Loop.WAV";
    const std::vector<std::uint8_t> bytes = test::ReadBytes(file);
    std::uint32_t first_size = 0;
    std::uint32_t second_size = 0;
    const std::uint8_t* first = bank.Acquire("waves_loop.wav", first_size);
    // A different spelling of the key has to reach the same entry, or the file would be held twice
    // and the two pointers would differ.
    const std::uint8_t* second = bank.Acquire("WAVES_LOOP.wav", second_size);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first_size, bytes.size());
    EXPECT_EQ(second_size, first_size);
    EXPECT_EQ(std::memcmp(first, bytes.data(), bytes.size()), 0);
    // Two references, but the shared image counts once towards the cached bytes.
    EXPECT_EQ(bank.CachedBytes(), first_size);
    std::int32_t references = 0;
    std::uint32_t size = 0;
    ASSERT_TRUE(bank.Query("waves_loop.wav", references, size));
    EXPECT_EQ(references, 2);

    // A referenced image never ages.
    bank.Update(60.0f);
    EXPECT_EQ(bank.CachedBytes(), first_size);
    // One of the two references is left, so a further 60 s must not drop the image.
    bank.Release("waves_loop.wav");
    bank.Update(60.0f);
    EXPECT_EQ(bank.CachedBytes(), first_size);
    // The last release starts the idle time from zero. The 120 s passed so far were spent
    // referenced and do not count.
    bank.Release("waves_loop.wav");
    ASSERT_TRUE(bank.Query("waves_loop.wav", references, size));
    EXPECT_EQ(references, 0);

    // Idle exactly 5 s stays; past it the image goes.
    bank.Update(2.5f);
    // 2.5 + 2.5 is exact in binary floating point, so this lands on the 5 s limit itself without a
    // rounding error to either side.
    bank.Update(2.5f);
    EXPECT_EQ(bank.CachedBytes(), first_size);
    bank.Update(0.001f);
    EXPECT_EQ(bank.CachedBytes(), 0u);
    // Only the image is dropped. The key stays, which is what lets a later Acquire read the file
    // again.
    EXPECT_EQ(bank.EntryCount(), 7);

    // A dropped image is read again; a new release restarts the idle time.
    std::uint32_t again_size = 0;
    ASSERT_NE(bank.Acquire("waves_loop.wav", again_size), nullptr);
    std::uint32_t other_size = 0;
    ASSERT_NE(bank.Acquire("arrested001.wav", other_size), nullptr);
    EXPECT_EQ(bank.CachedBytes(), again_size + other_size);
    bank.Release("waves_loop.wav");
    bank.Update(4.0f);
    bank.Release("arrested001.wav");
    // Waves_loop has now idled 4.0 + 1.5 = 5.5 s and goes, while arrested001, released after the
    // first step, has idled 1.5 s and stays.
    bank.Update(1.5f);
    EXPECT_EQ(bank.CachedBytes(), other_size);
}

TEST_F(SampleBankTest, UnknownKeysAndUnreadableFilesGiveNothingAndTakeNoReference) {
    tdm::test::ScratchDirectory scratch("bank");
    std::filesystem::copy(test::FixtureGame(), scratch.path(), std::filesystem::copy_options::recursive);
    // Without the overlay its extra file is gone and the pack's own waves_loop.wav shows again, so
    // the count falls from 7 to 6.
    std::filesystem::remove_all(scratch.path() / "mod");
    InitSampleBackend(scratch.path());
    SampleBank bank;  // no overlay folder: normal
    EXPECT_EQ(bank.EntryCount(), 6);
    // A nonzero start shows that a failed Acquire sets the size to 0 and does not just leave it
    // alone.
    std::uint32_t size = 99;
    EXPECT_EQ(bank.Acquire("nothing.wav", size), nullptr);
    EXPECT_EQ(size, 0u);
    bank.Release("nothing.wav");

    const std::filesystem::path file = scratch.path() / "packs" / "base" / "sounds" / "arrested001.wav";
    const std::filesystem::path aside = scratch.path() / "aside.wav";
    // Moved after the bank was built: the key is known, but its file can no longer be opened.
    std::filesystem::rename(file, aside);
    EXPECT_EQ(bank.Acquire("arrested001.wav", size), nullptr);
    EXPECT_EQ(size, 0u);
    std::int32_t references = -1;
    // Query still succeeds because the key is held. The failed Acquire must not have counted a
    // reference, since no caller would ever release it.
    ASSERT_TRUE(bank.Query("arrested001.wav", references, size));
    EXPECT_EQ(references, 0);
    EXPECT_EQ(bank.CachedBytes(), 0u);
    // The next play tries again.
    std::filesystem::rename(aside, file);
    EXPECT_NE(bank.Acquire("arrested001.wav", size), nullptr);
    EXPECT_EQ(size, FileSize(file));
}

using SampleBankDeathTest = SampleBankTest;

TEST_F(SampleBankDeathTest, AZeroLengthFileEndsTheProgramNamingThePackSoundsFolder) {
    const std::filesystem::path game = std::filesystem::path(TDM_SAMPLE_FIXTURE_DIR) / "fatal";
    InitSampleBackend(game);
    const std::string sounds = (game / "packs" / "base" / "sounds").string();
    // The block runs in a child process, which must exit with code 5. The pattern is matched
    // against the child's standard error, so logging is sent there before the bank is built.
    EXPECT_EXIT(
        {
            tdm::test::LogToStandardError();
            SampleBank bank;
        },
        ::testing::ExitedWithCode(5),
        tdm::test::LiteralPattern("FatalError: samples: cannot read the converted .wav files in " + sounds));
}

TEST_F(SampleBankDeathTest, NoSamplesAtAllEndsTheProgram) {
    tdm::test::ScratchDirectory scratch("bank-empty");
    // The folder exists but is empty, so what ends the program is the lack of samples, not a
    // missing path.
    std::filesystem::create_directories(scratch.path() / "packs" / "base" / "sounds");
    InitSampleBackend(scratch.path());
    EXPECT_EXIT(
        {
            tdm::test::LogToStandardError();
            SampleBank bank;
        },
        ::testing::ExitedWithCode(5), tdm::test::LiteralPattern("samples: cannot read the converted .wav files in"));
}

}  // namespace
}  // namespace tdm::audio
