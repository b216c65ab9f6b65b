// Small operating-system services the game and its test harness ask for: the
// program's own path, whether memory can be read, whether a shared library is
// loaded, and a close request for the game window.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tdm::platform {

// The title of the game window, by which CloseGameWindow finds it.
inline constexpr const char* kGameWindowTitle = "Lidoria";

// The full path of the running program (/proc/self/exe), however long;
// empty when it cannot be read. Any thread.
std::string OwnExecutablePath();

// True when [address, address + length) lies inside one readable mapping of
// this process (one line of /proc/self/maps); false for null, for a mapping
// without read access (such as a guard page), for a range that runs into the
// next mapping, or when the map cannot be read. Any thread.
bool IsReadableMemory(const void* address, std::size_t length);

// Whether a shared object whose file name (without directory) is `name`, or
// begins with `name` followed by a dot (a versioned name: "libc.so" finds
// "libc.so.6"), is loaded; the program's own file counts too. Any thread.
bool IsModuleLoaded(std::u16string_view name);

// Queues a close request for the game window (the SDL window titled
// kGameWindowTitle), as the user's close button does. False when SDL's video
// is not running, no such window exists or the event could not be queued.
// Main thread.
bool CloseGameWindow();

}  // namespace tdm::platform
