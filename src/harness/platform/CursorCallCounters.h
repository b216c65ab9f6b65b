// Counting wrappers around the game's five cursor import entries.
//
// InstallCursorCallCounters (a start-up step of a script run) redirects the
// "user32.dll" entries ClipCursor, SetCursorPos, ShowCursor, SetSystemCursor
// and SetCursor of the game's import table (platform/ImportTable.h) to
// wrappers that add 1 to their count and then call the entry they replaced
// with the same arguments. The contracts read the counts to tell whether the
// game confined, moved, showed or swapped the system cursor itself.
//
// The counts start at 0 and only grow; the redirections stay until the
// process ends. Installed once per process: a later call changes nothing and
// gives the first call's result. Main thread (the counts are plain integers).
#pragma once

#include <cstdint>

namespace tdm::test {

struct CursorCallCounts {
    std::uint32_t clip = 0;
    std::uint32_t warp = 0;
    std::uint32_t show = 0;
    std::uint32_t systemCursor = 0;
    std::uint32_t setCursor = 0;
};

// Redirects the five entries in the order above, stopping at the first that
// cannot be redirected (its log line is RedirectImport's); true when all were.
bool InstallCursorCallCounters();

[[nodiscard]] CursorCallCounts GetCursorCallCounts();

}  // namespace tdm::test
