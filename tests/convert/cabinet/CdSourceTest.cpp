/*
 * Checks the source that presents the cabinet of a disc as an installed directory tree: what it
 * lists, how it reads ranges and when it extracts. Cd holds an in-memory disc, and its Open makes
 * a view over that disc and a spool, both of which must outlive the view. Files within the memory
 * limit are cached under that budget, larger ones go to the spool. To tell reused data from a new
 * extraction, the tests compare the disc's read counters for data1.cab and data2.cab.
 */
#include "convert/cabinet/CdSource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "CabinetTestSupport.h"
#include "convert/cabinet/Cabinet.h"
#include "convert/cabinet/Spool.h"
#include "convert/graphics/Md5.h"
#include "convert/source/DirectorySource.h"
#include "support/TestSupport.h"

namespace tdm::convert {
namespace {

using test::Bytes;
using test::BuildCabinet;
using test::MemorySource;
using test::TestEntry;

// The i / 5 term breaks the 256-byte period that i * seed alone would have: bytes 256 apart differ
// by 51 or 52, so a read from the wrong block shows. The seed tells files apart. With seed 3, byte
// 5 is 15 + 1 = 16.
Bytes Pattern(std::size_t size, unsigned seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>((i * seed + i / 5) & 0xFF);
    }
    return bytes;
}

// The sizes below matter against this limit: 3000 bytes are too many for the cache, 1200 and 1100
// fit singly but not together, and the 300-byte file fits beside either of them.
constexpr std::uint64_t kLimit = 2000;  // files above it go to the spool
const Bytes kHeaderFile = Pattern(300, 3);
const Bytes kLargeFile = Pattern(3000, 5);
const Bytes kSmallA = Pattern(1200, 7);
const Bytes kSmallB = Pattern(1100, 11);
const Bytes kExecutable = Pattern(64, 13);

// Index 0 next to the cabinet; 1-6 the data group (5 a second copy of a path,
// 6 not stored); 7 another group. The large file lies alone in volume 2.
std::vector<TestEntry> CdEntries() {
    // Data offset 0 marks an entry that is listed without being stored in a volume. For the
    // executable at index 0, the view has to use the copy that Cd puts beside the cabinet.
    return {
        {.name = "Lidoria.exe", .group = "Program Executable Files", .content = kExecutable, .data_offset = 0},
        {.directory = "Data\\Sprites", .name = "LDSprite.hdr", .group = "Data Files", .content = kHeaderFile,
         .compress = true},
        {.directory = "Data\\Sprites", .name = "LDSprite.dat", .group = "Data Files", .content = kLargeFile,
         .compress = true, .volume = 2},
        {.directory = "Data\\Maps", .name = "a.map", .group = "Data Files", .content = kSmallA},
        {.directory = "", .name = "Lidoria.ini", .group = "Data Files", .content = kSmallB, .compress = true},
        {.directory = "Data\\Maps", .name = "a.map", .group = "Data Files", .content = Pattern(10, 1)},
        {.directory = "Data\\Movie", .name = "intro.mpg", .group = "Data Files", .content = {}, .data_offset = 0},
        {.directory = "Help", .name = "readme.txt", .group = "Help Files", .content = Pattern(50, 17)},
    };
}

// Views read from this disc for as long as they live, so a test can erase, restore or damage a
// volume after opening and see the effect through the same view.
struct Cd {
    Cd() {
        BuildCabinet(CdEntries()).PutInto(disc);
        disc.Put("Lidoria.exe", kExecutable);
    }
    // With keep set, spooled files stay when the view goes away. A failed open is reported here
    // but does not stop the test, so callers assert on the result before using it.
    std::unique_ptr<ByteSource> Open(Spool& spool, bool keep = false) {
        std::string error;
        auto source = OpenCdSource(disc, spool, error, CdSourceOptions{.memory_limit = kLimit, .keep_spooled = keep});
        EXPECT_TRUE(source) << error;
        return source;
    }
    MemorySource disc;
};

// Returns a buffer of the requested size even when the read fails, so the bytes count for
// something just when ok is true. The flag is overwritten by each call, whatever it held before.
Bytes ReadRange(const ByteSource& source, std::string_view path, std::uint64_t offset, std::size_t size, bool& ok) {
    Bytes bytes(size);
    ok = source.Read(path, offset, bytes);
    return bytes;
}

// Keeps the order of the source, which the tests compare too. A missing directory and an empty one
// both give an empty list here, so absence has to be tested on List itself.
std::vector<std::string> Names(const std::optional<std::vector<ByteSource::Entry>>& entries) {
    std::vector<std::string> names;
    for (const auto& entry : entries.value_or(std::vector<ByteSource::Entry>{})) {
        names.push_back(entry.name + (entry.is_directory ? "/" : ""));
    }
    return names;
}

TEST(CdSource, ACdRootHasTheCabinetAndNoInstalledSpriteHeader) {
    struct Case {
        std::vector<std::string> files;
        bool cd_root;
    };
    // The cabinet is recognized whatever the case of its name. A sprite header outside the cabinet
    // means that the data is already installed, so the third source is no disc root although it
    // has a cabinet.
    const Case cases[] = {
        {{"data1.hdr"}, true},
        {{"DATA1.HDR"}, true},
        {{"data1.hdr", "data/sprites/ldsprite.hdr"}, false},
        {{"Setup.exe"}, false},
    };
    for (const Case& c : cases) {
        MemorySource source;
        for (const std::string& file : c.files) {
            // One byte is enough, since the answer rests on which files exist and not on their
            // contents.
            source.Put(file, Bytes{1});
        }
        EXPECT_EQ(IsCdRoot(source), c.cd_root) << c.files.front();
    }
}

TEST(CdSource, OpeningFailsWithTheMessageOfWhatIsMissing) {
    auto spool = OpenMemorySpool();
    std::string error;
    MemorySource empty;
    EXPECT_FALSE(OpenCdSource(empty, *spool, error, {}));
    EXPECT_EQ(error, "data1.hdr not found under mem:");

    MemorySource no_sprites;
    // This cabinet is valid, so opening gets past the header and fails on the missing sprite
    // header instead.
    BuildCabinet({{.name = "other.txt", .group = "Data Files", .content = Bytes{1}}}).PutInto(no_sprites);
    EXPECT_FALSE(OpenCdSource(no_sprites, *spool, error, {}));
    EXPECT_EQ(error, "Data/Sprites/LDSprite.hdr is not in the cabinet");

    MemorySource broken;
    broken.Put("data1.hdr", Bytes{1, 2, 3});
    EXPECT_FALSE(OpenCdSource(broken, *spool, error, {}));
    // The parser's own message comes through unchanged, prefix included.
    EXPECT_EQ(error, "mem:data1.hdr: not an InstallShield cabinet header");
}

TEST(CdSource, ShowsTheStoredDataGroupFilesAndTheExecutableBesideTheCabinet) {
    Cd cd;
    auto spool = OpenMemorySpool();
    const auto view = cd.Open(*spool);
    ASSERT_TRUE(view);
    // Names come in the order in which the file table first mentions them: Data from index 1, the
    // ini file from index 4. The executable beside the cabinet is added last.
    EXPECT_EQ(Names(view->List("")), (std::vector<std::string>{"Data/", "Lidoria.ini", "Lidoria.exe"}));
    EXPECT_EQ(Names(view->List("Data")), (std::vector<std::string>{"Sprites/", "Maps/"}));
    EXPECT_EQ(Names(view->List("Data/Maps")), (std::vector<std::string>{"a.map"}));
    // These are absent for four reasons: a different case, a directory whose one file is not
    // stored, a directory of another group, and a path that names a file.
    for (const std::string_view absent : {"data", "Data/Movie", "Help", "Data/Maps/a.map"}) {
        EXPECT_FALSE(view->List(absent)) << absent;
    }
    struct Size {
        std::string_view path;
        std::optional<std::uint64_t> size;
    };
    for (const Size& s : {Size{"Data/Sprites/LDSprite.dat", kLargeFile.size()}, Size{"Data/Maps/a.map", kSmallA.size()},
                          Size{"Lidoria.exe", kExecutable.size()}, Size{"Data/Movie/intro.mpg", std::nullopt},
                          Size{"Help/readme.txt", std::nullopt}, Size{"Data", std::nullopt}}) {
        EXPECT_EQ(view->Stat(s.path), s.size) << s.path;
    }
    // The view matches case exactly, as the refused "data" shows; this lookup turns another
    // spelling into the listed one.
    EXPECT_EQ(ResolveInstallPath(*view, "data/sprites/ldsprite.HDR"), "Data/Sprites/LDSprite.hdr");
    // Index 5 repeats this path with 10 bytes of other content, yet size and bytes must be those
    // of index 3.
    EXPECT_EQ(ReadSourceFile(*view, "Data/Maps/a.map"), kSmallA) << "the first file of a path wins";
    EXPECT_EQ(ReadSourceFile(*view, "Lidoria.exe"), kExecutable);
    EXPECT_EQ(view->NativePath("Data/Maps/a.map"), "mem:data1.hdr: Data/Maps/a.map");
    EXPECT_EQ(view->NativePath("Lidoria.exe"), "mem:Lidoria.exe");
    EXPECT_EQ(view->NativePath(""), "mem:");
}

TEST(CdSource, PathsLeavingTheInstallationAreNotShown) {
    std::vector<TestEntry> entries = CdEntries();
    // These directories have an empty part, "." or "..", or name a drive; the second one climbs
    // out after a valid start. Such entries are dropped singly, so opening succeeds and the other
    // files stay visible.
    for (const char* directory : {"..", "Data\\..\\..", "\\abs", "Data\\.", "Data\\\\Maps", "C:"}) {
        entries.push_back({.directory = directory, .name = "escape.txt", .group = "Data Files", .content = Bytes{1}});
    }
    MemorySource disc;
    BuildCabinet(entries).PutInto(disc);
    auto spool = OpenMemorySpool();
    std::string error;
    const auto view = OpenCdSource(disc, *spool, error, {});
    ASSERT_TRUE(view) << error;
    // The executable is missing from this list because this disc is not made by Cd and has none
    // beside its cabinet.
    EXPECT_EQ(Names(view->List("")), (std::vector<std::string>{"Data/", "Lidoria.ini"}));
    EXPECT_EQ(Names(view->List("Data")), (std::vector<std::string>{"Sprites/", "Maps/"}));
    for (const std::string_view path : {"../escape.txt", "Data/../../escape.txt", "/abs/escape.txt",
                                        "Data/./escape.txt", "Data//Maps/escape.txt", "C:/escape.txt"}) {
        EXPECT_FALSE(view->Stat(path)) << path;
    }
}

TEST(CdSource, TheCabinetsOwnExecutableWinsOverTheOneBeside) {
    std::vector<TestEntry> entries = CdEntries();
    // Index 0 has the same name but is neither in the data group nor stored; this entry is both.
    // The contents, 20 bytes against 64, tell which file was read, and the name must be listed
    // once.
    entries.push_back({.name = "Lidoria.exe", .group = "Data Files", .content = Pattern(20, 19)});
    MemorySource disc;
    BuildCabinet(entries).PutInto(disc);
    disc.Put("Lidoria.exe", kExecutable);
    auto spool = OpenMemorySpool();
    std::string error;
    const auto view = OpenCdSource(disc, *spool, error, {});
    ASSERT_TRUE(view) << error;
    EXPECT_EQ(ReadSourceFile(*view, "Lidoria.exe"), Pattern(20, 19));
    EXPECT_EQ(Names(view->List("")), (std::vector<std::string>{"Data/", "Lidoria.ini", "Lidoria.exe"}));
}

TEST(CdSource, ReadsCheckTheirRangeBeforeExtractingAnything) {
    Cd cd;
    auto spool = OpenMemorySpool();
    const auto view = cd.Open(*spool);
    ASSERT_TRUE(view);
    bool ok = true;
    // An offset past the end fails even for zero bytes. So does the next range, which begins
    // inside the file and runs one byte over: 1199 + 2 = 1201.
    ReadRange(*view, "Data/Maps/a.map", kSmallA.size() + 1, 0, ok);
    EXPECT_FALSE(ok);
    ReadRange(*view, "Data/Maps/a.map", kSmallA.size() - 1, 2, ok);
    EXPECT_FALSE(ok);
    ReadRange(*view, "Help/readme.txt", 0, 1, ok);
    EXPECT_FALSE(ok);
    // No read of the volume means that the ranges were judged by the sizes in the header. An
    // extraction started first would show up in this counter.
    EXPECT_EQ(cd.disc.Reads("data1.cab"), 0);
    // Zero bytes at exactly the end of the file is the last range that is still valid.
    ReadRange(*view, "Data/Maps/a.map", kSmallA.size(), 0, ok);
    EXPECT_TRUE(ok);
}

TEST(CdSource, SmallFilesAreInflatedOnceUntilEvicted) {
    Cd cd;
    auto spool = OpenMemorySpool();
    const auto view = cd.Open(*spool);
    ASSERT_TRUE(view);
    bool ok = false;
    // Twelve reads of 100 bytes cover the 1200 bytes exactly, so no request runs over the end.
    for (std::uint64_t offset = 0; offset < kSmallA.size(); offset += 100) {
        EXPECT_EQ(ReadRange(*view, "Data/Maps/a.map", offset, 100, ok),
                  Bytes(kSmallA.begin() + static_cast<std::ptrdiff_t>(offset),
                        kSmallA.begin() + static_cast<std::ptrdiff_t>(offset + 100)));
        EXPECT_TRUE(ok);
    }
    // One extraction may take several reads of the volume, so the count is kept as a reference and
    // not compared with a fixed number.
    const int once = cd.disc.Reads("data1.cab");
    EXPECT_GT(once, 0);
    ReadRange(*view, "Data/Maps/a.map", 0, 1, ok);
    EXPECT_EQ(cd.disc.Reads("data1.cab"), once) << "a cached file is not extracted again";

    // Both small files together exceed the budget: each switch extracts again.
    ReadRange(*view, "Lidoria.ini", 0, 1, ok);
    // Taken after the ini file was extracted, as that file lies in the same volume. Growth from
    // here on can come from the map alone.
    const int after_switch = cd.disc.Reads("data1.cab");
    ReadRange(*view, "Data/Maps/a.map", 0, 1, ok);
    EXPECT_GT(cd.disc.Reads("data1.cab"), after_switch);
    EXPECT_TRUE(ok);
}

TEST(CdSource, LargeFilesAreSpooledOnceAndRemovedWithTheView) {
    const tdm::test::ScratchDirectory scratch("cdsource");
    const auto directory = scratch.path() / "pack.spool";
    // The round that removes its file goes first. It leaves the directory empty, so the second
    // round again finds exactly one file.
    for (const bool keep : {false, true}) {
        Cd cd;
        auto spool = OpenDirectorySpool(directory);
        {
            // The inner block ends the view while the spool is still open, so the state of the
            // directory afterwards shows what the view did on its way out.
            const auto view = cd.Open(*spool, keep);
            ASSERT_TRUE(view);
            bool ok = false;
            // Asking for the last 1000 bytes spools the whole file: the full read that follows is
            // served without touching the volume again.
            EXPECT_EQ(ReadRange(*view, "Data/Sprites/LDSprite.dat", 2000, 1000, ok),
                      Bytes(kLargeFile.begin() + 2000, kLargeFile.end()));
            EXPECT_TRUE(ok);
            const int once = cd.disc.Reads("data2.cab");
            EXPECT_EQ(ReadSourceFile(*view, "Data/Sprites/LDSprite.dat"), kLargeFile);
            EXPECT_EQ(cd.disc.Reads("data2.cab"), once) << "read again from the spool";
            std::vector<std::string> files;
            for (const auto& entry : std::filesystem::directory_iterator(directory)) {
                files.push_back(entry.path().filename().string());
            }
            ASSERT_EQ(files.size(), 1u);
            EXPECT_TRUE(files[0].ends_with("-cabinet-2")) << files[0];
        }
        EXPECT_EQ(std::filesystem::is_empty(directory), !keep) << "keep_spooled " << keep;
    }
}

TEST(CdSource, AFailedExtractionLeavesNothingBehindAndIsTriedAgain) {
    const tdm::test::ScratchDirectory scratch("cdsource");
    Cd cd;
    const Bytes volume = cd.disc.At("data2.cab");
    // Opening succeeds without this volume, as volumes are read when a file is extracted. The copy
    // taken before is put back later.
    cd.disc.Erase("data2.cab");
    auto spool = OpenDirectorySpool(scratch.path() / "pack.spool");
    const auto view = cd.Open(*spool);
    ASSERT_TRUE(view);
    bool ok = true;
    ReadRange(*view, "Data/Sprites/LDSprite.dat", 0, 10, ok);
    EXPECT_FALSE(ok);
    // A leftover here could be taken for a complete file by a later read.
    EXPECT_TRUE(std::filesystem::is_empty(scratch.path() / "pack.spool"));

    cd.disc.Put("data2.cab", volume);
    // The same view is asked again, so it must not have remembered the failure.
    EXPECT_EQ(ReadRange(*view, "Data/Sprites/LDSprite.dat", 0, 10, ok), Bytes(kLargeFile.begin(), kLargeFile.begin() + 10));
    EXPECT_TRUE(ok);

    // A small file whose bytes are damaged is not cached either.
    std::string error;
    // A separate parse of the header tells where the entry lies in the volume, which the view does
    // not reveal.
    const auto cabinet = OpenCabinet(cd.disc, "data1.hdr", error);
    ASSERT_TRUE(cabinet) << error;
    const CabinetFile* ini = cabinet->Find("Lidoria.ini", error);
    ASSERT_NE(ini, nullptr) << error;
    // Byte 4 lies behind the two-byte chunk length, inside the deflate stream. Flipping the same
    // bits a second time restores it, and the view must then extract the file correctly.
    cd.disc.At("data1.cab")[ini->data_offset + 4] ^= 0xFF;
    ReadRange(*view, "Lidoria.ini", 0, 1, ok);
    EXPECT_FALSE(ok);
    cd.disc.At("data1.cab")[ini->data_offset + 4] ^= 0xFF;
    EXPECT_EQ(ReadSourceFile(*view, "Lidoria.ini"), kSmallB);
}

TEST(CdSource, AKeptMemorySpoolIsReusedByTheNextView) {
    Cd cd;
    auto memory = OpenMemorySpool();
    // The view is a temporary that is gone at the end of the statement, so what the next view
    // reuses can come just from the spool, which lives on.
    ASSERT_TRUE(ReadSourceFile(*cd.Open(*memory, true), "Data/Sprites/LDSprite.dat"));
    const int once = cd.disc.Reads("data2.cab");
    EXPECT_EQ(ReadSourceFile(*cd.Open(*memory, true), "Data/Sprites/LDSprite.dat"), kLargeFile);
    EXPECT_EQ(cd.disc.Reads("data2.cab"), once);

    const tdm::test::ScratchDirectory scratch("cdsource");
    auto directory = OpenDirectorySpool(scratch.path() / "pack.spool");
    ASSERT_TRUE(ReadSourceFile(*cd.Open(*directory, true), "Data/Sprites/LDSprite.dat"));
    const int twice = cd.disc.Reads("data2.cab");
    EXPECT_EQ(ReadSourceFile(*cd.Open(*directory, true), "Data/Sprites/LDSprite.dat"), kLargeFile);
    // Here too the spool object is the same and keep is set, yet the second view reads the volume
    // again, so the counter has to grow.
    EXPECT_GT(cd.disc.Reads("data2.cab"), twice) << "a directory spool is extracted into anew";
}

TEST(CdSource, ConcurrentReadersSeeTheRightBytes) {
    Cd cd;
    auto spool = OpenMemorySpool();
    const auto view = cd.Open(*spool);
    ASSERT_TRUE(view);
    struct File {
        std::string_view path;
        const Bytes* bytes;
    };
    // Together these files exercise both storage paths at once: the first goes through the spool,
    // the others through the cache, where the map and the ini file push each other out.
    const File files[] = {{"Data/Sprites/LDSprite.dat", &kLargeFile}, {"Data/Maps/a.map", &kSmallA},
                          {"Lidoria.ini", &kSmallB}, {"Data/Sprites/LDSprite.hdr", &kHeaderFile}};
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 40; ++i) {
                // Adding t makes the four threads start on different files, so at equal i they
                // read four different ones.
                const File& file = files[(t + i) % 4];
                // The modulus leaves room for the 16 bytes: in the 300-byte file the offset is at
                // most 283, so the last byte read is 298.
                const std::uint64_t offset = (i * 37) % (file.bytes->size() - 16);
                Bytes got(16);
                if (!view->Read(file.path, offset, got) ||
                    !std::equal(got.begin(), got.end(), file.bytes->begin() + static_cast<std::ptrdiff_t>(offset))) {
                    ++wrong;
                }
            }
        });
    }
    for (auto& thread : threads) {
        // The threads use the view, the file table and the counter by reference, so they must end
        // before this scope does, and before the counter is judged.
        thread.join();
    }
    EXPECT_EQ(wrong.load(), 0);
}

