// The one check for a path that comes from outside data (a pack, the mod
// overlay, a save, a cabinet, an installation, a script) before it is joined
// to a root directory: it must name something below that root.
#pragma once

#include <string_view>

namespace tdm::foundation {

// True for a non-empty relative path whose components, separated by '/' or
// '\', are none of "", "." and "..": no leading separator, no drive such as
// "C:", no NUL byte, no doubled separator. Such a path joined to a root stays
// below the root (links inside the root aside).
bool IsSafeRelativePath(std::string_view path);

}  // namespace tdm::foundation
