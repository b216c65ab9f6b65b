// The original game's executable, read from an installation.
#pragma once

#include <optional>
#include <string>

#include "convert/executable/PeImage.h"
#include "convert/source/ByteSource.h"

namespace tdm::convert {

// Finds Lidoria.exe in the installation's root (any letter case), reads it
// whole (at most kWholeFileLimit bytes) and parses it. None with `error` set
// to "Lidoria.exe not found in " + the root's native path, a message of
// ByteSource::ReadFile ("cannot read " + the file's native path, "<path>:
// larger than 256 MiB", "<path>: not a regular file"), or ParsePeImage's.
[[nodiscard]] std::optional<PeImage> ReadOriginalExecutable(const ByteSource& source, std::string& error);

}  // namespace tdm::convert
