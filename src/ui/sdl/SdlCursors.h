// The system cursor over the game window.
//
// Over the game picture the window shows the game's own cursor of the current
// shape (from the game directory's "remaster\cursor_<id>.cur" files), or no
// system cursor when the game cursor is disabled (the GUI may then draw its
// own). Over the black bars, and while the game window lacks the keyboard
// focus, SDL's default arrow is shown; while a relative drag runs, nothing.
// Shapes 1-7 are the resource ids 106, 101, 102, 103, 107, 108 and 111.
//
// Cursors are loaded on first use into a cache by resource id that lives
// until the process ends; a file that fails to load is logged ("cursor:
// remaster/cursor_%d.cur not loaded, import the game data again") and tried
// again at its next request, and the shape keeps the previous cursor. A cursor
// reaches SDL only when it differs from the one applied last; SDL_SetCursor
// goes through the game's import table ("user32.dll" SetCursor). Started with
// TDM_HIDDEN set, this never touches SDL's cursor.
//
// Main thread only (the cache's construction alone is thread-safe).
#pragma once

#include <cstdint>

struct SDL_Cursor;

namespace tdm::ui::sdl {

// The resource id of system shape 1-7; 0 for any other shape.
std::int32_t CursorIdForShape(std::int32_t shape);

SDL_Cursor* CursorForId(std::int32_t id);
SDL_Cursor* LoadCursorFile(std::int32_t id);
// SDL's default arrow while the video subsystem runs, else null.
SDL_Cursor* SystemDefaultCursor();
// The cursor for window pixel (x, y); null hides the cursor. With
// `check_picture` clear: the default arrow.
SDL_Cursor* ChooseCursorForPoint(std::int32_t x, std::int32_t y, bool check_picture);
// Applies the cursor for SDL's pointer position when the game window has the mouse focus.
void RefreshCursor();
void ApplySystemCursor(SDL_Cursor* cursor);

void SetCursorDragging(bool on);
void SetGameCursorShape(std::int32_t shape);
void SetGameCursorEnabled(bool on);
// The SDL backend's start: logs "input: LocalCursor=1"; cursor updates stay
// off for the process's life when TDM_HIDDEN is set.
void StartLocalCursor();

bool IsLocalCursorActive();
bool IsGameCursorEnabled();
// The cursor of the current shape; null before one loaded.
SDL_Cursor* CurrentGameCursor();

}  // namespace tdm::ui::sdl
