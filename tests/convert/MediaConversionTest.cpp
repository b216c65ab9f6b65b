// The media step on installations held in memory: the copies it makes, the
// files it passes over and every failure it words.
#include "convert/MediaConversion.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "convert/MemorySink.h"
#include "convert/MemorySource.h"

namespace tdm::convert {
namespace {

using test::MemorySink;
using test::MemorySource;

// The explicit lengths keep the zero bytes. Built from the literal alone, a string stops at the
// first NUL, so kPack, which begins with one, would lose its whole signature.
const std::string kId3 = std::string("ID3\x03\x00", 5) + "tag and frames";
const std::string kFrame = std::string("\xFF\xFB\x90\x00", 4) + "silent frame";
const std::string kPack = std::string("\x00\x00\x01\xBA", 4) + "pack and stream";

// List order matters here, since the source lists entries in it: Theme01.MP3 is converted before
// beach_2.mp3. Two tracks and the movie should be copied; the text file, the name without a stem
// and the folder called extra.mp3 should be passed over without an error.
std::vector<MemorySource::File> Installation() {
    return {
        {"data/SOUNDTRACK/Theme01.MP3", kId3},
        {"data/SOUNDTRACK/readme.txt", "not music"},
        {"data/SOUNDTRACK/.mp3", "no stem"},
        {"data/SOUNDTRACK/extra.mp3/inner.txt", "a folder"},
        {"data/SOUNDTRACK/beach_2.mp3", kFrame},
        {"data/movies/morvaskmovie.MPG", kPack},
    };
}

TEST(MediaConversion, CopiesTracksAndMovieUnchanged) {
    const MemorySource source(Installation());
    MemorySink sink;
    // Starts at -1 so that a call which never sets the count can't pass.
    std::int32_t count = -1;
    std::string error;
    ASSERT_TRUE(ConvertMedia(source, sink, count, error)) << error;
    EXPECT_EQ(count, 3);
    // Comparing the whole map also catches an extra file. Track names come out in lower case,
    // while the movie gets a fixed name.
    const std::map<std::string, std::string> expected = {
        {"music/beach_2.mp3", kFrame}, {"music/theme01.mp3", kId3}, {"video/intro.mpg", kPack}};
    EXPECT_EQ(sink.files, expected);
}

TEST(MediaConversion, EmptySoundtrackGivesOnlyTheMovie) {
    // The folders are spelled in another letter case than in Installation(), so the lookup has to
    // ignore case. The nested note is what makes Data/Soundtrack exist, because a memory source
    // knows folders only through the files below them.
    const MemorySource source({{"Data/Soundtrack/Notes/x.txt", "x"}, {"Data/Movies/MorvaskMovie.mpg", kPack}});
    MemorySink sink;
    std::int32_t count = 0;
    std::string error;
    ASSERT_TRUE(ConvertMedia(source, sink, count, error)) << error;
    EXPECT_EQ(count, 1);
    EXPECT_EQ(sink.files.size(), 1u);
    EXPECT_EQ(sink.files.count("video/intro.mpg"), 1u);
}

TEST(MediaConversion, HeadChecks) {
    struct Case {
        std::string head;
        bool mp3;
        bool program_stream;
    };
    // A frame needs its first eleven bits set: FF E0 just passes, FF DF lacks the third bit of the
    // second byte, and FE FB already fails in the first. The last two rows miss the pack signature
    // by its final byte, once wrong and once absent.
    const std::vector<Case> cases = {
        {"ID3\x04", true, false},
        {std::string("\xFF\xE0\x00\x00", 4), true, false},
        {std::string("\xFF\xDF\x00\x00", 4), false, false},
        {std::string("\xFE\xFB\x00\x00", 4), false, false},
        {"RIFF", false, false},
        {std::string("\x00\x00\x01\xBA", 4), false, true},
        {std::string("\x00\x00\x01\xB3", 4), false, false},
        {std::string("\x00\x00\x01", 3), false, false},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> head(c.head.begin(), c.head.end());
        EXPECT_EQ(LooksLikeMp3(head), c.mp3) << c.head;
        EXPECT_EQ(LooksLikeMpegProgramStream(head), c.program_stream) << c.head;
    }
}

// Each failure with its message, what was written before it, and the count.
TEST(MediaConversion, FailuresAndWhatTheyLeave) {
    struct Case {
        // Put into the fresh installation before the removals. An existing path gets new bytes and
        // keeps its place in the listing; a new path goes to the end, after both good tracks.
        std::vector<MemorySource::File> changes;
        std::vector<std::string> removed;
        std::string error;
        // In path order, not write order, because it is compared with the keys of the sink's map.
        std::vector<std::string> written;
        int count;
    };
    // The expected leftovers follow from the order of work. A missing folder or movie is found
    // before anything is written. A bad Theme01.MP3 comes first in the listing, so beach_2.mp3 is
    // never reached and the count is 0. An added track with a bad name comes last, and the movie
    // comes after the tracks, so both leave two files behind.
    const std::vector<Case> cases = {
        {{}, {"data/movies/morvaskmovie.MPG"},
         "missing installation Data/Soundtrack or Data/Movies/MorvaskMovie.mpg", {}, 0},
        {{}, {"data/SOUNDTRACK/Theme01.MP3", "data/SOUNDTRACK/readme.txt", "data/SOUNDTRACK/.mp3",
              "data/SOUNDTRACK/extra.mp3/inner.txt", "data/SOUNDTRACK/beach_2.mp3"},
         "missing installation Data/Soundtrack or Data/Movies/MorvaskMovie.mpg", {}, 0},
        {{{"data/SOUNDTRACK/01 - Theme.mp3", kId3}}, {},
         "track 01 - Theme.mp3 has a name that is not a content key",
         {"music/beach_2.mp3", "music/theme01.mp3"}, 2},
        {{{"data/SOUNDTRACK/a.b.mp3", kId3}}, {}, "track a.b.mp3 has a name that is not a content key",
         {"music/beach_2.mp3", "music/theme01.mp3"}, 2},
        {{{"data/SOUNDTRACK/caf\xC3\xA9.mp3", kId3}}, {},
         "track caf\xC3\xA9.mp3 has a name that is not a content key", {"music/beach_2.mp3", "music/theme01.mp3"},
         2},
        {{{"data/SOUNDTRACK/Theme01.MP3", "RIFF....WAVE"}}, {},
         "mem:data/SOUNDTRACK/Theme01.MP3 is not an MP3", {}, 0},
        {{{"data/SOUNDTRACK/Theme01.MP3", "ID3"}}, {}, "mem:data/SOUNDTRACK/Theme01.MP3 is not an MP3", {}, 0},
        {{{"data/movies/morvaskmovie.MPG", std::string("\x00\x00\x01\xB3rest", 8)}}, {},
         "mem:data/movies/morvaskmovie.MPG is not an MPEG-1 program stream",
         {"music/beach_2.mp3", "music/theme01.mp3"}, 2},
        // Two stems that differ only in letter case: the second is refused.
        {{{"data/SOUNDTRACK/THEME01.mp3", kFrame}}, {},
         "tracks Theme01.MP3 and THEME01.mp3 both convert to music/theme01.mp3",
         {"music/beach_2.mp3", "music/theme01.mp3"}, 2},
    };
    for (const Case& c : cases) {
        MemorySource source(Installation());
        for (const MemorySource::File& file : c.changes) {
            source.Put(file.path, file.bytes);
        }
        for (const std::string& path : c.removed) {
            source.Erase(path);
        }
        MemorySink sink;
        std::int32_t count = -1;
        std::string error;
        EXPECT_FALSE(ConvertMedia(source, sink, count, error)) << c.error;
        EXPECT_EQ(error, c.error);
        std::vector<std::string> written;
        for (const auto& [path, bytes] : sink.files) {
            written.push_back(path);
        }
        EXPECT_EQ(written, c.written) << c.error;
        EXPECT_EQ(count, c.count) << c.error;
        // With a count of 0 the sink is empty and at() would throw. In the case of the two equal
        // stems this check shows that the refused track, which holds kFrame, did not overwrite the
        // first one.
        if (count > 0) {
            EXPECT_EQ(sink.files.at("music/theme01.mp3"), kId3) << c.error;
        }
    }
}

// The sink's own message must come through unchanged, and the count covers just the two tracks
// written before the movie failed.
TEST(MediaConversion, SinkFailureStands) {
    const MemorySource source(Installation());
    MemorySink sink;
    sink.failing_write = "video/intro.mpg";
    std::int32_t count = 0;
    std::string error;
    EXPECT_FALSE(ConvertMedia(source, sink, count, error));
    EXPECT_EQ(error, "mem:video/intro.mpg: cannot write");
    EXPECT_EQ(count, 2);
}

}  // namespace
}  // namespace tdm::convert
