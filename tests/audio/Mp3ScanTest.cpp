// The MP3 scan and the ID3v1 reader on the frame streams of
// tests/fixtures/mp3_frames.py, against a python3 transcription of the frame
// walk fed in chunks of several sizes, and on ffmpeg's tracks against
// ffprobe's packet count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "audio/AudioCounters.h"
#include "audio/AudioTestSupport.h"
#include "audio/Mp3Scan.h"
#include "support/TestSupport.h"

namespace tdm::audio {
namespace {

// Runs the MP3 scan and the ID3v1 reader over fixture files and checks the results three ways:
// against an outside Python script, against numbers written out by hand, and against ffprobe. A
// scan is filled either by hand, with Feed for each piece and one Finish at the end, or by ScanMp3
// from a directory and a name. The answers of the script are parsed back into the same scan type,
// so one field-by-field comparison serves both sides. The remaining tests cover a missing file,
// the comparison itself, very long streams and stored tags.
const std::filesystem::path kFrames = TDM_MP3_FRAME_DIR;

// The scan of a whole file fed in chunks of `chunk` bytes, then finished.
Mp3Scan ScanInChunks(const std::filesystem::path& path, std::size_t chunk) {
    // The whole file is held in memory so that the split points depend on the chunk size alone.
    // With chunks of 4096, a file of 10000 bytes is fed as 4096, 4096 and 1808.
    const std::vector<std::uint8_t> bytes = test::ReadBytes(path);
    Mp3Scan scan;
    // This helper drives Feed and Finish itself instead of going through ScanMp3, so it sets the
    // flag by hand before the first byte.
    scan.valid = 1;
    for (std::size_t start = 0; start < bytes.size(); start += chunk) {
        scan.Feed(bytes.data() + start, std::min(chunk, bytes.size() - start));
    }
    // Finish must follow the last Feed: the totals are compared as they stand after it, for
    // example with the bitrate sum turned into an average.
    scan.Finish();
    return scan;
}

// One answer line of mp3_scan.py as a scan result.
Mp3Scan ParseScanLine(const std::string& line) {
    // The fields are separated by white space and read by position, so their order here must match
    // the order in which the script prints them.
    std::istringstream in(line);
    Mp3Scan scan;
    // Read as an int because extraction into an 8-bit type would take the character '1' and store
    // 49.
    int valid = 0;
    std::string carry;
    in >> scan.bitrate >> scan.sampleRate >> scan.notMono >> scan.lengthMs >> scan.frames >> scan.version >>
        scan.bitrateSum >> scan.layer >> scan.skip >> scan.carryLen >> scan.frameBytes >> scan.junkBytes >> valid >>
        carry;
    scan.valid = static_cast<std::uint8_t>(valid);
    // The carry is a run of hex digits, two to a byte, and "-" stands for none. "fffb" gives
    // carry[0] = 0xFF and carry[1] = 0xFB; an odd last digit is dropped, and digits beyond the
    // size of the array are ignored.
    for (std::size_t i = 0; carry != "-" && i + 1 < carry.size() && i / 2 < scan.carry.size(); i += 2) {
        scan.carry[i / 2] = static_cast<std::uint8_t>(std::stoi(carry.substr(i, 2), nullptr, 16));
    }
    return scan;
}

std::vector<std::string> FrameFixtures() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kFrames)) {
        if (entry.path().extension() == ".mp3") {
            names.push_back(entry.path().filename().string());
        }
    }
    // A directory iterator promises no order, so sorting keeps the cases and their labels the same
    // from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Mp3ScanTest, EveryFrameStreamInEveryChunkSizeAgreesWithTheTranscription) {
    const std::vector<std::string> names = FrameFixtures();
    // Without this floor an empty or wrong directory would leave no cases, and the comparison loop
    // would pass having checked nothing.
    ASSERT_GE(names.size(), 15u);
    // The sizes move the split points through the frames. Chunks of 1 spread each four-byte frame
    // header over four Feed calls, which only works if the scan keeps the partial header between
    // calls.
    const std::size_t chunks[] = {4096, 4095, 7, 1};
    std::string cases;
    std::vector<Mp3Scan> ours;
    std::vector<std::string> labels;
    for (const std::string& name : names) {
        for (const std::size_t chunk : chunks) {
            // One case is a path, a space and a chunk size. The three containers grow together, so
            // answer line i belongs to ours[i] and labels[i].
            cases += (kFrames / name).string() + " " + std::to_string(chunk) + "\n";
            ours.push_back(ScanInChunks(kFrames / name, chunk));
            labels.push_back(name + " in chunks of " + std::to_string(chunk));
        }
    }
    tdm::test::ScratchDirectory scratch("mp3-scan");
    tdm::test::WriteFileBytes(scratch.path() / "cases.txt", cases);
    ASSERT_EQ(tdm::test::RunProgram({TDM_PYTHON, TDM_MP3_SCAN_SCRIPT, (scratch.path() / "cases.txt").string(),
                                     (scratch.path() / "answers.txt").string()}),
              0);
    std::ifstream answers(scratch.path() / "answers.txt");
    std::string line;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        // A missing answer line stops the test here; otherwise the previous text would be parsed
        // again and blamed on the wrong case.
        ASSERT_TRUE(std::getline(answers, line)) << labels[i];
        char difference[128] = "";
        EXPECT_TRUE(CompareMp3Scan(ours[i], ParseScanLine(line), difference, sizeof difference))
            << labels[i] << ": " << difference;
    }
}

