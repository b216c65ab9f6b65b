// The installation source over a directory of the file system: an installed
// copy of the original game.
//
// An installation path maps to the root joined with the path. Listings come in
// the foundation's sorted order (CompareNamesNoCase, raw bytes breaking ties),
// so that case-insensitive resolution picks the same file on every file system.
// Listings and sizes are asked of the file system anew on every call. The one
// file read last stays open, so reading many ranges of one archive does not
// reopen it; reads are serialised by one mutex per source, and List, Stat and
// NativePath run without it. Files are opened without blocking and read only
// when they are regular files, so a FIFO, a socket or a device in place of a
// game file fails its read (Check says "not a regular file") instead of
// stalling or reading without end.
//
// Paths reaching a DirectorySource may come from outside data (a script or
// cabinet naming a file). A path that is absolute or has an empty, "." or ".."
// component (one trailing "/" aside) is refused like a missing file, so that
// nothing outside the root is ever read.
#pragma once

#include <filesystem>
#include <memory>

#include "convert/source/ByteSource.h"

namespace tdm::convert {

// A new source over `root`; never fails (a missing directory shows when it is
// read). The caller owns the source.
std::unique_ptr<ByteSource> OpenDirectorySource(const std::filesystem::path& root);

}  // namespace tdm::convert
