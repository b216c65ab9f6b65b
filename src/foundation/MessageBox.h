// Message boxes for the player: a replaceable backend and the hidden-mode switch.
//
// The foundation cannot show a window itself, so every box goes through one
// process-wide backend function. Until the platform layer installs its own, the
// null backend writes the caption and text to standard error, so that a box
// asked for in a program without a display still leaves its text somewhere.
// Hidden test mode suppresses boxes altogether: nothing is shown and the call
// returns at once.
//
// Texts are UTF-8. The window is the platform's game window object, opaque
// here; the backend decides what owning a box means (null: no owner).
#pragma once

#include <cstdint>

namespace tdm::foundation {

enum class MessageBoxIcon : std::uint8_t { None, Information, Error };

// Shows one box and returns when the user closed it. Must not fail silently:
// a backend that cannot show the box falls back to WriteMessageBoxToStandardError.
using MessageBoxBackend = void (*)(void* window, const char* text, const char* caption, MessageBoxIcon icon);

// Installs the backend; null restores the null backend. Any thread; the switch is atomic.
void SetMessageBoxBackend(MessageBoxBackend backend);

// The null backend: one line "caption: text" on standard error. Any thread.
void WriteMessageBoxToStandardError(void* window, const char* text, const char* caption, MessageBoxIcon icon);

// Turns hidden mode's suppression of boxes on or off (off at process start).
void SetMessageBoxesHidden(bool hidden);
bool MessageBoxesHidden();

// A box with the text and caption, the information icon when `information` is
// set, else none; returns when it was closed, at once in hidden mode. Null
// texts count as empty. Any thread.
void ShowMessageBox(void* window, const char* text, const char* caption, bool information);

// The same with the error icon, for the fatal paths.
void ShowErrorMessageBox(void* window, const char* text, const char* caption);

}  // namespace tdm::foundation