TEST(Mp3ScanTest, TheStreamsGiveTheirKnownNumbers) {
    struct Case {
        const char* name;
        std::int32_t frames, lengthMs, bitrate, bitrateSum, frameBytes, layer, sampleRate, version;
        bool valid, usable;
    };
    // Lengths divide by whole kilohertz: 1000 frames * 1152 samples / 44 = 26181 ms, and MPEG-2
    // has 576 samples over 22, which gives the same. A layer of 1 is the header's code for Layer
    // III. alternating.mp3 has no single bitrate, so that is 0 beside an average of 160. The
    // invalid junk.mp3 keeps length 0 and the plain sum 10 * 128 = 1280.
    const Case cases[] = {
        {"cbr128.mp3", 1000, 26181, 128, 128, 417000, 1, 44100, 1, true, true},
        {"cbr128pad.mp3", 1000, 26181, 128, 128, 418000, 1, 44100, 1, true, true},
        {"mpeg2.mp3", 1000, 26181, 64, 64, 208000, 1, 22050, 2, true, true},
        {"alternating.mp3", 400, 10472, 0, 160, 208600, 1, 44100, 1, true, true},
        {"layer2.mp3", 300, 7200, 192, 192, 172800, 2, 48000, 1, true, false},
        {"junk.mp3", 10, 0, 128, 1280, 4170, 1, 44100, 1, false, false},
        {"split3.mp3", 100, 2618, 128, 128, 41700, 1, 44100, 1, true, true},
    };
    for (const Case& c : cases) {
        Mp3Scan scan;
        ScanMp3(scan, kFrames.string(), c.name);
        EXPECT_EQ(scan.frames, c.frames) << c.name;
        EXPECT_EQ(scan.lengthMs, c.lengthMs) << c.name;
        EXPECT_EQ(scan.bitrate, c.bitrate) << c.name;
        EXPECT_EQ(scan.bitrateSum, c.bitrateSum) << c.name;
        EXPECT_EQ(scan.frameBytes, c.frameBytes) << c.name;
        EXPECT_EQ(scan.layer, c.layer) << c.name;
        EXPECT_EQ(scan.sampleRate, c.sampleRate) << c.name;
        EXPECT_EQ(scan.version, c.version) << c.name;
        EXPECT_EQ(scan.valid != 0, c.valid) << c.name;
        EXPECT_EQ(scan.IsUsable(), c.usable) << c.name;
    }
    // Leading data is junk; the header split over the boundary is still found.
    Mp3Scan scan;
    ScanMp3(scan, kFrames.string(), "id3v2.mp3");
    EXPECT_EQ(scan.junkBytes, 1034);
    EXPECT_EQ(scan.frames, 200);
    for (const char* name : {"split1.mp3", "split2.mp3", "split3.mp3"}) {
        // The same scan object is used again, so a count of 100 also shows that ScanMp3 drops the
        // 200 frames of the stream before it.
        ScanMp3(scan, kFrames.string(), name);
        EXPECT_EQ(scan.frames, 100) << name;
    }
    // Bitrate indexes 0 and 15 are no frames.
    for (const char* name : {"bitrate0.mp3", "bitrate15.mp3"}) {
        ScanMp3(scan, kFrames.string(), name);
        EXPECT_EQ(scan.frames, 20) << name;
        EXPECT_EQ(scan.junkBytes, 400) << name;
    }
}

TEST(Mp3ScanTest, AMissingFileStaysClearedAndScansAreCounted) {
    foundation::Counter* counter = foundation::FindCounter(kCounterMp3Scan);
    ASSERT_NE(counter, nullptr);
    const std::uint64_t before = counter->calls.load();
    Mp3Scan scan;
    // A leftover value, so the comparison with a fresh scan below proves that ScanMp3 clears its
    // target even when there is no file to read.
    scan.frames = 7;
    ScanMp3(scan, kFrames.string(), "absent.mp3");
    EXPECT_TRUE(CompareMp3Scan(scan, Mp3Scan{}, nullptr, 0));
    EXPECT_EQ(scan.layer, -1);
    EXPECT_FALSE(scan.IsUsable());
    // The attempt is counted although the file could not be read.
    EXPECT_EQ(counter->calls.load(), before + 1);
}

