// Thread samples, stack copies and the memory map's code-address text on
// this test program's own threads and mappings; the crash filter's import
// entry.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <dlfcn.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include "os/ThreadId.h"
#include "platform/CodeMap.h"
#include "platform/CrashFilter.h"
#include "platform/ImportTable.h"
#include "platform/ThreadSampler.h"

// The loop reads its flag with the compiler's builtin, which stays inline in
// unoptimised builds too, so every sample lands in this function.
extern "C" __attribute__((noinline, used)) void TdmSpinForSample(bool* stop, std::atomic<std::uint32_t>* tid) {
    // Storing the id tells the waiting test that the thread has started and which thread to
    // sample.
    tid->store(tdm::os::CurrentThreadId());
    while (!__atomic_load_n(stop, __ATOMIC_RELAXED)) {
        // The pause instruction is the x86 hint for a busy loop; it makes no call, so the
        // instruction pointer stays in this function.
        asm volatile("pause");
    }
}

namespace tdm::platform {
namespace {

TEST(ThreadSampler, ASpinningThreadIsSampledInsideItsFunctionAndGoesOn) {
    bool stop = false;
    // Zero means that the spinner has not yet published its id.
    std::atomic<std::uint32_t> tid{0};
    std::thread spinner(&TdmSpinForSample, &stop, &tid);
    while (tid.load() == 0) {
        std::this_thread::yield();
    }
    pthread_attr_t attributes;
    // pthread_getattr_np reads the attributes of the running thread. The stack they describe runs
    // from stack_low up to, but not including, stack_low plus stack_size.
    ASSERT_EQ(pthread_getattr_np(spinner.native_handle(), &attributes), 0);
    void* stack_low = nullptr;
    std::size_t stack_size = 0;
    ASSERT_EQ(pthread_attr_getstack(&attributes, &stack_low, &stack_size), 0);
    pthread_attr_destroy(&attributes);
    const auto low = reinterpret_cast<std::uintptr_t>(stack_low);
    int inside = 0;
    // Sampling the same thread repeatedly also requires each call to leave it in a state that the
    // next one can sample.
    for (int i = 0; i < 20; ++i) {
        ThreadRegisters registers;
        std::uintptr_t stack[64];
        std::size_t words = 0;
        ASSERT_TRUE(SampleThread(tid.load(), registers, stack, 64, words)) << i;
        // With eight-byte words this is 512 bytes; the full count shows that the copy was not cut
        // short.
        EXPECT_EQ(words, 64u);
        Dl_info info{};
        // dladdr can succeed and still leave dli_sname null when no symbol fits, so the name is
        // tested before strcmp. The extern "C" linkage lets the plain name be compared without
        // demangling.
        if (dladdr(reinterpret_cast<void*>(registers.rip), &info) != 0 && info.dli_sname != nullptr &&
            std::strcmp(info.dli_sname, "TdmSpinForSample") == 0) {
            ++inside;
        }
        // The stack pointer is the spinner's, inside its own stack.
        EXPECT_GE(registers.rsp, low);
        EXPECT_LT(registers.rsp, low + stack_size);
    }
    EXPECT_EQ(inside, 20);
    __atomic_store_n(&stop, true, __ATOMIC_RELAXED);
    // The join returns only when the spinner runs on after its last sample and sees the flag,
    // which is the proof that sampling did not leave it stopped.
    spinner.join();
}

TEST(ThreadSampler, NoSuchThreadIsNotSampled) {
    ThreadRegisters registers;
    std::uintptr_t stack[4];
    // Starting from 7 shows that the failing call itself sets the count to zero.
    std::size_t words = 7;
    // Linux keeps thread ids at or below 4194304, so no thread can have this one.
    EXPECT_FALSE(SampleThread(0x7FFFFFF0u, registers, stack, 4, words));
    EXPECT_EQ(words, 0u);
}

TEST(ThreadSampler, AStackCopyStopsAtTheFirstUnmappedPage) {
    const long page = sysconf(_SC_PAGESIZE);
    auto* block = static_cast<std::uint8_t*>(
        mmap(nullptr, static_cast<std::size_t>(page) * 2, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(block, MAP_FAILED);
    ASSERT_EQ(munmap(block + page, static_cast<std::size_t>(page)), 0);
    // Three words are left before the unmapped page: with eight-byte words and a 4096-byte page
    // the copy starts at offset 4072.
    auto* last = reinterpret_cast<std::uintptr_t*>(block + page) - 3;
    last[0] = 11;
    last[1] = 22;
    last[2] = 33;
    std::uintptr_t words[400] = {};
    // Of the 400 words asked for, only the three in front of the border can be copied; the rest
    // must be left out without a fault.
    EXPECT_EQ(CopyStackWords(reinterpret_cast<std::uintptr_t>(last), words, 400), 3u);
    EXPECT_EQ(words[0], 11u);
    EXPECT_EQ(words[2], 33u);
    EXPECT_EQ(CopyStackWords(reinterpret_cast<std::uintptr_t>(block + page), words, 4), 0u);
    munmap(block, static_cast<std::size_t>(page));
}

TEST(CodeMap, CodeAddressesNameTheirFileAndOffsetAndOthersOnlyTheirNumber) {
    static CodeMap map;  // large: not on the stack
    ASSERT_TRUE(map.Load());
    const auto code = reinterpret_cast<std::uintptr_t>(&TdmSpinForSample);
    const auto in_libc = reinterpret_cast<std::uintptr_t>(&::write);
    int local = 0;
    // A stack variable lies in memory that is mapped but normally not executable, so being mapped
    // is not enough to count as code.
    const auto data = reinterpret_cast<std::uintptr_t>(&local);
    EXPECT_TRUE(map.IsCode(code));
    EXPECT_TRUE(map.IsCode(in_libc));
    EXPECT_FALSE(map.IsCode(data));
    EXPECT_FALSE(map.IsCode(0x1000));
    // One address lies in this program and one in the C library, and dladdr supplies the expected
    // file and load base independently of the map.
    for (const std::uintptr_t address : {code, in_libc}) {
        Dl_info info{};
        ASSERT_NE(dladdr(reinterpret_cast<void*>(address), &info), 0);
        // The map names the file itself, not the link the loader went through.
        char real[4096];
        ASSERT_NE(realpath(info.dli_fname, real), nullptr);
        const char* slash = std::strrchr(real, '/');
        char expected[4400];
        // The number is the low half of the address and the offset counts from the load base: for
        // base 0x7f0000000000 and address 0x7f0000001a30 the text is 00001a30, the file name and
        // +0x1a30.
        std::snprintf(expected, sizeof expected, "%08x %s+0x%x", static_cast<unsigned>(address & 0xFFFFFFFFu),
                      slash != nullptr ? slash + 1 : real,
                      static_cast<unsigned>((address - reinterpret_cast<std::uintptr_t>(info.dli_fbase)) &
                                            0xFFFFFFFFu));
        char text[CodeMap::kTextSize];
        map.Describe(address, text, sizeof text);
        EXPECT_STREQ(text, expected);
    }
    char text[CodeMap::kTextSize];
    // An address in no mapped file yields only its low 32 bits, so the leading 12 of 0x123456789A
    // is dropped.
    map.Describe(0x123456789A, text, sizeof text);
    EXPECT_STREQ(text, "3456789a");
}

// The body can be empty because the test only compares this function's address and raises no
// crash.
void NoteCrash(const CrashReport&) {}

TEST(CrashFilter, TheFilterIsSetThroughTheImportEntryAndATableWithoutItChangesNothing) {
    // Each call returns the filter that was set before it, so the second one must hand back
    // NoteCrash while clearing it.
    EXPECT_EQ(kernel32::SetUnhandledExceptionFilter(&NoteCrash), nullptr);
    EXPECT_EQ(kernel32::SetUnhandledExceptionFilter(nullptr), &NoteCrash);
    ImportTable empty;
    ImportTable* previous = SetGameImports(&empty);
    // With the empty table in place the call finds no entry to go through and answers null without
    // storing the filter.
    EXPECT_EQ(kernel32::SetUnhandledExceptionFilter(&NoteCrash), nullptr);
    EXPECT_EQ(InstallUnhandledFilter(nullptr), nullptr);  // nothing was set
    // The table is a local variable, so the previous one has to be put back before this test
    // returns.
    SetGameImports(previous);
    EXPECT_EQ(CrashCodeOfSignal(SIGSEGV), kAccessViolation);
    EXPECT_EQ(CrashCodeOfSignal(SIGABRT), kStackBufferOverrun);
    // A signal that is not treated as a crash has the code 0.
    EXPECT_EQ(CrashCodeOfSignal(SIGTERM), 0u);
}

}  // namespace
}  // namespace tdm::platform
