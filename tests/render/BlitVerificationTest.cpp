// The blit self-test drivers through "call-drive": the exact log lines, the
// digest against a Python FNV-1a over the buffers each driver folded, the
// per-case counters, the golden rows at their counts and not at others, the
// contracts, and that the pixel format and the renderer slot come back as
// they were. Then the headless runner and the windowed-flag setter.
#include "render/blit/BlitVerification.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/ImageMagick.h"
#include "render/RenderTestSupport.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "render/RenderCounters.h"
#include "render/Renderer.h"
#include "render/blit/Blit.h"
#include "render/blit/BlitKernels.h"
#include "render/blit/HeadlessRunner.h"
#include "support/TestSupport.h"

namespace tdm::render {
namespace {

// The lookup result is dereferenced unchecked, so the label must name an existing counter.
// Counters keep running across tests, which is why callers compare a reading taken before a run
// with one taken after it.
std::uint64_t Calls(const char* label) { return foundation::FindCounter(label)->calls.load(); }
std::uint64_t Failures(const char* label) { return foundation::FindCounter(label)->failures.load(); }

// One row ties the name passed to CallDrive to the word in that driver's log line and to the
// counter its cases bump.
struct Driver {
    const char* counter;
    const char* digest;        // null: the frame and image driver's own line
    const char* per_case;      // the counter bumped once per case, or null
};

// The selector row names the same counter twice: the one that starts the driver is also the one it
// bumps per case. The first row has neither a digest word nor a per-case counter, so the checks
// that need them are skipped for it.
const Driver kDrivers[] = {
    {kCounterBlitUi32, nullptr, nullptr},
    {kCounterBlitDepth32, "depth", kCounterBlitDepthVerified},
    {kCounterBlitDepthLit32, "lit", kCounterBlitLitVerified},
    {kCounterBlitDepthRamp32, "ramp", kCounterBlitRampVerified},
    {kCounterBlitShadow32, "shadow", kCounterBlitShadowVerified},
    {kCounterBlitWaterFull, "water", kCounterBlitWaterVerified},
    {kCounterBlitSelectorVerified, "selector", kCounterBlitSelectorVerified},
    {kCounterBlitActorSelect, "extra", kCounterBlitExtraVerified},
};

// For the depth row and a count of 3 this gives "autotest: blit-digest depth count=3 hash=". A row
// with a null digest has no count here; LoggedDigest expects it after the hash, as " cases=3".
std::string ExpectedPrefix(const Driver& d, int count) {
    return d.digest == nullptr ? "autotest: blit-drive hash="
                               : "autotest: blit-digest " + std::string(d.digest) + " count=" +
                                     std::to_string(count) + " hash=";
}

// The digest of a logged line; the line must have the driver's exact form.
std::string LoggedDigest(const Driver& d, int count, const std::vector<std::string>& lines) {
    const std::string prefix = ExpectedPrefix(d, count);
    const std::string suffix = d.digest == nullptr ? " cases=" + std::to_string(count) : "";
    for (const std::string& line : lines) {
        // The strict size test demands at least one character between prefix and suffix. It also
        // keeps the two from overlapping, so the length computed for substr below cannot wrap
        // around.
        if (line.rfind(prefix, 0) == 0 && line.size() > prefix.size() + suffix.size() &&
            line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0) {
            const std::string digits = line.substr(prefix.size(), line.size() - prefix.size() - suffix.size());
            // Only an unsigned decimal number counts as a digest; a line with anything else in
            // that place is passed over and the search goes on.
            if (std::regex_match(digits, std::regex("[0-9]+"))) {
                return digits;
            }
        }
    }
    // ADD_FAILURE does not end the test, so the caller carries on with an empty string, which
    // equals no real digest.
    ADD_FAILURE() << "no line \"" << prefix << "<digest>" << suffix << "\"";
    return "";
}

// DumpBuffer is handed only the buffer, so it finds its output stream here. The pointer refers to
// a stream local to one loop pass, so it is valid only while the hook is installed.
std::ofstream* g_dump = nullptr;

// Each record is one byte of element size, four bytes of element count in host byte order, then
// the raw elements. Three 16-bit values take 1 + 4 + 6 = 11 bytes. The digest script has to read
// the same layout.
void DumpBuffer(const void* data, std::size_t element_bytes, std::size_t count) {
    const auto size = static_cast<std::uint8_t>(element_bytes);
    const auto elements = static_cast<std::uint32_t>(count);
    g_dump->write(reinterpret_cast<const char*>(&size), 1);
    g_dump->write(reinterpret_cast<const char*>(&elements), 4);
    g_dump->write(static_cast<const char*>(data), static_cast<std::streamsize>(element_bytes * count));
}

// A renderer registered as the game's, with flags the drivers must not touch.
class BlitDrivers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Blit::InstallVerificationDrivers());
        // Saved before SetPixelFormat overwrites it, so that TearDown can put it back.
        saved_format_ = game::GameContext::Get().pixelFormat;
        game::SetPixelFormat(true, nullptr, 0);
        // Recognisable values that ExpectGameStateKept looks for after a driver has run.
        game_renderer_.zoomLevel = 2;
        game_renderer_.width = 640;
        game_renderer_.surfaceMode = 1;
        game_renderer_.dirty = 1;
        game_renderer_.is555 = 1;
        previous_ = game::SetRenderer(&game_renderer_);
    }
    void TearDown() override {
        // The registered renderer is a member of this fixture and dies with it, so the global slot
        // must get its earlier pointer back first.
        game::SetRenderer(previous_);
        game::GameContext::Get().pixelFormat = saved_format_;
    }
    void ExpectGameStateKept() {
        const game::PixelFormat& format = game::GameContext::Get().pixelFormat;
        // These are the values for five bits per channel. 0x7BDE clears the lowest bit of each
        // channel and 0x739C the lowest two; the greys hold 7, 15 and 22 in all three channels,
        // for instance 7 << 10 | 7 << 5 | 7 = 0x1CE7.
        EXPECT_EQ(format.halfMask, 0x7BDE);
        EXPECT_EQ(format.quarterMask, 0x739C);
        EXPECT_EQ(format.white, 0x7FFF);
        EXPECT_EQ(format.grey25, 0x1CE7);
        EXPECT_EQ(format.grey50, 0x3DEF);
        EXPECT_EQ(format.grey75, 0x5AD6);
        EXPECT_EQ(game::GetRenderer(), &game_renderer_);
        EXPECT_EQ(game_renderer_.zoomLevel, 2);
        EXPECT_EQ(game_renderer_.width, 640);
        EXPECT_EQ(game_renderer_.surfaceMode, 1);
        EXPECT_EQ(game_renderer_.dirty, 1);
        EXPECT_TRUE(game_renderer_.lightBuffer.empty());
    }

    Renderer game_renderer_;
    Renderer* previous_ = nullptr;
    game::PixelFormat saved_format_;
};

