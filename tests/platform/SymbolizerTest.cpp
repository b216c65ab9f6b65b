/*
 * Checks how a code address is turned into text: a demangled name with a displacement for an
 * exported function, a file name with an offset for code without an exported name, and eight hex
 * digits for an address that no file covers. Describe gives the tests the complete text, and the
 * bounded formatter is measured against it. The probe functions stand in a named namespace because
 * their names must reach the dynamic symbol table. The last test sends frames of a captured call
 * stack through the same path.
 */
#include "platform/Symbolizer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

// Functions with external linkage, so that the program exports them.
namespace tdm::platform::symbolizer_probe {

__attribute__((noinline)) int ProbeFunction(int value) {
    return value * 3 + 1;
}

// Without inlining this function keeps a frame of its own, so the captured stack holds a return
// address inside it.
__attribute__((noinline)) std::size_t CaptureFromProbe(void** frames, std::size_t capacity) {
    const std::size_t count = CaptureCallStack(frames, capacity);
    asm volatile("" ::: "memory");  // keeps the call from becoming a tail call
    return count;
}

}  // namespace tdm::platform::symbolizer_probe

namespace tdm::platform {
namespace {

__attribute__((noinline)) int HiddenFunction(int value) {
    return value + 5;
}

std::string Describe(const void* address) {
    // The text starts non-empty, so a symbolizer that appended to it or left it alone would fail
    // the exact comparisons.
    std::string text = "stale";
    SymbolizeCodeAddress(text, address);
    return text;
}

const void* CodeAt(const void* function, std::size_t offset) {
    return static_cast<const char*>(function) + offset;
}

TEST(SymbolizerTest, ExportedFunctionGivesItsDemangledNameAndDisplacement) {
    ASSERT_TRUE(SymbolsReady()) << "the program is linked with -rdynamic";
    const void* probe = reinterpret_cast<const void*>(&symbolizer_probe::ProbeFunction);
    EXPECT_EQ(Describe(CodeAt(probe, 0)), "tdm::platform::symbolizer_probe::ProbeFunction(int)+0x0 (dll)");
    EXPECT_EQ(Describe(CodeAt(probe, 0x2)), "tdm::platform::symbolizer_probe::ProbeFunction(int)+0x2 (dll)");
}

TEST(SymbolizerTest, UnexportedCodeGivesTheFileNameAndOffset) {
    std::string own(4096, '\0');
    // readlink writes no terminating null and returns -1 on failure; the max turns that into an
    // empty string instead of a huge size.
    own.resize(static_cast<std::size_t>(std::max<ssize_t>(0, ::readlink("/proc/self/exe", own.data(), own.size()))));
    const std::string own_name = own.substr(own.find_last_of('/') + 1);

    const std::string text = Describe(reinterpret_cast<const void*>(&HiddenFunction));
    EXPECT_TRUE(std::regex_match(text, std::regex(own_name + "\\+0x[0-9a-f]+"))) << text;
}

TEST(SymbolizerTest, AddressOutsideEveryFileGivesEightHexDigits) {
    void* page = ::mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(page, MAP_FAILED);
    char expected[16];
    // Only the low 32 bits are expected: a page at 0x7f0012345000 gives 12345000.
    std::snprintf(expected, sizeof expected, "%08x",
                  static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(page) & 0xFFFFFFFFu));
    EXPECT_EQ(Describe(page), expected);
    EXPECT_EQ(Describe(reinterpret_cast<const void*>(std::uintptr_t{0x1234})), "00001234");
    ::munmap(page, 4096);
}

TEST(SymbolizerTest, FormatIsBoundedByTheBuffer) {
    const void* probe = reinterpret_cast<const void*>(&symbolizer_probe::ProbeFunction);
    const std::string full = Describe(probe);
    char buffer[8];
    // The returned length is that of the whole text, as with snprintf, while the buffer holds
    // seven characters and the terminator.
    EXPECT_EQ(FormatCodeAddress(probe, buffer, sizeof buffer), static_cast<int>(full.size()));
    EXPECT_EQ(std::string(buffer), full.substr(0, 7));
}

TEST(SymbolizerTest, CapturedCallStackNamesTheCaller) {
    std::vector<void*> frames(32);
    const std::size_t count = symbolizer_probe::CaptureFromProbe(frames.data(), frames.size());
    ASSERT_GT(count, 1u);
    ASSERT_LE(count, frames.size());
    bool found = false;
    for (std::size_t i = 0; i < count; ++i) {
        // rfind with position 0 can match only at the start, so this is a prefix test; the
        // displacement after the parameter list is left open.
        found = found || Describe(frames[i]).rfind("tdm::platform::symbolizer_probe::CaptureFromProbe(", 0) == 0;
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(CaptureCallStack(frames.data(), 0), 0u);
}

}  // namespace
}  // namespace tdm::platform
