// The CD view: the root of the original CDs presented as an installed game.
//
// On the CDs the game's data files lie inside the InstallShield cabinet. The
// CD view is a ByteSource that shows the files of the cabinet's data group (the
// group that holds "Data/Sprites/LDSprite.hdr") under the installation paths an
// installed game has, plus the executable that lies on the CD beside the
// cabinet, so every conversion step runs unchanged on a CD. A cabinet path that
// is absolute or has an empty, "." or ".." component is not shown.
//
// The directory tree is built once when the view opens. A file's bytes are
// extracted at its first read: files up to the memory limit into a cache of at
// most that many bytes, least recently used first; larger files once into the
// spool, from which every later read is served. Reads serialise on one mutex
// per view; List, Stat and NativePath read only what is fixed at opening.
// Failed extractions show as failed reads (the caller words the message) and
// leave nothing cached or spooled behind, so the next read tries again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "convert/source/ByteSource.h"

namespace tdm::convert {

class Spool;

struct CdSourceOptions {
    // The largest file kept in memory and the budget of the memory cache.
    std::uint64_t memory_limit = 67108864;
    // Leave the spool entries in the spool when the view is destroyed.
    bool keep_spooled = false;
};

// True when `source` has no "Data/Sprites/LDSprite.hdr" and has a "data1.hdr"
// (both resolved case-insensitively): an installed game is never taken for a
// CD, even with a copy of the cabinet in its directory.
bool IsCdRoot(const ByteSource& source);

// Opens the CD view over `cd`, spooling large files into `spool`; both are
// borrowed and must outlive the view. Null on failure with `error` set: the
// header not found, the cabinet's own messages, or the data group's header
// file not in the cabinet.
std::unique_ptr<ByteSource> OpenCdSource(const ByteSource& cd, Spool& spool, std::string& error,
                                         CdSourceOptions options);

// The spool entry name of a cabinet file: "cabinet-" and its file-table index.
std::string SpoolEntryName(std::uint32_t index);

}  // namespace tdm::convert
