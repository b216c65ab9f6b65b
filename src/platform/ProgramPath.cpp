#include "platform/ProgramPath.h"

#include <string>
#include <unistd.h>

#include <SDL3/SDL.h>

namespace tdm::platform {

std::filesystem::path OwnExecutablePath() {
    // readlink does not say whether it cut the name: grow the buffer until the
    // name is shorter than it.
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

std::filesystem::path ProgramDirectory() {
    const char* base = SDL_GetBasePath();
    return base != nullptr ? std::filesystem::path(base) : std::filesystem::path();
}

}  // namespace tdm::platform
