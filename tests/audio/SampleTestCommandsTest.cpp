// The sample layer's test commands and probes: a script through every
// command of the tables, its log lines against the golden file with the
// played-time fields masked (TDM_UPDATE_GOLDEN=1 rewrites it); commands with
// a wrong argument count or outside the tables are not taken; without a
// sound system the "Sound missing" lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "audio/AudioTestSupport.h"
#include "audio/SampleTestCommands.h"
#include "audio/SoundSystem.h"

namespace tdm::audio {
namespace {

// Drives the sample layer through its text commands, as a test script would. RunLine splits a line
// into a command and its arguments and hands them to RunSamplesTestCommand, whose result says
// whether the command was taken, not whether it succeeded. Success or failure shows in the log,
// which the tests capture and count or, for the long script, mask and compare with a golden file.
// Commands work on selections that outlast a single line, so the order of lines matters.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// Runs one script line; whether it was taken.
bool RunLine(const std::string& line) {
    std::vector<std::string> words = Words(line);
    // The line must hold at least one word, as front() on an empty list is undefined.
    const std::string command = words.front();
    words.erase(words.begin());
    return RunSamplesTestCommand(command, words);
}

// Played time depends on the device's pace: those values are masked.
std::string Masked(const std::string& line) {
    // The value after one of these names is replaced and the name kept: "seconds=0.05" becomes
    // "seconds=*", and "out=0.1/0.2" becomes "out=*" because the slash belongs to the value. The
    // word boundary keeps a longer word that merely ends in "out" from matching. The pattern is
    // static, so it is compiled once and not for each line.
    static const std::regex kTimed(R"(\b(seconds|energy|submitted|out-left|out-right|out)=[-0-9.e+/]+)");
    return std::regex_replace(line, kTimed, "$1=*");
}

class SampleTestCommandsTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The contract commands of the long script can leave the samples muted, so this is undone
        // for the tests that follow.
        sound_.UnmuteAll();
        if (SoundSystem::Get() == &sound_) {
            sound_.Shutdown();
        }
    }
    test::AudioEnvironment environment_;
    SoundSystem sound_;
};

TEST_F(SampleTestCommandsTest, WithoutASoundSystemEveryCommandOfThePrefixesReportsIt) {
    test::LogCapture log;
    EXPECT_TRUE(RunLine("samples-report"));
    EXPECT_TRUE(RunLine("sample-play waves_loop"));
    // Not a real command. It is still taken, because without a sound system the prefix alone
    // decides, before the name is looked up.
    EXPECT_TRUE(RunLine("samplesque"));
    EXPECT_TRUE(RunLine("sound-lifecycle-contract"));
    EXPECT_TRUE(RunLine("spatial-report"));
    EXPECT_TRUE(RunLine("spatial-anything"));
    // The "sound-" prefix is not claimed as a whole: of the two such names here, only the
    // lifecycle contract is taken.
    EXPECT_FALSE(RunLine("sound-other"));
    EXPECT_FALSE(RunLine("music-play"));
    // The four are samples-report, sample-play, samplesque and sound-lifecycle-contract; the two
    // spatial lines are counted separately below.
    EXPECT_EQ(log.Count("autotest: FAILED samples: Sound missing"), 4);
    EXPECT_EQ(log.Count("autotest: FAILED spatial: Sound missing"), 2);
    double value = -1.0;
    EXPECT_TRUE(RunSamplesCommand("spatial-occupied", value));
    // A known probe is taken without a sound system too and overwrites the -1 with 0.
    EXPECT_EQ(value, 0.0);
    EXPECT_FALSE(RunSamplesCommand("no-probe", value));
}

TEST_F(SampleTestCommandsTest, WrongArgumentCountsAndUnknownNamesAreNotTaken) {
    // With a sound system present, a refusal must come from the name or the argument count, not
    // from the "Sound missing" path.
    sound_.Construct(true);
    for (const char* line : {"samples-volume", "samples-volume 1 2", "samples-disabled", "sample-select",
                             "sample-play", "sample-volume", "sample-fade 1", "sample-out", "samples-tick",
                             "spatial-listener 1 2", "spatial-play a 1 2 3 4", "spatial-scaled a 1 2 3 4 5 6",
                             "spatial-owner", "spatial-select 1 2", "spatial-expect-mix mono 1",
                             "spatial-bank-refs", "spatial-shared-data 1", "spatial-mixed-report 1",
                             "spatial-unknown", "samples-unknown", "sample-other 1"}) {
        EXPECT_FALSE(RunLine(line)) << line;
    }
}

