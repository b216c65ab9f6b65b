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

namespace tdm::platform {

namespace {

// One line of /proc/self/maps: "start-end perms offset dev inode path".
struct Mapping {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    bool readable = false;
};

bool ParseMapping(std::string_view line, Mapping& mapping) {
    const char* first = line.data();
    const char* last = line.data() + line.size();
    auto result = std::from_chars(first, last, mapping.start, 16);
    if (result.ec != std::errc() || result.ptr == last || *result.ptr != '-') {
        return false;
    }
    result = std::from_chars(result.ptr + 1, last, mapping.end, 16);
    if (result.ec != std::errc() || last - result.ptr < 2 || result.ptr[0] != ' ') {
        return false;
    }
    mapping.readable = result.ptr[1] == 'r';
    return true;
}

std::string_view BaseName(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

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
        return 1;
    }
    return 0;
}

}  // namespace

std::string OwnExecutablePath() {
    std::string path(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
        if (length <= 0) {
            return {};
        }
        if (static_cast<std::size_t>(length) < path.size()) {
            path.resize(static_cast<std::size_t>(length));
            return path;
        }
        path.resize(path.size() * 2);
    }
}

bool IsReadableMemory(const void* address, std::size_t length) {
    if (address == nullptr) {
        return false;
    }
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(address);
    if (length > UINTPTR_MAX - first) {
        return false;
    }
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        Mapping mapping;
        if (!ParseMapping(line, mapping) || first < mapping.start || first >= mapping.end) {
            continue;
        }
        return mapping.readable && mapping.end - first >= length;
    }
    return false;
}

bool IsModuleLoaded(std::u16string_view name) {
    const std::string wanted = foundation::WideToUtf8(name);
    if (wanted.empty()) {
        return false;
    }
    // The program itself has no name in the loader's list.
    if (NameMatches(BaseName(OwnExecutablePath()), wanted)) {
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
