/*
 * Exercises three questions put to the running system: whether a range of memory can be read,
 * whether a module is loaded, and whether the game window can be asked to close. Each test builds
 * its own conditions, with pages it maps and protects itself, the program's own file name, or
 * windows on SDL's offscreen driver. The window test depends on its order, since it first needs a
 * process without video, then a foreign window alone, and only then the game window.
 */
#include "platform/SystemServices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <SDL3/SDL.h>
#include <sys/mman.h>
#include <unistd.h>

#include "foundation/TextConversion.h"

namespace tdm::platform {
namespace {

TEST(SystemServicesTest, ReadableMemoryMustLieInOneReadableMapping) {
    const std::vector<char> buffer(1000, 'x');
    EXPECT_TRUE(IsReadableMemory(buffer.data(), buffer.size()));
    EXPECT_FALSE(IsReadableMemory(nullptr, 1));
    EXPECT_FALSE(IsReadableMemory(buffer.data(), SIZE_MAX)) << "a length that wraps the address space";

    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // Three adjacent pages end up as readable, protected and unmapped in that order, so a range
    // can be made to stop at a border or to cross it.
    void* pages = ::mmap(nullptr, 3 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    char* first = static_cast<char*>(pages);
    ASSERT_EQ(::mprotect(first + page, page, PROT_NONE), 0);  // a guard page
    ASSERT_EQ(::munmap(first + 2 * page, page), 0);           // and nothing behind it

    EXPECT_TRUE(IsReadableMemory(first, page));
    // The last eight bytes end exactly at the border, which shows that the end of the range is
    // exclusive.
    EXPECT_TRUE(IsReadableMemory(first + page - 8, 8));
    EXPECT_FALSE(IsReadableMemory(first + page - 8, 16)) << "runs into the guard page";
    EXPECT_FALSE(IsReadableMemory(first + page, 1));
    EXPECT_FALSE(IsReadableMemory(first + 2 * page, 1));
    ::munmap(first, 2 * page);
}

TEST(SystemServicesTest, LoadedModulesAreFoundByFileName) {
    std::string own(4096, '\0');
    own.resize(static_cast<std::size_t>(std::max<ssize_t>(0, ::readlink("/proc/self/exe", own.data(), own.size()))));
    const std::string own_name = own.substr(own.find_last_of('/') + 1);

    struct Case {
        std::u16string name;
        bool loaded;
    };
    // A request may leave out a version suffix but not stop inside the name: libc.so leaves .6 of
    // libc.so.6, whereas lib leaves c.so.6 and must be refused.
    const Case cases[] = {
        {u"libc.so.6", true},
        {u"libc.so", true},  // a versioned name found without its version
        {u"lib", false},     // but not by any prefix
        {u"libc.so.6.0", false},
        {u"no-such-module.so", false},
        {u"", false},
        {foundation::Utf8ToWide(own_name), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsModuleLoaded(c.name), c.loaded) << foundation::WideToUtf8(c.name);
    }
}

TEST(SystemServicesTest, CloseGameWindowQueuesACloseRequestForTheGameWindowOnly) {
    EXPECT_FALSE(CloseGameWindow()) << "no video, no window";

    // SDL picks its video driver during SDL_Init, so the hint has to be set before that call.
    SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "offscreen");
    if (!SDL_Init(SDL_INIT_VIDEO)) {
        GTEST_SKIP() << "no offscreen video driver: " << SDL_GetError();
    }
    SDL_Window* other = SDL_CreateWindow("Settings", 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(other, nullptr) << SDL_GetError();
    // A window is open now, but its title is not the game's, so the answer must still be false.
    EXPECT_FALSE(CloseGameWindow());

    SDL_Window* game = SDL_CreateWindow(kGameWindowTitle, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(game, nullptr) << SDL_GetError();
    SDL_PumpEvents();
    // Pumping first brings pending events from window creation into the queue, and the flush then
    // drops them, so the loop below sees what came after.
    SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
    ASSERT_TRUE(CloseGameWindow());

    std::vector<SDL_WindowID> closed;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_EVENT_WINDOW_CLOSE_REQUESTED) {
            closed.push_back(event.window.windowID);
        }
    }
    // Comparing the whole list also rejects a second request for the same window.
    EXPECT_EQ(closed, std::vector<SDL_WindowID>{SDL_GetWindowID(game)});

    SDL_DestroyWindow(game);
    SDL_DestroyWindow(other);
    SDL_Quit();
}

}  // namespace
}  // namespace tdm::platform
