/*
 * Counts calls by having each wrapper add to one shared record and then forward to the pointer
 * that its redirection filled in. Readers get a copy of the record, so two copies can be compared
 * to see what happened in between.
 */
#include "harness/platform/CursorCallCounters.h"


#include "platform/ImportTable.h"

namespace tdm::test {

namespace {

namespace user32 = platform::user32;

CursorCallCounts counts;

// While one of these is null, its wrapper still counts the call but returns 0 or a null pointer
// without forwarding.
user32::ClipCursorFunction previous_clip = nullptr;
user32::SetCursorPosFunction previous_warp = nullptr;
user32::ShowCursorFunction previous_show = nullptr;
user32::SetSystemCursorFunction previous_system = nullptr;
user32::SetCursorFunction previous_set = nullptr;

int CountedClipCursor(user32::WindowHandle window, const user32::Rect* rect) {
    ++counts.clip;
    return previous_clip != nullptr ? previous_clip(window, rect) : 0;
}

int CountedSetCursorPos(int x, int y) {
    ++counts.warp;
    return previous_warp != nullptr ? previous_warp(x, y) : 0;
}

int CountedShowCursor(int show) {
    ++counts.show;
    return previous_show != nullptr ? previous_show(show) : 0;
}

int CountedSetSystemCursor(void* cursor, std::uint32_t id) {
    ++counts.systemCursor;
    return previous_system != nullptr ? previous_system(cursor, id) : 0;
}

void* CountedSetCursor(void* cursor) {
    ++counts.setCursor;
    return previous_set != nullptr ? previous_set(cursor) : nullptr;
}

// The && chain stops at the first failure; entries redirected before it stay redirected and keep
// counting.
bool RedirectAll() {
    return user32::Redirect("ClipCursor", &CountedClipCursor, &previous_clip) &&
           user32::Redirect("SetCursorPos", &CountedSetCursorPos, &previous_warp) &&
           user32::Redirect("ShowCursor", &CountedShowCursor, &previous_show) &&
           user32::Redirect("SetSystemCursor", &CountedSetSystemCursor, &previous_system) &&
           user32::Redirect("SetCursor", &CountedSetCursor, &previous_set);
}

}  // namespace

bool InstallCursorCallCounters() {
    // The static's initialiser runs once, so a repeated install cannot put a wrapper in front of
    // itself.
    static const bool installed = RedirectAll();
    return installed;
}

CursorCallCounts GetCursorCallCounts() { return counts; }

}  // namespace tdm::test