TEST(CdSource, TheFixtureCdShowsItsDataFilesAsAnInstallation) {
    const auto disc = OpenDirectorySource(test::CdRootFixture() / "cd");
    ASSERT_TRUE(IsCdRoot(*disc));
    const tdm::test::ScratchDirectory scratch("cdsource");
    auto spool = OpenDirectorySpool(scratch.path() / "pack.spool");
    std::string error;
    const auto view = OpenCdSource(*disc, *spool, error, CdSourceOptions{.memory_limit = 1000});
    ASSERT_TRUE(view) << error;
    // The view shows the sprite header, so by the rule tested above it counts as an installation
    // and not as a disc root.
    EXPECT_FALSE(IsCdRoot(*view));
    int files = 0;
    for (const test::ManifestLine& line : test::ReadManifest()) {
        // The view takes just the data group from the cabinet, so the manifest lines of other
        // groups are left out of the comparison.
        if (line.group != "Data Files") {
            continue;
        }
        ++files;
        const auto bytes = ReadSourceFile(*view, line.path);
        ASSERT_TRUE(bytes) << line.path;
        EXPECT_EQ(Md5Hex(Md5Digest(*bytes)), line.md5) << line.path;
    }
    // Keeps the test from passing on a loop that compared nothing, for example with an empty
    // manifest.
    EXPECT_GE(files, 5);
    EXPECT_TRUE(ReadSourceFile(*view, "Lidoria.exe"));
    EXPECT_FALSE(view->Stat("Help/readme.txt"));
}

}  // namespace
}  // namespace tdm::convert