// Arguments read as their leading number: a "+" sign is a sign, and words
// that are no finite number ("inf", "nan", past the float range) read as 0.
TEST_F(SampleTestCommandsTest, ArgumentsReadSignedNumbersAndOnlyFiniteOnes) {
    sound_.Construct(true);
    struct Case {
        const char* line;
        float x, y, z;
    };
    // In the last case "++1" and "+-1" give 0 because one sign is accepted and a digit must
    // follow, while "4x" gives 4 because reading stops at the letter. In the third, 1e39 is above
    // the largest float, about 3.4e38, and so counts as not finite.
    for (const Case& c : {Case{"spatial-listener +1 +2.5 -3", 1.0f, 2.5f, -3.0f},
                          Case{"spatial-listener inf nan -inf", 0.0f, 0.0f, 0.0f},
                          Case{"spatial-listener +inf +nan 1e39", 0.0f, 0.0f, 0.0f},
                          Case{"spatial-listener ++1 +-1 4x", 0.0f, 0.0f, 4.0f}}) {
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(RunLine(c.line));
        EXPECT_EQ(sound_.Listener().x, c.x);
        EXPECT_EQ(sound_.Listener().y, c.y);
        EXPECT_EQ(sound_.Listener().z, c.z);
    }
    test::LogCapture log;
    ASSERT_TRUE(RunLine("sample-select +5"));
    ASSERT_TRUE(RunLine("samples-report"));
    ASSERT_TRUE(RunLine("spatial-select +7"));
    ASSERT_TRUE(RunLine("spatial-report"));
    EXPECT_EQ(log.Count("autotest: samples channel=5 "), 1);
    EXPECT_EQ(log.Count(" channel=7 "), 1);
    // The commands' selections and the listener as the other cases find them.
    ASSERT_TRUE(RunLine("sample-select 0"));
    // The selections are not part of this fixture, so a value left at 7 would carry over into the
    // golden script, which plays without selecting a channel first.
    ASSERT_TRUE(RunLine("spatial-select " + std::to_string(kPlainChannelCount)));
    ASSERT_TRUE(RunLine("spatial-listener 0 0 0"));
}

TEST_F(SampleTestCommandsTest, TheScriptsLinesEqualTheGoldenFile) {
    sound_.Construct(true);
    // The spatial lines can be followed by hand. With the listener at (1000, 2000), a sound at
    // (1100, 2000) is offset along x only and the expected mix is 0 and 1. The next, at (1000,
    // 2500), is offset along y only and is expected at 0.5 and 0.5. Inserting or moving a line
    // changes the state that later lines report, and with it the golden text.
    const char* const script[] = {
        "samples-volume 1",
        "sample-play waves_loop 2",
        "samples-report",
        "sample-volume 0.5",
        "sample-fade 1 2",
        "samples-tick 1",
        "samples-report",
        "sample-start",
        "sample-out 0",
        "samples-tick 0.01",
        "samples-report",
        "sample-play tdm_missing",
        "sample-select 3",
        "samples-report",
        "samples-disabled 1",
        "sample-play waves_loop",
        "samples-disabled 0",
        "samples-volume  0.5abc",
        "sample-play waves_loop 2 1.5",
        "samples-report",
        "spatial-report",
        "spatial-listener 1000 2000 0",
        "spatial-play arrested001 1100 2000 0 2 5",
        "spatial-report",
        "spatial-owner 5",
        "spatial-expect-mix stereo 0 1",
        "spatial-scaled arrested001 1000 2500 0 2 6",
        "spatial-report",
        "spatial-expect-mix stereo 0.5 0.5",
        "spatial-expect-mix mono 0.5 0.5",
        "spatial-bank-refs arrested001.wav",
        "spatial-bank-refs nothing.wav",
        "spatial-shared-data 16 17",
        "spatial-shared-data 16 3",
        "spatial-select 16",
        "spatial-start",
        "spatial-mixed-report 0 16",
        "samples-mss-report",
        "samples-stop",
        "samples-report",
        "samples-contract",
        "sound-lifecycle-contract",
        "spatial-contract",
    };
    test::LogCapture log;
    for (const char* line : script) {
        // True means only that the command was recognised. A command that fails logs its line, and
        // the golden comparison catches any change there.
        EXPECT_TRUE(RunLine(line)) << line;
    }
    double value = -1.0;
    // Only the probe names are checked. Several of the values depend on how far the device has
    // played, so none is compared.
    for (const char* probe : {"spatial-occupied", "spatial-active", "spatial-seconds", "spatial-out-left",
                              "spatial-out-right", "samples-occupied", "sample-active", "sample-seconds",
                              "sample-energy"}) {
        EXPECT_TRUE(RunSamplesCommand(probe, value)) << probe;
    }
    std::string text;
    for (const std::string& line : log.lines()) {
        // The layer's other lines (the driver's name once per process) are not the commands'.
        if (line.rfind("autotest: ", 0) == 0) {
            text += Masked(line) + "\n";
        }
    }
    const std::filesystem::path golden = std::filesystem::path(TDM_GOLDEN_DIR) / "audio" / "sample_commands.txt";
    if (std::getenv("TDM_UPDATE_GOLDEN") != nullptr) {
        // The file is read back below, so a run that rewrites it compares the text with itself.
        // The new contents have to be judged from the file's changes.
        tdm::test::WriteFileBytes(golden, text);
    }
    EXPECT_EQ(text, tdm::test::ReadFileBytes(golden));
}

}  // namespace
}  // namespace tdm::audio
