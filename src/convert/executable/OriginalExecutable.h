// The original game's executable, read from an installation.
#pragma once

#include <optional>
#include <string>

#include "convert/executable/PeImage.h"
#include "convert/source/ByteSource.h"

namespace tdm::convert {

// Finds Lidoria.exe in the installation's root (any letter case), reads it
// whole and parses it. None with `error` set to "Lidoria.exe not found in " +
// the root's native path, "cannot read " + the file's native path, or
// ParsePeImage's message.
[[nodiscard]] std::optional<PeImage> ReadOriginalExecutable(const ByteSource& source, std::string& error);

}  // namespace tdm::convert
