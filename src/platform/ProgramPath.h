// Where the running program lies: its own executable file and the directory
// beside it, in which the importer and a release archive's game data are
// found.
#pragma once

#include <filesystem>

namespace tdm::platform {

// The full path of the running executable (/proc/self/exe), however long;
// empty when the system does not tell it. Any thread.
std::filesystem::path OwnExecutablePath();

// The directory holding the running executable, from SDL's base path (which
// ends with a separator); empty when SDL cannot tell it. Any thread, no SDL
// subsystem needed.
std::filesystem::path ProgramDirectory();

}  // namespace tdm::platform