TEST_F(BlitDrivers, LogTheDigestOfEveryFoldedBufferAndCountTheirCases) {
    const tdm::test::ScratchDirectory scratch("blit-drivers");
    for (const Driver& d : kDrivers) {
        SCOPED_TRACE(d.counter);
        constexpr int kCases = 3;
        const std::filesystem::path dump_path = scratch.path() / (std::string(d.counter) + ".dump");
        std::ofstream dump(dump_path, std::ios::binary);
        g_dump = &dump;
        // The hook is in place for the first run only, so the dump holds the buffers of exactly
        // one run and the repeat runs below write nothing to it.
        SetBlitDigestHook(&DumpBuffer);
        const std::uint64_t cases_before = d.per_case != nullptr ? Calls(d.per_case) : 0;
        const std::uint64_t alias_before = Calls(kCounterBlitWaterAliasVerified);
        const std::vector<std::string> first = test::CallDrive(d.counter, kCases);
        SetBlitDigestHook(nullptr);
        // Closing flushes the stream; the script reads the file by path and would otherwise find
        // it cut short.
        dump.close();
        const std::string digest = LoggedDigest(d, kCases, first);
        if (d.per_case != nullptr) {
            EXPECT_EQ(Calls(d.per_case), cases_before + kCases);
        }
        if (d.digest != nullptr && std::strcmp(d.digest, "water") == 0) {
            // The water driver makes 14 alias checks per case, so three cases add 42.
            EXPECT_EQ(Calls(kCounterBlitWaterAliasVerified), alias_before + kCases * 14);
        }
        std::string output;
        ASSERT_TRUE(tdm::test::RunProgram(TDM_PYTHON, {TDM_BLIT_DIGEST_SCRIPT, dump_path.string()}, output)) << output;
        // The script computes the digest from the dumped bytes and prints it with a newline, so a
        // match ties the logged number to the buffers' real content.
        EXPECT_EQ(output, digest + "\n");
        // The same count gives the same digest; another count another one.
        EXPECT_EQ(LoggedDigest(d, kCases, test::CallDrive(d.counter, kCases)), digest);
        EXPECT_NE(LoggedDigest(d, kCases + 1, test::CallDrive(d.counter, kCases + 1)), digest);
        ExpectGameStateKept();
    }
}

TEST_F(BlitDrivers, NoCaseLogsTheStartValue) {
    for (const Driver& d : kDrivers) {
        for (const int count : {0, -4}) {
            SCOPED_TRACE(std::string(d.counter) + " " + std::to_string(count));
            // With no case nothing is folded, and the digest stays at the 32-bit FNV-1a offset
            // basis. The negative count must appear in the log line as given, "-4".
            EXPECT_EQ(LoggedDigest(d, count, test::CallDrive(d.counter, count)), "2166136261");
        }
    }
}

