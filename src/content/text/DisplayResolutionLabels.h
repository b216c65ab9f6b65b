// Display-resolution labels as text keys.
//
// The display set-up keeps a list of the screen resolutions it found, each
// with a name text and a wide label; the options screens pass a name text
// where a text key is expected, and the text table answers it with the label.
// The rendering code installs the finder that answers for its list; until
// then no key is a display-resolution name.
//
// A name text is recognised by its identity, never by its content: the
// finder answers only for the name buffers of its own entries, which are
// objects of the list's own storage and so can never share an address with a
// string literal or with any other text (equal literals may be merged by the
// compiler and linker; a buffer of our own cannot be). An equal text at
// another address is an ordinary text key.
#pragma once

namespace tdm::content {

// Given a key pointer, returns the wide label of the display-resolution entry
// whose own name buffer is at exactly that address, or null. Must be free of
// side effects and callable from the main thread at any time.
using DisplayResolutionLabelFinder = const char16_t* (*)(const char* key);

// Installs the finder (null removes it). Main thread, at start-up.
void SetDisplayResolutionLabelFinder(DisplayResolutionLabelFinder finder);

// The label for a key pointer through the installed finder; null when no
// finder is installed, for a null key, or when the key is no entry's name.
const char16_t* FindDisplayResolutionLabel(const char* key);

}  // namespace tdm::content
