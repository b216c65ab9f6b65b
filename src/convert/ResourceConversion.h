// The `resources` command: the program icon and the seven mouse cursors of
// the original executable written as stand-alone files at the top of the
// output directory, "icon.ico" from group icon 104 and "cursor_<id>.cur" for
// the group cursors 101, 102, 103, 106, 107, 108 and 111, in that order. It
// is no stage of the full import: its output goes beside the game, where the
// game program loads its cursors by id.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "convert/PackSink.h"
#include "convert/executable/PeImage.h"
#include "convert/source/ByteSource.h"

namespace tdm::convert {

inline constexpr std::uint32_t kProgramIconGroup = 104;
inline constexpr std::array<std::uint32_t, 7> kCursorGroups = {101, 102, 103, 106, 107, 108, 111};

// Lidoria.exe from the installation's root (any letter case), parsed. None
// with "Lidoria.exe not found in <root's native path>", or "<native path>:
// <message of ParsePeImage>"; a file that cannot be read is taken as empty
// (and so is "not an MZ executable"), but one above kWholeFileLimit keeps the
// reader's "<native path>: larger than 256 MiB".
[[nodiscard]] std::optional<PeImage> LoadLidoriaExecutable(const ByteSource& source, std::string& error);

// Runs the command, stopping at the first failure; `count` is set to 0 first
// and counts the files written (8 when all are), which stay when a later one
// fails. Messages: those of LoadLidoriaExecutable, of BuildIconFile and the
// sink's.
[[nodiscard]] bool ConvertResources(const ByteSource& source, PackSink& sink, std::int32_t& count,
                                    std::string& error);

}  // namespace tdm::convert
