// The first half of the sounds step on sample banks built here: the name
// keys, the RIFF/WAVE check, every refusal of the index, and the copies the
// step writes or leaves behind when it stops.
#include "convert/SoundSampleConversion.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "convert/MemorySink.h"
#include "convert/MemorySource.h"

namespace tdm::convert {
namespace {

using test::MemorySink;
using test::MemorySource;
using Bytes = std::vector<std::uint8_t>;

// Appends the low byte first, so 0x0A0B0C0D becomes 0D 0C 0B 0A. The index fields and the RIFF
// size field both depend on that order.
void PutU32(Bytes& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// One 40-byte index record; `name` may hold a NUL or fill all 32 bytes.
Bytes Record(std::uint32_t offset, std::uint32_t size, std::string_view name) {
    // The offset fills bytes 0 to 3, the size bytes 4 to 7 and the name bytes 8 to 39. The values
    // go in unchecked, so the refusal cases can build records that the parser has to turn down.
    Bytes out;
    PutU32(out, offset);
    PutU32(out, size);
    Bytes field(32, 0);
    std::memcpy(field.data(), name.data(), std::min<std::size_t>(name.size(), 32));
    out.insert(out.end(), field.begin(), field.end());
    return out;
}

Bytes Join(const std::vector<Bytes>& parts) {
    Bytes out;
    for (const Bytes& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// A whole RIFF/WAVE file of `size` bytes (at least 12), the rest `fill`.
Bytes Wave(std::uint32_t size, std::uint8_t fill) {
    Bytes out = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out the eight bytes of the tag and of the field itself: Wave(40, 1)
    // writes 32.
    PutU32(out, size - 8);
    out.insert(out.end(), {'W', 'A', 'V', 'E'});
    out.resize(size, fill);
    return out;
}

TEST(SampleNames, KeysAreLoweredNamesWithoutTheirWavEnding) {
    struct Case {
        std::string field;  // the name, NUL-padded to 32 bytes unless it fills them
        bool key;
        std::string expected;
    };
    // What is left without the ending must be a key. ".wav" leaves nothing and "a.b.wav" leaves a
    // dot, so both are refused, while "wav" has no dot and stays whole. The 31-byte name is the
    // longest that still has its NUL.
    const std::vector<Case> cases = {
        {"Splash.WAV", true, "splash"},
        {"ding", true, "ding"},
        {"DING.wav", true, "ding"},
        {"x.Wav", true, "x"},
        {"wav", true, "wav"},
        {"surf_2", true, "surf_2"},
        {".wav", false, ""},
        {"a.b.wav", false, ""},
        {"Big Wave", false, ""},
        {"", false, ""},
        {"caf\xE9", false, ""},
        {std::string("ab\0cd!", 6), true, "ab"},  // only the bytes before the first NUL count
        {std::string(32, 'a'), false, ""},        // no NUL in the field
        {std::string(31, 'a'), true, std::string(31, 'a')},
    };
    for (const Case& c : cases) {
        Bytes field(32, 0);
        std::memcpy(field.data(), c.field.data(), c.field.size());
        // The old value must be gone even after a refusal, where the expected key is empty.
        std::string key = "stale";
        EXPECT_EQ(SampleNameToKey(field, key), c.key) << c.field;
        EXPECT_EQ(key, c.expected) << c.field;
    }
}

TEST(SampleNames, RiffWaveOfItsSize) {
    // The size field still says 12, which promises 20 bytes in all, while the buffer now holds 21.
    Bytes trailing = Wave(20, 1);
    trailing.push_back(0);
    Bytes not_wave = Wave(20, 1);
    not_wave[8] = 'w';
    Bytes rifx = Wave(20, 1);
    rifx[3] = 'X';
    // One byte short of the head: tag, size and form type take up 12 bytes.
    Bytes eleven = Wave(12, 0);
    eleven.pop_back();
    const std::vector<std::pair<Bytes, bool>> cases = {
        {Wave(12, 0), true}, {Wave(300, 7), true}, {trailing, false}, {not_wave, false},
        {rifx, false},       {eleven, false},      {Bytes{}, false},
    };
    for (std::size_t n = 0; n < cases.size(); ++n) {
        EXPECT_EQ(IsRiffWaveOfSize(cases[n].first), cases[n].second) << "case " << n;
    }
}

TEST(SampleIndex, AcceptsRecordsInOrderSharedRangesAndTheLastByte) {
    // The last range ends at 100 + 50 = 150, exactly the data size passed below, so an end equal
    // to the size is accepted. Two records may share a range as long as their keys differ.
    const Bytes index = Join({Record(0, 100, "Splash.WAV"), Record(100, 50, "ding"), Record(100, 50, "dong")});
    // Parsing has to replace what the vector held: three records are expected afterwards, not
    // four.
    std::vector<SampleRecord> records = {{"stale", 1, 1}};
    std::string error;
    ASSERT_TRUE(ParseSampleIndex(index, 150, records, error)) << error;
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].key, "splash");
    EXPECT_EQ(records[1].key, "ding");
    EXPECT_EQ(records[2].key, "dong");
    EXPECT_EQ(records[2].offset, 100u);
    EXPECT_EQ(records[2].size, 50u);
}

TEST(SampleIndex, Refusals) {
    struct Case {
        Bytes index;
        std::uint64_t data_size;
        std::string error;
    };
    // Records are counted from 0, so "record 1" is the second. 50 + 51 = 101 is one past the 100
    // data bytes. For "huge" the sum is 0x1FFFFFFFE; in 32 bits it would wrap to 0xFFFFFFFE and
    // pass. Repeats are found by key, since "ding" and "DING.wav" differ as written.
    const std::vector<Case> cases = {
        {{}, 100, "sample index is empty or not whole records"},
        {Join({Record(0, 10, "a"), Bytes{0}}), 100, "sample index is empty or not whole records"},
        {Join({Record(0, 10, "a"), Record(0, 10, "Big Wave")}), 100,
         "sample name is not a content key at record 1"},
        // The name is checked before the size.
        {Record(0, 0, "Big Wave"), 100, "sample name is not a content key at record 0"},
        {Record(0, 0, "quiet"), 100, "sample quiet is empty"},
        {Record(50, 51, "Long"), 100, "sample long runs past the samples file"},
        // Offset and size are added in 64 bits.
        {Record(0xFFFFFFFFu, 0xFFFFFFFFu, "huge"), 0xFFFFFFFFull, "sample huge runs past the samples file"},
        {Join({Record(0, 10, "ding"), Record(10, 10, "DING.wav")}), 100, "sample name ding repeats"},
    };
    for (const Case& c : cases) {
        std::vector<SampleRecord> records;
        std::string error;
        EXPECT_FALSE(ParseSampleIndex(c.index, c.data_size, records, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

// A bank of three samples and bytes between them that no record covers;
// the last two records share one range.
std::vector<MemorySource::File> Bank() {
    const Bytes splash = Wave(40, 1);
    const Bytes ding = Wave(24, 2);
    Bytes data = splash;
    // Splash takes bytes 0 to 39, the gap bytes 40 to 44 and ding bytes 45 to 68. The records and
    // tests below use these offsets as plain numbers, so a changed size must be carried over to
    // them.
    data.insert(data.end(), 5, 0xEE);
    data.insert(data.end(), ding.begin(), ding.end());
    // The order matters, as a test below takes the data file by its position, [1]. The letter case
    // of the paths differs from that in the step's messages, so copying succeeds only if the files
    // are found regardless of case.
    return {
        {"data/sounds/LDSND.HDR",
         Join({Record(0, 40, "Splash.WAV"), Record(45, 24, "ding"), Record(45, 24, "Bell")})},
        {"data/sounds/ldsnd.SPF", data},
    };
}

std::string Text(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

TEST(SoundSamples, CopiesEverySampleUnderItsKey) {
    const MemorySource source(Bank());
    MemorySink sink;
    std::int32_t count = -1;
    std::string error;
    ASSERT_TRUE(ConvertSoundSamples(source, sink, count, error)) << error;
    EXPECT_EQ(count, 3);
    const std::map<std::string, std::string> expected = {
        {"sounds/bell.wav", Text(Wave(24, 2))}, {"sounds/ding.wav", Text(Wave(24, 2))},
        {"sounds/splash.wav", Text(Wave(40, 1))}};
    EXPECT_EQ(sink.files, expected);
    // The map above is sorted by name, so the order of writing needs its own check: it follows the
    // index records, not the keys.
    EXPECT_EQ(sink.order, (std::vector<std::string>{"sounds/splash.wav", "sounds/ding.wav", "sounds/bell.wav"}));
}

TEST(SoundSamples, FailuresAndWhatTheyLeave) {
    Bytes third_not_wave = Bank()[1].bytes;
    // Byte 53 is the W of WAVE in ding. Splash before it is untouched, so one file is written
    // before the failure.
    third_not_wave[45 + 8] = 'X';  // ding and Bell share these bytes
    struct Case {
        std::string name;
        std::vector<MemorySource::File> changes;
        std::vector<std::string> removed;
        std::string error;
        int count;
    };
    // An index error leaves a count of 0 even where record 0 alone would convert, because the
    // whole index is parsed before the first sample is written. A bad sample is found later and
    // leaves those before it. In the last case ding covers 45 bytes from offset 0, but the RIFF
    // head there accounts for 32 + 8 = 40.
    const std::vector<Case> cases = {
        {"no index", {}, {"data/sounds/LDSND.HDR"}, "missing installation Data/Sounds/ldsnd.hdr or ldsnd.spf", 0},
        {"no data", {}, {"data/sounds/ldsnd.SPF"}, "missing installation Data/Sounds/ldsnd.hdr or ldsnd.spf", 0},
        {"index too large", {{"data/sounds/LDSND.HDR", Bytes(1024 * 1024 + 40, 0)}}, {},
         "mem:data/sounds/LDSND.HDR: larger than 1048576 bytes", 0},
        {"index of 41 bytes", {{"data/sounds/LDSND.HDR", Join({Record(0, 40, "a"), Bytes{0}})}}, {},
         "ldsnd.hdr: sample index is empty or not whole records", 0},
        {"a name with a blank", {{"data/sounds/LDSND.HDR", Join({Record(0, 40, "a"), Record(0, 40, "Big Wave")})}},
         {}, "ldsnd.hdr: sample name is not a content key at record 1", 0},
        {"no RIFF/WAVE", {{"data/sounds/ldsnd.SPF", third_not_wave}}, {},
         "sample ding is not a RIFF/WAVE file of its size", 1},
        {"bytes after the RIFF chunk",
         {{"data/sounds/LDSND.HDR", Join({Record(0, 40, "Splash.WAV"), Record(0, 45, "ding")})}}, {},
         "sample ding is not a RIFF/WAVE file of its size", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySource source(Bank());
        for (const MemorySource::File& file : c.changes) {
            source.Put(file.path, file.bytes);
        }
        for (const std::string& path : c.removed) {
            source.Erase(path);
        }
        MemorySink sink;
        std::int32_t count = -1;
        std::string error;
        EXPECT_FALSE(ConvertSoundSamples(source, sink, count, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(count, c.count);
        // Files already written stay in the sink, and the count must equal their number, without
        // the sample that failed.
        EXPECT_EQ(static_cast<int>(sink.files.size()), c.count);
    }
}

TEST(SoundSamples, ThirdFailingLeavesTwoAndSinkMessagesStand) {
    MemorySource source(Bank());
    // Record "odd" covers bytes 40 to 68. It starts in the gap, so its first byte is 0xEE instead
    // of the R of RIFF.
    source.At("data/sounds/LDSND.HDR") =
        Join({Record(0, 40, "Splash.WAV"), Record(45, 24, "ding"), Record(40, 29, "odd")});
    MemorySink sink;
    std::int32_t count = 0;
    std::string error;
    EXPECT_FALSE(ConvertSoundSamples(source, sink, count, error));
    EXPECT_EQ(error, "sample odd is not a RIFF/WAVE file of its size");
    EXPECT_EQ(count, 2);
    EXPECT_EQ(sink.files.size(), 2u);

    MemorySink failing;
    // Splash is written, then ding's write fails, which gives a count of 1. The variable still
    // holds 2 from the call above, so the step has to start its count anew.
    failing.failing_write = "sounds/ding.wav";
    EXPECT_FALSE(ConvertSoundSamples(MemorySource(Bank()), failing, count, error));
    EXPECT_EQ(error, "mem:sounds/ding.wav: cannot write");
    EXPECT_EQ(count, 1);
}

// A bank whose data file claims a size it does not hold: zeros behind a
// real head, and reads of chosen offsets that fail.
class ClaimedBank final : public ByteSource {
public:
    ClaimedBank(Bytes index, std::uint64_t data_size) : index_(std::move(index)), data_size_(data_size) {}

    std::optional<std::vector<Entry>> List(std::string_view path) const override {
        if (path.empty()) {
            return std::vector<Entry>{{"Data", true}};
        }
        if (path == "Data") {
            return std::vector<Entry>{{"Sounds", true}};
        }
        if (path == "Data/Sounds") {
            return std::vector<Entry>{{"ldsnd.hdr", false}, {"ldsnd.spf", false}};
        }
        return std::nullopt;
    }
    std::optional<std::uint64_t> Stat(std::string_view path) const override {
        if (path == "Data/Sounds/ldsnd.hdr") {
            return index_.size();
        }
        return path == "Data/Sounds/ldsnd.spf" ? std::optional(data_size_) : std::nullopt;
    }
    bool Read(std::string_view path, std::uint64_t offset, std::span<std::uint8_t> bytes) const override {
        if (path == "Data/Sounds/ldsnd.hdr") {
            if (offset + bytes.size() > index_.size()) {
                return false;
            }
            std::copy_n(index_.begin() + static_cast<std::ptrdiff_t>(offset), bytes.size(), bytes.begin());
            return true;
        }
        // A read fails if it starts at the unreadable offset; one that merely crosses it goes
        // through.
        if (path != "Data/Sounds/ldsnd.spf" || offset == unreadable || offset + bytes.size() > data_size_) {
            return false;
        }
        // Counted after the refusals, so a failed read adds nothing. The member is mutable because
        // Read is const.
        bytes_read += bytes.size();
        std::fill(bytes.begin(), bytes.end(), std::uint8_t{0});
        return true;
    }

    std::uint64_t unreadable = ~0ull;
    mutable std::uint64_t bytes_read = 0;

private:
    Bytes index_;
    std::uint64_t data_size_;
};

TEST(SoundSamples, SizeLimitAndUnreadableSamples) {
    constexpr std::uint32_t kLimit = 64u * 1024 * 1024;
    struct Case {
        std::uint32_t size;
        std::uint64_t unreadable;
        std::string error;
        std::uint64_t read;
    };
    const std::vector<Case> cases = {
        // Exactly 64 MiB passes the size check and is read (its zeros are
        // no RIFF/WAVE file); one byte more is refused before any read.
        {kLimit, ~0ull, "sample big is not a RIFF/WAVE file of its size", kLimit},
        {kLimit + 1, ~0ull, "sample big is too large", 0},
        {100, 0, "cannot read sample big", 0},
    };
    for (const Case& c : cases) {
        // The data size is kLimit + 1 in each case, so even the larger sample lies inside the file
        // and passes the range check of the index. Its refusal can come only from the size limit.
        ClaimedBank source(Record(0, c.size, "big"), kLimit + 1);
        source.unreadable = c.unreadable;
        MemorySink sink;
        std::int32_t count = -1;
        std::string error;
        EXPECT_FALSE(ConvertSoundSamples(source, sink, count, error));
        EXPECT_EQ(error, c.error);
        // The exact total also shows that the bytes are read once, whether in one piece or in
        // several.
        EXPECT_EQ(source.bytes_read, c.read) << c.error;
        EXPECT_EQ(count, 0);
    }
}

}  // namespace
}  // namespace tdm::convert