// Each golden row is compared at its count, and only there; the contracts of
// the extra driver hold.
TEST_F(BlitDrivers, GoldenRowsMatchAtTheirCountsOnly) {
    // Seven is also the number of rows in kDrivers that have a digest word, and the search below
    // needs one of them for each golden row.
    ASSERT_EQ(BlitGoldenRows().size(), 7u);
    for (const BlitGoldenRow& row : BlitGoldenRows()) {
        SCOPED_TRACE(row.name);
        const Driver* driver = nullptr;
        for (const Driver& d : kDrivers) {
            if (d.digest != nullptr && std::strcmp(d.digest, row.name) == 0) driver = &d;
        }
        ASSERT_NE(driver, nullptr);
        const std::uint64_t checks = Calls(kCounterBlitDriverGolden);
        const std::uint64_t failures = Failures(kCounterBlitDriverGolden);
        const std::vector<std::string> lines = test::CallDrive(driver->counter, row.count);
        EXPECT_EQ(LoggedDigest(*driver, row.count, lines), std::to_string(row.digest));
        // At the recorded count the driver compares its digest with the golden row once, and that
        // comparison succeeds.
        EXPECT_EQ(Calls(kCounterBlitDriverGolden), checks + 1);
        EXPECT_EQ(Failures(kCounterBlitDriverGolden), failures);
        // One case fewer still logs a digest, but the golden counter must stay where it was, since
        // the row applies to its own count alone.
        const std::vector<std::string> other = test::CallDrive(driver->counter, row.count - 1);
        EXPECT_NE(LoggedDigest(*driver, row.count - 1, other), "");
        EXPECT_EQ(Calls(kCounterBlitDriverGolden), checks + 1);
        ExpectGameStateKept();
    }
}

TEST(BlitGolden, TheCodeTableIsTheRecordedFile) {
    std::ifstream file(TDM_BLIT_GOLDEN);
    ASSERT_TRUE(file) << TDM_BLIT_GOLDEN;
    std::vector<std::string> recorded;
    std::string name;
    std::int64_t count = 0;
    std::uint32_t digest = 0;
    // Extraction stops at the end of the file or at the first malformed entry. A bad entry leaves
    // the list short, so the comparison fails. Order matters as well, because whole vectors are
    // compared.
    while (file >> name >> count >> digest) {
        recorded.push_back(name + " " + std::to_string(count) + " " + std::to_string(digest));
    }
    std::vector<std::string> table;
    for (const BlitGoldenRow& row : BlitGoldenRows()) {
        table.push_back(std::string(row.name) + " " + std::to_string(row.count) + " " + std::to_string(row.digest));
    }
    EXPECT_EQ(recorded, table);
}

// A kernel that writes into the frame it reads breaks the byte contract,
// which the extra driver reports.
TEST_F(BlitDrivers, ExtraDriverReportsAByteBlitterThatChangesItsSource) {
    // The table is installed by address, so it has to outlive the run. It starts as a copy of the
    // real kernels, and only one entry is replaced.
    static BlitKernels scribbling;
    scribbling = RealBlitKernels();
    scribbling.rleMax8 = [](std::uint8_t* bytes, const std::uint8_t* frame, SpanRect rect, bool half) {
        BlitRleMax8(bytes, frame, rect, half);
        // XOR changes the byte whatever it held, where storing a fixed value could happen to
        // match. The real blit runs first, so its output is still made from the unchanged frame.
        const_cast<std::uint8_t*>(frame)[0] ^= 0x80;
    };
    const BlitKernels* previous = SetBlitKernels(&scribbling);
    const std::uint64_t failures = Failures(kCounterBlitDriverGolden);
    const std::vector<std::string> lines = test::CallDrive(kCounterBlitActorSelect, 2);
    // Restored before the expectations, so later tests run with the earlier kernels whatever the
    // outcome here.
    SetBlitKernels(previous);
    // The two cases add four failures in total.
    EXPECT_EQ(Failures(kCounterBlitDriverGolden), failures + 4);
    bool reported = false;
    for (const std::string& line : lines) {
        reported = reported || line.find("byte blitter changed its source") != std::string::npos;
    }
    EXPECT_TRUE(reported);
}

TEST(HeadlessRunner, RunsTheInstalledRunnerOrEndsWithFive) {
    // The runner is global state, so the test clears it first instead of relying on what ran
    // before, and clears it again after the last runner.
    SetHeadlessRunner(nullptr);
    EXPECT_EQ(RunHeadlessRunner(), 5);
    SetHeadlessRunner([] { return 0; });
    EXPECT_EQ(RunHeadlessRunner(), 0);
    SetHeadlessRunner([] { return 42; });
    // The runner's result comes back unchanged, and 5 stands for no runner installed.
    EXPECT_EQ(RunHeadlessRunner(), 42);
    SetHeadlessRunner(nullptr);
    EXPECT_EQ(RunHeadlessRunner(), 5);

    game::GameContext& context = game::GameContext::Get();
    const std::uint8_t saved = context.windowed;
    // The setter returns the global context itself, and it stores 7 as 7 without reducing it to 0
    // or 1.
    EXPECT_EQ(&SetWindowedFlag(7), &context);
    EXPECT_EQ(context.windowed, 7);
    SetWindowedFlag(saved);
}

}  // namespace
}  // namespace tdm::render
