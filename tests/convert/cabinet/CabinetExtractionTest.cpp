/*
 * Checks extraction below the command line: bytes, digests, piece sizes and exact error texts. The
 * fixture cabinets on disk come first, then cabinets built in memory, where a test can bend one
 * header field or one byte of a volume. Extraction hands its output to a consumer in pieces; one
 * helper collects these, and another keeps a one-file cabinet together with the source it reads
 * from. The closing tests cover a consumer that stops early, the search for volumes and the limits
 * on extraction into memory.
 */
#include <gtest/gtest.h>

#include <functional>

#include "CabinetTestSupport.h"
#include "convert/cabinet/Cabinet.h"
#include "convert/graphics/Md5.h"

namespace tdm::convert {
namespace {

using test::Bytes;
using test::BuildCabinet;
using test::MemorySource;
using test::TestCabinet;
using test::TestEntry;

// Gives the same bytes for the same arguments, so a test can call it again instead of keeping a
// copy. With seed 3, byte 300 is 900 + 42 = 942, cut to 174. The i / 7 term keeps the data from
// repeating every 256 bytes.
Bytes Pattern(std::size_t size, unsigned seed = 1) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>((i * seed + i / 7) & 0xFF);
    }
    return bytes;
}

// `bytes` and `pieces` keep what arrived before a failure, so a test can also check how much was
// handed on by an extraction that ended in an error.
struct Collected {
    bool ok = false;
    std::string error;
    Bytes bytes;
    std::vector<std::size_t> pieces;
};

Collected ExtractAll(const Cabinet& cabinet, const CabinetFile& file) {
    Collected result;
    result.ok = cabinet.Extract(
        file,
        [&result](std::span<const std::uint8_t> piece) {
            result.pieces.push_back(piece.size());
            result.bytes.insert(result.bytes.end(), piece.begin(), piece.end());
            // The collector accepts every piece, so a failed result comes from the extraction
            // itself and not from the consumer.
            return true;
        },
        result.error);
    return result;
}

// One cabinet with one file, opened from a memory source.
struct OneFile {
    // `damage` changes the built cabinet before it goes into the source, so the reader sees only
    // the damaged form. A constructor cannot use ASSERT macros, because they return a value-less
    // statement; a failed open is therefore recorded here and the caller has to test `cabinet`
    // before going on.
    explicit OneFile(const TestEntry& entry, const std::function<void(TestCabinet&)>& damage = {}) {
        TestCabinet built = BuildCabinet({entry});
        // An empty std::function would throw when called, and most cases pass none.
        if (damage) {
            damage(built);
        }
        built.PutInto(source);
        std::string error;
        cabinet = OpenCabinet(source, "data1.hdr", error);
        EXPECT_TRUE(cabinet) << error;
    }
    // Requires that opening succeeded, since it dereferences the optional unchecked.
    const CabinetFile& File() const { return cabinet->Files().front(); }

    // Volumes are read from the source during extraction, after the cabinet is opened. Declared
    // first, the source is destroyed last and outlives the cabinet.
    MemorySource source;
    std::optional<Cabinet> cabinet;
};

TEST(CabinetExtraction, EveryStoredFixtureFileComesOutWithItsListedSizeAndDigest) {
    std::string error;
    const auto cabinet = OpenCabinetFile(test::CdRootFixture() / "cd" / "data1.hdr", error);
    ASSERT_TRUE(cabinet) << error;
    const auto manifest = test::ReadManifest();
    int stored = 0;
    for (std::size_t i = 0; i < manifest.size(); ++i) {
        if (!manifest[i].stored) {
            continue;
        }
        ++stored;
        // Entries are matched by index, so the manifest must list the files in the cabinet's own
        // order, including those that are not stored.
        const Collected got = ExtractAll(*cabinet, cabinet->Files()[i]);
        ASSERT_TRUE(got.ok) << got.error;
        EXPECT_EQ(got.bytes.size(), manifest[i].size) << manifest[i].path;
        EXPECT_EQ(Md5Hex(Md5Digest(got.bytes)), manifest[i].md5) << manifest[i].path;
        for (const std::size_t piece : got.pieces) {
            EXPECT_LE(piece, 65536u);
        }
    }
    // Without this floor the test would pass on a manifest that marks nothing as stored, having
    // checked no file.
    EXPECT_GE(stored, 6);
}

