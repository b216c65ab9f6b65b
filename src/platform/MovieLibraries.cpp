/*
 * Loads four shared libraries with dlopen and fills a table of function pointers from them with
 * dlsym. LoadMovieLibraries keeps the one result for the process, while OpenMovieLibraries does
 * the work for whatever four names it is given. The header expands the call list into pointer
 * members and this code expands it into one Bind per member, so a name added to the list gets
 * both.
 */
#include "platform/MovieLibraries.h"

#include <dlfcn.h>

#include <cstddef>

namespace tdm::platform {

namespace {

#define TDM_STRING(x) #x
// The extra macro level lets the version macro expand before # turns it into text: a major of 59
// with base "avcodec" gives libavcodec.so.59.
#define TDM_SONAME(base, major) "lib" base ".so." TDM_STRING(major)

// In dependency order, so that each finds the ones before it loaded.
constexpr const char* kLibraries[] = {
    TDM_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR),
    TDM_SONAME("swresample", LIBSWRESAMPLE_VERSION_MAJOR),
    TDM_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR),
    TDM_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR),
};

struct Loaded {
    MovieLibraries calls;
    bool ok = false;
    std::string error;
};

// Binds `name` from the first of the opened libraries that defines it.
template <typename Call>
bool Bind(Call& call, const char* name, void* const (&handles)[4], std::string& error) {
    for (void* handle : handles) {
        if (void* symbol = ::dlsym(handle, name)) {
            call = reinterpret_cast<Call>(symbol);
            return true;
        }
    }
    error = std::string("the movie libraries have no ") + name;
    return false;
}

Loaded Load() {
    Loaded loaded;
    loaded.ok = OpenMovieLibraries(kLibraries, loaded.calls, loaded.error);
    return loaded;
}

}  // namespace

bool OpenMovieLibraries(const char* const (&names)[4], MovieLibraries& calls, std::string& error) {
    void* handles[4] = {};
    for (std::size_t i = 0; i < 4; ++i) {
        // RTLD_NOW makes unresolved symbols fail here, not at a later call. The handles are not
        // closed, because the bound pointers lead into these libraries.
        handles[i] = ::dlopen(names[i], RTLD_NOW | RTLD_LOCAL);
        if (handles[i] == nullptr) {
            const char* reason = ::dlerror();
            error = std::string("cannot load ") + names[i] + ": " + (reason != nullptr ? reason : "unknown reason");
            return false;
        }
    }
    void* const(&bound)[4] = handles;
#define TDM_MOVIE_CALL(name)                       \
    if (!Bind(calls.name, #name, bound, error)) { \
        return false;                              \
    }
#include "platform/MovieLibraryCalls.inc"
#undef TDM_MOVIE_CALL
    return true;
}

const MovieLibraries* LoadMovieLibraries(std::string& error) {
    // Initialised once even when threads race here; a failure is kept too, so later calls do not
    // retry.
    static const Loaded loaded = Load();
    if (!loaded.ok) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.calls;
}

}  // namespace tdm::platform
