// The footprint grid search on images built around the grid run, the store
// instructions and the key pushes before their calls.
#include "convert/executable/FootprintGrids.h"

#include <cstdio>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "convert/executable/TestPeImage.h"
#include "support/TestSupport.h"

namespace tdm::convert {
namespace {

using test::PutU32;

// The sections start far enough apart to grow with the tests: 48 records of 10,008 bytes take
// 480,384 bytes from kGridBase, well short of the 0x100000 left before the section that Build may
// add behind them.
constexpr std::uint32_t kImageBase = 0x400000;
constexpr std::uint32_t kTextBase = kImageBase + 0x1000;
constexpr std::uint32_t kKeyBase = kImageBase + 0x80000;
constexpr std::uint32_t kGridBase = kImageBase + 0x100000;

// An image of code (.text), key strings (.rdata) and grids (.data).
class GridImage {
public:
    std::uint32_t Key(const std::string& key) {
        // The address is taken before the key is appended, because the key starts at the present
        // end. Equal keys get separate copies and therefore different addresses.
        const auto address = static_cast<std::uint32_t>(kKeyBase + keys_.size());
        keys_.insert(keys_.end(), key.begin(), key.end());
        keys_.push_back(0);
        return address;
    }

    // A grid whose used cells (all layers) hold layer * 100 + row * 25 + column + 1.
    std::uint32_t Grid(std::uint32_t width, std::uint32_t height) {
        const auto address = static_cast<std::uint32_t>(kGridBase + grids_.size());
        const std::size_t at = grids_.size();
        // resize fills the new record with zeros, and the cells outside the margin must stay zero
        // for the record to be plausible.
        grids_.resize(at + kFootprintGridRecordSize);
        PutU32(grids_, at, width);
        PutU32(grids_, at + 4, height);
        for (std::uint32_t layer = 0; layer < 4; ++layer) {
            // The used area is the grid with a border of one cell on each side, so height 23 fills
            // the 25 rows. The cap keeps a deliberately oversized grid, such as width 24, from
            // writing into the next row or layer.
            for (std::uint32_t row = 0; row < std::min(height + 2, 25u); ++row) {
                for (std::uint32_t column = 0; column < std::min(width + 2, 25u); ++column) {
                    // The 8 bytes skipped are width and height. Layer 2, row 1, column 0 is cell
                    // (2 * 25 + 1) * 25 = 1275 and holds 200 + 25 + 1 = 226.
                    PutU32(grids_, at + 8 + ((layer * 25 + row) * 25 + column) * 4, layer * 100 + row * 25 + column + 1);
                }
            }
        }
        return address;
    }

    void Bytes(std::initializer_list<std::uint8_t> bytes) { code_.insert(code_.end(), bytes); }
    void Nops(std::size_t count) { code_.insert(code_.end(), count, 0x90); }
    // Appends the value with its lowest byte first, as x86 stores immediates and displacements.
    void U32(std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            code_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    }

    // push key; `gap` bytes from the push to the call; call to `target`.
    void PushAndCall(std::uint32_t key_address, std::size_t gap = 5, std::uint32_t target = kTextBase) {
        // The push takes 5 bytes itself, so gap must be at least 5; a smaller one would wrap round
        // in gap - 5.
        Bytes({0x68});
        U32(key_address);
        Nops(gap - 5);
        const auto call = static_cast<std::uint32_t>(kTextBase + code_.size());
        Bytes({0xE8});
        // The operand of the call is relative to the next instruction, 5 bytes on. In a new image
        // the first call with gap 5 lies at 0x401006, so reaching 0x401000 takes 0x401000 -
        // 0x40100B, which wraps to 0xFFFFFFF5, or -11.
        U32(target - (call + 5));
    }

    // mov dword [esi + eax*4 + 0x20], grid (SIB 0x86: scale 4, index eax, base esi).
    void Store(std::uint32_t grid, std::uint8_t sib = 0x86) {
        Bytes({0x8B, 0xC1, 0xC7, 0x84, sib});  // mov eax, ecx first
        // The displacement comes before the immediate in this encoding. With the leading mov the
        // whole store is 13 bytes long, and its opcode 0xC7 is 2 bytes in.
        U32(0x20);
        U32(grid);
    }