TEST(CabinetExtraction, DamagedFixtureCopiesNameTheSpoiledFile) {
    struct Case {
        std::string variant;
        std::string message;
    };
    const Case cases[] = {
        {"split", "split or obfuscated files are not supported"},
        {"truncated", "stored bytes lie outside data2.cab"},
        {"bad-md5", "MD5 mismatch (damaged CD or cabinet)"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto cabinet = OpenCabinetFile(test::CdRootFixture() / c.variant / "data1.hdr", error);
        // Opening a damaged copy still succeeds; the damage comes to light when the file is
        // extracted.
        ASSERT_TRUE(cabinet) << error;
        const std::string path = test::DamagedPath(c.variant);
        const CabinetFile* file = cabinet->Find(path, error);
        ASSERT_NE(file, nullptr) << error;
        const Collected got = ExtractAll(*cabinet, *file);
        EXPECT_FALSE(got.ok) << c.variant;
        EXPECT_EQ(got.error, path + ": " + c.message);
    }
    std::string error;
    const auto cabinet = OpenCabinetFile(test::CdRootFixture() / "cd" / "data1.hdr", error);
    ASSERT_TRUE(cabinet) << error;
    // An entry that lies beside the cabinet can be found like the others and is refused only on
    // extraction.
    const CabinetFile* beside = cabinet->Find("Lidoria.exe", error);
    ASSERT_NE(beside, nullptr) << error;
    EXPECT_EQ(ExtractAll(*cabinet, *beside).error,
              "Lidoria.exe: not stored in the cabinet (it lies next to it on the CD)");
}

TEST(CabinetExtraction, StoredBytesAndVolumesAreCheckedBeforeUse) {
    // 200000 bytes are three full pieces of 65536 and 3392 more, so the plain and compressed cases
    // both have to deliver several pieces.
    const Bytes content = Pattern(200000, 3);
    struct Case {
        const char* what;
        TestEntry entry;
        std::function<void(TestCabinet&)> damage;
        std::string message;  // empty: succeeds with the content
    };
    // Compressed data is a run of chunks, each led by a two-byte length, low byte first. The
    // stored bytes {10, 0, ...} promise 10 bytes where 8 follow, {3, 0, 0xFF, 0xFF, 0xFF} has the
    // right length but does not inflate, and a single byte cannot hold a length at all. A data
    // offset of 0 marks a file lying next to the cabinet, while 12 points into the volume's own
    // header.
    const std::vector<Case> cases = {
        {"stored plainly, several pieces", {.name = "f", .content = content}, {}, ""},
        {"compressed in chunks", {.name = "f", .content = content, .compress = true}, {}, ""},
        {"empty compressed file", {.name = "f", .compress = true}, {}, ""},
        {"empty stored bytes listed as 5 bytes", {.name = "f", .compress = true, .expanded_size = 5}, {},
         "size differs from the listed 5 bytes"},
        {"one stored byte", {.name = "f", .content = content, .compress = true, .stored = Bytes{0}}, {},
         "truncated chunk header"},
        {"chunk longer than what is left",
         {.name = "f", .content = content, .compress = true, .stored = Bytes{10, 0, 1, 2, 3, 4, 5, 6, 7, 8}},
         {},
         "chunk runs past the stored size"},
        {"chunk that is not deflate data",
         {.name = "f", .content = content, .compress = true, .stored = Bytes{3, 0, 0xFF, 0xFF, 0xFF}},
         {},
         "corrupt compressed data"},
        {"inflates past the listed size",
         {.name = "f", .content = content, .compress = true, .expanded_size = content.size() - 1},
         {},
         "output aborted or larger than listed"},
        {"stored plainly past the end of the volume",
         {.name = "f", .content = content, .expanded_size = content.size() + 1},
         {},
         "stored bytes lie outside data1.cab"},
        {"data offset inside the volume header", {.name = "f", .content = content, .data_offset = 12}, {},
         "stored bytes lie outside data1.cab"},
        {"data offset past the volume", {.name = "f", .content = content, .data_offset = 300000}, {},
         "stored bytes lie outside data1.cab"},
        {"compressed bytes past the volume",
         {.name = "f", .content = content, .compress = true, .compressed_size = 300000},
         {},
         "stored bytes lie outside data1.cab"},
        {"wrong digest", {.name = "f", .content = content, .md5 = std::array<std::uint8_t, 16>{}}, {},
         "MD5 mismatch (damaged CD or cabinet)"},
        {"split", {.name = "f", .content = content, .flags = 1}, {}, "split or obfuscated files are not supported"},
        {"obfuscated", {.name = "f", .content = content, .compress = true, .flags = 2}, {},
         "split or obfuscated files are not supported"},
        {"next to the cabinet", {.name = "f", .content = content, .data_offset = 0}, {},
         "not stored in the cabinet (it lies next to it on the CD)"},
        {"missing volume", {.name = "f", .content = content, .volume = 3},
         [](TestCabinet& c) { c.volumes.erase(3); }, "data3.cab not found next to the header"},
        {"volume of another kind", {.name = "f", .content = content}, [](TestCabinet& c) { c.volumes[1][4] ^= 1; },
         "data1.cab is not a matching cabinet volume"},
        {"volume shorter than its header", {.name = "f", .content = {}}, [](TestCabinet& c) { c.volumes[1].resize(19); },
         "data1.cab is not a matching cabinet volume"},
    };
    for (const Case& c : cases) {
        OneFile one(c.entry, c.damage);
        // The constructor has already recorded the failure; skipping avoids the empty optional and
        // lets the remaining cases run.
        if (!one.cabinet) {
            continue;
        }
        const Collected got = ExtractAll(*one.cabinet, one.File());
        if (c.message.empty()) {
            EXPECT_TRUE(got.ok) << c.what << ": " << got.error;
            EXPECT_EQ(got.bytes, c.entry.content) << c.what;
            for (const std::size_t piece : got.pieces) {
                // No empty piece may reach the consumer; the empty file therefore yields no pieces
                // at all.
                EXPECT_TRUE(piece > 0 && piece <= 65536) << c.what;
            }
        } else {
            EXPECT_FALSE(got.ok) << c.what;
            EXPECT_EQ(got.error, "f: " + c.message) << c.what;
        }
        // The listed size is 199999 and the data inflates to 200000, so the size check has to come
        // before the last piece is handed on, not after.
        if (std::string(c.what) == "inflates past the listed size") {
            EXPECT_LT(got.bytes.size(), content.size()) << "the piece passing the listed size was handed on";
        }
    }
}

// One chunk may inflate to more than one output buffer, even when its input
// is used up by the first call (a long run of zeros).
TEST(CabinetExtraction, EmptyChunksAreSkippedAndFullBuffersDrained) {
    // The first content is exactly one full piece of 65536 bytes. The zeros make 196613 bytes,
    // three full pieces and 5 bytes, from very little input, so a reader that stopped once its
    // input was used up would lose the rest.
    for (const Bytes& content : {Pattern(65536, 5), Bytes(3 * 65536 + 5, 0)}) {
        Bytes stored = {0, 0};  // a chunk of length 0 first
        // A chunk size equal to the whole content puts all of it into one chunk.
        const Bytes chunk = test::DeflateChunks(content, content.size());
        stored.insert(stored.end(), chunk.begin(), chunk.end());
        OneFile one({.name = "f", .content = content, .compress = true, .stored = stored});
        ASSERT_TRUE(one.cabinet);
        const Collected got = ExtractAll(*one.cabinet, one.File());
        ASSERT_TRUE(got.ok) << got.error;
        EXPECT_EQ(got.bytes, content);
    }
}

TEST(CabinetExtraction, AConsumerSayingStopEndsTheExtraction) {
    OneFile one({.name = "f", .content = Pattern(200000), .compress = true});
    ASSERT_TRUE(one.cabinet);
    int calls = 0;
    std::string error;
    EXPECT_FALSE(one.cabinet->Extract(
        one.File(), [&calls](std::span<const std::uint8_t>) { return ++calls, false; }, error));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(error, "f: output aborted or larger than listed");
}

TEST(CabinetExtraction, VolumesAreFoundBesideTheHeaderWithoutRegardToCase) {
    // Volume 3 makes the reader look for data3.cab, which the source holds as DATA3.CAB in the
    // header's directory.
    TestCabinet built = BuildCabinet({{.name = "f", .content = Pattern(1000), .volume = 3}});
    MemorySource source;
    source.Put("Disk1/data1.hdr", built.header);
    source.Put("Disk1/DATA3.CAB", built.volumes.at(3));
    std::string error;
    const auto cabinet = OpenCabinet(source, "Disk1/data1.hdr", error);
    ASSERT_TRUE(cabinet) << error;
    EXPECT_EQ(cabinet->Directory(), "Disk1");
    const Collected got = ExtractAll(*cabinet, cabinet->Files().front());
    EXPECT_TRUE(got.ok) << got.error;
    EXPECT_EQ(got.bytes, Pattern(1000));
}

TEST(CabinetExtraction, ExtractToMemoryRefusesFilesAboveItsLimitBeforeReading) {
    const Bytes content = Pattern(5000);
    OneFile one({.name = "big", .content = content, .compress = true});
    ASSERT_TRUE(one.cabinet);
    // The old content is there to show that a refused call empties the buffer instead of leaving
    // stale bytes.
    Bytes bytes = {1, 2, 3};
    std::string error;
    // The limit is inclusive: 4999 refuses the 5000-byte file, and 5000 accepts it below.
    EXPECT_FALSE(one.cabinet->ExtractToMemory(one.File(), bytes, error, content.size() - 1));
    EXPECT_EQ(error, "big: 5000 bytes is too large to extract into memory");
    EXPECT_TRUE(bytes.empty());
    // The refusal rests on the listed size alone, so the volume has not been touched.
    EXPECT_EQ(one.source.Reads("data1.cab"), 0);

    ASSERT_TRUE(one.cabinet->ExtractToMemory(one.File(), bytes, error, content.size())) << error;
    EXPECT_EQ(bytes, content);
}

// A header that lists a huge file over a tiny volume must fail on the volume's
// size, not by reserving what the header claims.
TEST(CabinetExtraction, ListedSizesDoNotDriveAllocations) {
    OneFile one({.name = "huge", .content = Pattern(100), .compress = true, .expanded_size = 60'000'000});
    ASSERT_TRUE(one.cabinet);
    Bytes bytes;
    std::string error;
    // The listed 60000000 bytes stay under the limit of 67108864, so the limit does not refuse the
    // file and the failure has to come from the 100 bytes that are really there.
    EXPECT_FALSE(one.cabinet->ExtractToMemory(one.File(), bytes, error, 67108864));
    EXPECT_EQ(error, "huge: size differs from the listed 60000000 bytes");
    // The capacity shows what was reserved, which the size after a failure would not.
    EXPECT_LT(bytes.capacity(), 1'000'000u);
}

}  // namespace
}  // namespace tdm::convert
