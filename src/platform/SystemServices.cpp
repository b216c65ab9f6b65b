/*
 * Answers questions about the running process from what the system already keeps: its memory map,
 * the loader's list of objects and SDL's list of windows. Nothing is cached between calls, so an
 * answer describes the moment of the call and can be outdated soon after. The three public
 * functions are independent of each other and share no state; the module lookup hands its search
 * to a loader callback through a small struct.
 */
#include "platform/SystemServices.h"

#include <charconv>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include <SDL3/SDL.h>
#include <link.h>
#include <unistd.h>

#include "foundation/TextConversion.h"
#include "platform/ProgramPath.h"
#include "platform/ReadableMemoryMap.h"

namespace tdm::platform {

namespace {

std::string_view BaseName(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The dot keeps a longer name from matching: "libc" finds "libc.so.6" but not "libcrypt.so".
bool NameMatches(std::string_view file_name, std::string_view wanted) {
    if (file_name.size() < wanted.size() || file_name.compare(0, wanted.size(), wanted) != 0) {
        return false;
    }
    return file_name.size() == wanted.size() || file_name[wanted.size()] == '.';
}

struct ModuleSearch {
    std::string_view wanted;
    bool found = false;
};

int VisitModule(dl_phdr_info* info, std::size_t, void* data) {
    auto* search = static_cast<ModuleSearch*>(data);
    if (info->dlpi_name != nullptr && NameMatches(BaseName(info->dlpi_name), search->wanted)) {
        search->found = true;
        // A non-zero result ends dl_iterate_phdr's walk at the first match.
        return 1;
    }
    return 0;
}

}  // namespace

bool IsReadableMemory(const void* address, std::size_t length) {
    if (address == nullptr) {
        return false;
    }
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(address);
    // Keeps the end of the range from wrapping past the top of the address space.
    if (length > UINTPTR_MAX - first) {
        return false;
    }
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        MemoryMapping mapping;
        if (!ParseMemoryMapping(line, mapping) || first < mapping.start || first >= mapping.end) {
            continue;
        }
        // The mapping that holds the first byte decides alone; comparing the distance to its end
        // avoids an addition.
        return mapping.readable && mapping.end - first >= length;
    }
    return false;
}

bool IsModuleLoaded(std::u16string_view name) {
    const std::string wanted = foundation::WideToUtf8(name);
    // An empty name would match the loader's nameless entries.
    if (wanted.empty()) {
        return false;
    }
    // The program itself has no name in the loader's list.
    if (NameMatches(BaseName(OwnExecutablePath().string()), wanted)) {
        return true;
    }
    ModuleSearch search{wanted};
    dl_iterate_phdr(&VisitModule, &search);
    return search.found;
}

bool CloseGameWindow() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return false;
    }
    int count = 0;
    // SDL_free releases the array that SDL allocated, not the windows in it.
    const std::unique_ptr<SDL_Window*, void (*)(void*)> windows(SDL_GetWindows(&count), &SDL_free);
    if (!windows) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        SDL_Window* window = windows.get()[i];
        const char* title = SDL_GetWindowTitle(window);
        if (title == nullptr || std::string_view(title) != kGameWindowTitle) {
            continue;
        }
        SDL_Event event{};
        event.type = SDL_EVENT_WINDOW_CLOSE_REQUESTED;
        event.window.windowID = SDL_GetWindowID(window);
        event.window.timestamp = SDL_GetTicksNS();
        return SDL_PushEvent(&event);
    }
    return false;
}

}  // namespace tdm::platform