TEST(Mp3ScanTest, CompareNamesTheFirstDifferentField) {
    Mp3Scan a;
    Mp3Scan b;
    char text[64] = "";
    EXPECT_TRUE(CompareMp3Scan(a, b, text, sizeof text));
    // junkBytes is set first but frames is the one reported: the order of the comparison decides,
    // not the order of the changes.
    b.junkBytes = 12;
    b.frames = 3;
    EXPECT_FALSE(CompareMp3Scan(a, b, text, sizeof text));
    EXPECT_STREQ(text, "frames: 0 vs 3");
    b = a;
    a.carryLen = b.carryLen = 2;
    a.carry = {1, 2, 9, 9};
    b.carry = {1, 3, 7, 7};
    // With no text buffer the verdict alone is returned; the call after it gives the same verdict
    // with the text.
    EXPECT_FALSE(CompareMp3Scan(a, b, nullptr, 0));
    EXPECT_FALSE(CompareMp3Scan(a, b, text, sizeof text));
    EXPECT_STREQ(text, "carry: 2 vs 3");
    b.carry[1] = 2;  // bytes past carryLen do not count
    EXPECT_TRUE(CompareMp3Scan(a, b, text, sizeof text));
}

TEST(Mp3ScanTest, LongStreamsHoldTheirSumsToTheInt32Range) {
    // 2^21 frames of 1152 samples overflow a 32-bit product of the length.
    std::vector<std::uint8_t> frame(417, 0);
    // Header of an MPEG-1 Layer III frame at 128 kbit/s and 44100 Hz without padding: 144 * 128000
    // / 44100 gives the 417 bytes used above.
    frame[0] = 0xFF;
    frame[1] = 0xFB;
    frame[2] = 0x90;
    std::vector<std::uint8_t> chunk;
    for (int i = 0; i < 64; ++i) {
        chunk.insert(chunk.end(), frame.begin(), frame.end());
    }
    Mp3Scan scan;
    // 32768 rounds of 64 whole frames make 2^21 frames, and each chunk ends on a frame boundary.
    for (int i = 0; i < (1 << 21) / 64; ++i) {
        scan.Feed(chunk.data(), chunk.size());
    }
    scan.Finish();
    EXPECT_EQ(scan.frames, 1 << 21);
    // The product is 2415919104, above the int32 limit of 2147483647, while the quotient 54907252
    // fits again. The LL suffix keeps the expected value itself from overflowing.
    EXPECT_EQ(scan.lengthMs, 1152LL * (1 << 21) / 44);
    EXPECT_EQ(scan.bitrateSum, 128);
    EXPECT_EQ(scan.frameBytes, 417 * (1 << 21));
}

TEST(Mp3ScanTest, Id3v1TagsAreTakenAsStored) {
    // The tag reader is given the directory with its trailing slash, unlike the ScanMp3 calls
    // above.
    const std::string dir = kFrames.string() + "/";
    Id3v1Tag tag;
    ASSERT_TRUE(ReadId3v1Tag(dir, "tagged.mp3", tag));
    // A title that fills all 30 bytes of the stored field leaves no room for a terminator there,
    // so the tag's own buffer has to add one for this to be read as a C string.
    EXPECT_EQ(std::string(tag.title.data()), std::string(30, 'T'));
    EXPECT_EQ(std::string(tag.artist.data()), "");
    ASSERT_TRUE(ReadId3v1Tag(dir, "artist.mp3", tag));
    EXPECT_EQ(std::string(tag.title.data()), "Harbour Lights");
    EXPECT_EQ(std::string(tag.artist.data()), "Tide Band");
    EXPECT_FALSE(ReadId3v1Tag(dir, "cbr128.mp3", tag));
    EXPECT_FALSE(ReadId3v1Tag(dir, "short_file.mp3", tag));
    EXPECT_FALSE(ReadId3v1Tag(dir, "absent.mp3", tag));
}

// ffprobe's packet count, codec and sample rate of a track.
std::string Probe(const std::filesystem::path& track, const tdm::test::ScratchDirectory& scratch) {
    const std::filesystem::path out = scratch.path() / "probe.txt";
    const std::string command = std::string(TDM_FFPROBE) +
                                " -v error -count_packets -select_streams a:0 -show_entries "
                                "stream=nb_read_packets,sample_rate,codec_name -of csv=p=0 '" +
                                track.string() + "' > '" + out.string() + "'";
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be used
    // in a function that returns a string.
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::string text = tdm::test::ReadFileBytes(out);
    // The line end has to go, since the caller compares the whole text for equality.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

TEST(Mp3ScanTest, FfmpegTracksCountTheirPacketsAsFfprobeDoes) {
    tdm::test::ScratchDirectory scratch("mp3-probe");
    for (const char* name : {"mono22050.mp3", "stereo44100.mp3", "short.mp3"}) {
        Mp3Scan scan;
        ScanMp3(scan, TDM_MUSIC_FIXTURE_DIR, name);
        ASSERT_TRUE(scan.IsUsable()) << name;
        // ffprobe prints the fields in its own order, codec, rate, then packets, whatever order
        // the command asks for them in.
        const std::string expected =
            "mp3," + std::to_string(scan.sampleRate) + "," + std::to_string(scan.frames);
        EXPECT_EQ(Probe(std::filesystem::path(TDM_MUSIC_FIXTURE_DIR) / name, scratch), expected) << name;
    }
}

}  // namespace
}  // namespace tdm::audio