    // The usual sequence for one grid: push the key, call, then store the grid's address.
    void Entry(const std::string& key, std::uint32_t grid, std::size_t gap = 5) {
        PushAndCall(Key(key), gap);
        Store(grid);
    }

    // `cut` stored grid bytes are moved into a section of their own behind .data.
    // The grid section starts at a file offset that is a multiple of 4.
    std::vector<std::uint8_t> Build(std::size_t cut = 0) const {
        std::vector<std::uint8_t> code = code_;
        std::vector<std::uint8_t> keys = keys_;
        // Rounds up to a multiple of 4, so 5 bytes become 8. Build pads copies and leaves the
        // members as they are, which lets it run more than once on one image.
        code.resize((code.size() + 3) / 4 * 4, 0xCC);
        keys.resize((keys.size() + 3) / 4 * 4);
        std::vector<test::TestSection> sections = {
            {".text", kTextBase - kImageBase, 0, code},
            {".rdata", kKeyBase - kImageBase, 0, keys},
            {".data", kGridBase - kImageBase, 0, {grids_.begin(), grids_.end() - static_cast<long>(cut)}},
        };
        if (cut != 0) {
            // The tail gets an address well behind the end of .data, so the cut grid is
            // interrupted in memory as well as in the file.
            sections.push_back({".tail", kGridBase - kImageBase + 0x100000, 0, {grids_.end() - static_cast<long>(cut), grids_.end()}});
        }
        return test::BuildPeImage(kImageBase, sections);
    }

private:
    // The code is never empty, and PushAndCall uses this first byte as its default target.
    std::vector<std::uint8_t> code_{0xC3};  // the call target: ret
    std::vector<std::uint8_t> keys_;
    std::vector<std::uint8_t> grids_;
};

std::string KeyOf(int n) { return "building_" + std::to_string(n); }

std::set<std::string> AllKeys() {
    std::set<std::string> keys;
    // More keys than the 48 grids need, so that a test can push keys that are in the list but must
    // not be chosen.
    for (int n = 0; n < 100; ++n) {
        keys.insert(KeyOf(n));
    }
    return keys;
}

// 48 grids of varying sizes, each stored once after its key push and call.
std::vector<std::uint32_t> StandardGrids(GridImage& image, std::size_t count = 48) {
    std::vector<std::uint32_t> grids;
    for (std::size_t n = 0; n < count; ++n) {
        // Both sides stay within 1 to 23. Grid 1 is 2 x 6, and so is grid 47, because sizes repeat
        // after 23 grids; the address is what tells such grids apart.
        grids.push_back(image.Grid(1 + n % 23, 1 + (n * 5) % 23));
    }
    return grids;
}

std::string Search(const GridImage& image, std::vector<FootprintGrid>& grids, std::size_t cut = 0,
                   const std::set<std::string>& keys = AllKeys()) {
    std::string error;
    const std::optional<PeImage> parsed = ParsePeImage(image.Build(cut), error);
    if (!parsed) {
        return "image: " + error;
    }
    grids.push_back({});  // the search clears what it is given
    const bool found = FindFootprintGrids(*parsed, keys, grids, error);
    if (!found) {
        // On failure the placeholder pushed above must be gone and no partial result left.
        EXPECT_TRUE(grids.empty());
    }
    return found ? "" : error;
}

TEST(FindFootprintGridsTest, FindsEveryGridWithItsKeyInStoreOrder) {
    GridImage image;
    const std::vector<std::uint32_t> grids = StandardGrids(image);
    // Stored in reverse order, pushes at every distance from 5 to 32 bytes.
    for (std::size_t n = 0; n < 48; ++n) {
        // n % 28 runs from 0 to 27, which gives gaps from 5 to 32.
        image.Entry(KeyOf(static_cast<int>(n)), grids[47 - n], 5 + n % 28);
    }
    std::vector<FootprintGrid> found;
    ASSERT_EQ(Search(image, found), "");
    ASSERT_EQ(found.size(), 48u);
    for (std::size_t n = 0; n < 48; ++n) {
        // Results follow the order of the stores in the code, so the first result is the grid with
        // the highest address.
        const std::size_t grid = 47 - n;
        EXPECT_EQ(found[n].key, KeyOf(static_cast<int>(n)));
        EXPECT_EQ(found[n].address, grids[grid]);
        EXPECT_EQ(found[n].width, 1 + grid % 23);
        EXPECT_EQ(found[n].height, 1 + (grid * 5) % 23);
    }
    // Cell (layer 2, row 1, column 0) and the last cell of the record.
    ASSERT_EQ(found[0].cells.size(), kFootprintGridCellCount);
    EXPECT_EQ(found[0].cells[(2 * 25 + 1) * 25], 226u);
    // The last result is grid 0, sized 1 x 1. Its first cell is 0 + 0 + 0 + 1, while cell 2499
    // lies far outside its 3 x 3 used area and stays zero.
    EXPECT_EQ(found[47].cells[0], 1u);
    EXPECT_EQ(found[47].cells[2499], 0u);
}

TEST(FindFootprintGridsTest, TheRunMustHoldExactly48Grids) {
    for (const std::size_t count : {47u, 49u}) {
        GridImage image;
        const std::vector<std::uint32_t> grids = StandardGrids(image, count);
        for (std::size_t n = 0; n < count; ++n) {
            // Each grid has its store and key here, so the length of the run is the only thing
            // that can fail.
            image.Entry(KeyOf(static_cast<int>(n)), grids[n]);
        }
        std::vector<FootprintGrid> found;
        EXPECT_EQ(Search(image, found), "found a run of " + std::to_string(count) + " footprint grids, expected 48");
    }
}

TEST(FindFootprintGridsTest, ImplausibleRecordsEndARunAndShorterRunsAreIgnored) {
    // A run of 3, a grid of width 24 (implausible), 48 grids with widths 23,
    // then one of height 0: only the 48 count.
    GridImage image;
    for (int n = 0; n < 3; ++n) {
        image.Grid(2, 2);
    }
    // Width 24 with its border would need 26 columns, one more than a layer has.
    image.Grid(24, 1);
    std::vector<std::uint32_t> grids;
    for (int n = 0; n < 48; ++n) {
        // Width 23 is the largest that is accepted, as its border takes up the full 25 columns.
        grids.push_back(image.Grid(23, 1 + n % 23));
    }
    image.Grid(1, 0);
    for (int n = 0; n < 48; ++n) {
        image.Entry(KeyOf(n), grids[n]);
    }
    std::vector<FootprintGrid> found;
    ASSERT_EQ(Search(image, found), "");
    // Four records lie before the run, so the first result must not be at the start of the grid
    // section.
    EXPECT_EQ(found.front().address, grids.front());
    EXPECT_EQ(found.front().width, 23u);
}

TEST(FindFootprintGridsTest, ACellOutsideTheMarginMakesTheRecordImplausible) {
    GridImage image;
    std::vector<std::uint32_t> grids = StandardGrids(image, 49);
    std::vector<std::uint8_t> bytes = image.Build();
    std::string error;
    // Grid 0 is 1 x 1: row 3 of layer 0 lies outside its margin.
    const std::optional<PeImage> parsed = ParsePeImage(bytes, error);
    ASSERT_TRUE(parsed);
    // The patch goes into the file's bytes, so the grid's address has to be turned into a file
    // offset first.
    const std::uint32_t offset = *parsed->FileOffsetOf(grids[0]);
    // Row 3 starts 3 * 25 * 4 = 300 bytes into the cells. A 1 x 1 grid uses only rows 0 to 2.
    PutU32(bytes, offset + 8 + (3 * 25 + 0) * 4, 7);
    const std::optional<PeImage> broken = ParsePeImage(bytes, error);
    ASSERT_TRUE(broken);
    std::vector<FootprintGrid> found;
    EXPECT_FALSE(FindFootprintGrids(*parsed, AllKeys(), found, error));
    // The image has no stores in either form, yet here the length of the run is reported: it is
    // checked before the stores are counted.
    EXPECT_EQ(error, "found a run of 49 footprint grids, expected 48");
    // With grid 0 implausible the 48 grids behind it form the run; their stores are missing.
    EXPECT_FALSE(FindFootprintGrids(*broken, AllKeys(), found, error));
    EXPECT_EQ(error, "found 0 footprint grid stores, expected 48");
}

TEST(FindFootprintGridsTest, StoresAndKeysFailWithTheirMessages) {
    struct Case {
        const char* name;
        // arrange writes the code for one case, and expected builds its message from the grid
        // addresses, which are known only once the image exists. The messages give addresses in
        // decimal, so grid 0 at 0x500000 reads 5242880.
        void (*arrange)(GridImage&, const std::vector<std::uint32_t>&);
        std::string (*expected)(const std::vector<std::uint32_t>&);
    };
    const Case cases[] = {
        {"one store missing",
         [](GridImage& image, const std::vector<std::uint32_t>& grids) {
             for (int n = 0; n < 47; ++n) image.Entry(KeyOf(n), grids[n]);
         },
         [](const std::vector<std::uint32_t>&) { return std::string("found 47 footprint grid stores, expected 48"); }},
        {"other base, other scale, other immediate ignored",
         [](GridImage& image, const std::vector<std::uint32_t>& grids) {
             for (int n = 0; n < 47; ++n) image.Entry(KeyOf(n), grids[n]);
             // The key and its call are in order for grid 47, so only the form of the three stores
             // below keeps the count at 47.
             image.PushAndCall(image.Key(KeyOf(47)));
             image.Store(grids[47], 0x85);  // base ebp
             image.Store(grids[47], 0xC6);  // scale 8
             image.Store(grids[47] + 4);    // not a grid
         },
         [](const std::vector<std::uint32_t>&) { return std::string("found 47 footprint grid stores, expected 48"); }},
        {"a grid stored twice",
         [](GridImage& image, const std::vector<std::uint32_t>& grids) {
             for (int n = 0; n < 48; ++n) image.Entry(KeyOf(n), grids[n]);
             image.Store(grids[5]);
         },
         [](const std::vector<std::uint32_t>& grids) {
             return "footprint grid at " + std::to_string(grids[5]) + " is stored twice";
         }},
        {"a push 33 bytes before the call",
         [](GridImage& image, const std::vector<std::uint32_t>& grids) {
             // 33 is one byte past the largest gap that still finds its key.
             for (int n = 0; n < 48; ++n) image.Entry(KeyOf(n), grids[n], n == 0 ? 33 : 5);
         },
         [](const std::vector<std::uint32_t>& grids) {
             return "no building key for the grid at " + std::to_string(grids[0]);
         }},
        {"one key for two grids",
         [](GridImage& image, const std::vector<std::uint32_t>& grids) {
             // Entry writes a second copy of the key at another address, so the clash has to be
             // noticed by the text and not by the pointer.
             for (int n = 0; n < 48; ++n) image.Entry(KeyOf(n == 30 ? 4 : n), grids[n]);
         },
         [](const std::vector<std::uint32_t>&) { return std::string("building_4: building key assigned twice"); }},
        {"a key longer than 32 bytes",
         [](GridImage& image, const std::vector<std::uint32_t>& grids) {
             for (int n = 0; n < 48; ++n) image.Entry(n == 0 ? std::string(33, 'k') : KeyOf(n), grids[n]);
         },
         [](const std::vector<std::uint32_t>& grids) {
             return "no building key for the grid at " + std::to_string(grids[0]);
         }},
        {"a call far beyond the window",
         [](GridImage& image, const std::vector<std::uint32_t>& grids) {
             image.PushAndCall(image.Key(KeyOf(0)));
             // The call ends up 5 + 1024 + 2 = 1031 bytes before the store's opcode. A call 1017
             // bytes before it is still found in the test of the nearest call.
             image.Nops(1024);
             image.Store(grids[0]);
             for (int n = 1; n < 48; ++n) image.Entry(KeyOf(n), grids[n]);
         },
         [](const std::vector<std::uint32_t>& grids) {
             return "no building key for the grid at " + std::to_string(grids[0]);
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        GridImage image;
        // Each case starts from a fresh image, so no code or keys carry over.
        const std::vector<std::uint32_t> grids = StandardGrids(image);
        test.arrange(image, grids);
        std::vector<FootprintGrid> found;
        EXPECT_EQ(Search(image, found), test.expected(grids));
    }
}

TEST(FindFootprintGridsTest, TheNearestCallWithAKeyPushWins) {
    GridImage image;
    const std::vector<std::uint32_t> grids = StandardGrids(image);
    image.Key("unknown");
    for (int n = 0; n < 48; ++n) {
        image.PushAndCall(image.Key(KeyOf(n)), 32);       // the key push, 32 bytes before its call
        // The pushed key is in the list, since n + 48 is at most 95, and its call is nearer than
        // the right one. Only the call's target rules it out, and a search that ignored the target
        // would return this key.
        image.PushAndCall(image.Key(KeyOf(n + 48)), 5, kImageBase + 0x900000);  // a call outside every section
        image.Nops(30);
        // The strings take up little more than 1,100 bytes, so 0x7000 lies beyond them. This
        // nearest call must be passed over and the search go on backwards.
        image.PushAndCall(kKeyBase + 0x7000);             // a push of no string
        // From the key call to the store's opcode: 5 for the call, 10 for the second pair, 30, 10
        // for the third pair, 960, and 2 for the mov make 1017.
        image.Nops(960);                                  // the key call 1017 bytes before the store
        image.Store(grids[n]);
    }
    std::vector<FootprintGrid> found;
    ASSERT_EQ(Search(image, found), "");
    EXPECT_EQ(found[0].key, KeyOf(0));
    EXPECT_EQ(found[47].key, KeyOf(47));
    EXPECT_EQ(found[12].key, KeyOf(12));
    // Keys must be in the building list, with their case.
    std::set<std::string> keys = AllKeys();
    keys.erase(KeyOf(12));
    // Differs from the removed key only in its first letter, so a comparison that ignored case
    // would still accept grid 12.
    keys.insert("Building_12");
    EXPECT_EQ(Search(image, found, 0, keys), "no building key for the grid at " + std::to_string(grids[12]));
}

TEST(FindFootprintGridsTest, AGridMustLieInOneSectionsStoredBytes) {
    GridImage image;
    const std::vector<std::uint32_t> grids = StandardGrids(image);
    for (int n = 0; n < 48; ++n) {
        image.Entry(KeyOf(n), grids[n]);
    }
    std::vector<FootprintGrid> found;
    // The last two cells of grid 47 move to the other section. The message names its key, so the
    // grid was still counted in the run and matched before its cells were found to be split.
    EXPECT_EQ(Search(image, found, 8), "building_47: grid not backed by file data");
}

// A line of the listing holds its whole key and ends with its line feed,
// however long the key is.
TEST(FootprintLineTest, KeysOfAnyLengthAreWrittenWhole) {
    struct Case {
        std::string key;
        std::string line;
    };
    const std::string long_key(200, 'k');
    const Case cases[] = {
        {"hut", "hut              0x00401a2c 3x2\n"},
        {std::string(16, 'b'), std::string(16, 'b') + " 0x00401a2c 3x2\n"},
        {long_key, long_key + " 0x00401a2c 3x2\n"},
    };
    // A key is padded to 16 columns and followed by one space, so hut gets 13 + 1 spaces. Keys of
    // 16 characters or more get just the one space.
    for (const Case& c : cases) {
        EXPECT_EQ(FootprintLine({c.key, 0x00401a2c, 3, 2, {}}), c.line) << c.key.size();
    }
}

TEST(FindFootprintGridsTest, ShortAndEmptyFilesHaveNoRun) {
    GridImage image;
    std::vector<FootprintGrid> found;
    // The image holds a single ret and no grids. It still parses, and the search reports a run of
    // 0 instead of an image error.
    EXPECT_EQ(Search(image, found), "found a run of 0 footprint grids, expected 48");
}

#ifdef TDM_FIXTURE_FOOTPRINTS
// The immediates of `movl $imm, disp(%esi,%reg,4)` in objdump -d's listing.
std::vector<std::uint32_t> ObjdumpGridStores(const std::string& path) {
    std::vector<std::uint32_t> stores;
    const std::string command = "objdump -d '" + path + "'";
    // pclose is the deleter, so the pipe is closed on each way out of the function.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) {
        return stores;
    }
    // objdump writes the source first, so the captured group is the stored immediate. The base
    // must be esi and the scale 4, while the index may be another register; this matches the form
    // that Store builds.
    const std::regex store(R"(movl\s+\$0x([0-9a-f]+),0x[0-9a-f]+\(%esi,%e[a-z]+,4\))");
    char line[512];
    while (fgets(line, sizeof line, pipe.get()) != nullptr) {
        std::cmatch match;
        if (std::regex_search(line, match, store)) {
            // The captured text has no 0x prefix, so the base 16 is given explicitly.
            stores.push_back(static_cast<std::uint32_t>(std::stoul(match[1].str(), nullptr, 16)));
        }
    }
    return stores;
}

TEST(FindFootprintGridsTest, ListsTheFixtureExecutablesGridsAsObjdumpSeesTheStores) {
    // The listing serves twice: its first column supplies the building keys, and its full text is
    // the expected output.
    const std::string listing = test::ReadFileBytes(TDM_FIXTURE_FOOTPRINTS);
    ASSERT_FALSE(listing.empty());
    std::set<std::string> keys;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        // The closing line with the total goes through here too, so its number joins the set as
        // one more key.
        keys.insert(line.substr(0, line.find(' ')));
    }
    const std::string file = test::ReadFileBytes(TDM_FIXTURE_EXECUTABLE);
    std::string error;
    const std::optional<PeImage> image = ParsePeImage(std::vector<std::uint8_t>(file.begin(), file.end()), error);
    ASSERT_TRUE(image) << error;
    std::vector<FootprintGrid> grids;
    ASSERT_TRUE(FindFootprintGrids(*image, keys, grids, error)) << error;
    std::string ours;
    std::vector<std::uint32_t> addresses;
    for (const FootprintGrid& grid : grids) {
        char line[96];
        // The buffer is large enough for these lines: a found key has at most 32 bytes and the
        // sides at most two digits, which makes 50 characters with the line feed.
        std::snprintf(line, sizeof line, "%-16s 0x%08x %ux%u\n", grid.key.c_str(), grid.address, grid.width,
                      grid.height);
        ours += line;
        addresses.push_back(grid.address);
    }
    ours += std::to_string(grids.size()) + " footprints\n";
    EXPECT_EQ(ours, listing);
    const std::vector<std::uint32_t> theirs = ObjdumpGridStores(TDM_FIXTURE_EXECUTABLE);
    ASSERT_FALSE(theirs.empty()) << "objdump -d printed no stores (scripts/setup.sh installs binutils)";
    // Compares order as well as content: the grids must come in the order in which objdump meets
    // their stores, with no store left over on either side.
    EXPECT_EQ(addresses, theirs);
    // Grid 1 (2 x 3 and its border): a cell of the building takes land
    // (layer 0), is built with the grid's number + 1 beside it (layer 1) and
    // is body (layer 3); a border cell is margin and no body.
    const auto cell = [&](int layer, int row, int column) { return grids[1].cells[(layer * 25 + row) * 25 + column]; };
    EXPECT_EQ(cell(0, 1, 1), 0x80000011u);
    // The shift binds tighter than the or, so this is 0x20800, with the 2 for grid 1 in the upper
    // half.
    EXPECT_EQ(cell(1, 1, 1), 0x800u | 2u << 16);
    EXPECT_EQ(cell(3, 1, 1), 1u);
    // Row 4 and column 3 are the far corner of the border, one past height 3 and width 2 when the
    // near border is row 0 and column 0.
    EXPECT_EQ(cell(0, 4, 3), 0x200u);
    EXPECT_EQ(cell(3, 4, 3), 0u);
}
#endif

}  // namespace
}  // namespace tdm::convert
