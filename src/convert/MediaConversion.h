// The `media` step: the original soundtrack and intro movie copied into the
// pack byte for byte. Every MP3 file directly in Data/Soundtrack becomes
// music/<key>.mp3, where the key is the file's stem with A-Z lowered, and
// Data/Movies/MorvaskMovie.mpg becomes video/intro.mpg. Nothing is decoded;
// each file is only checked by its first four bytes.
//
// A track is a listing entry that is no directory and whose extension, from
// the last "." on when that "." is not the name's first character, is ".mp3"
// in any letter case. Its key must consist of a-z, 0-9 and "_" only after
// lowering; nothing else is replaced.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "convert/PackSink.h"
#include "convert/source/ByteSource.h"

namespace tdm::convert {

// An ID3v2 tag header ("ID3") or an MPEG audio frame sync (255, then a byte
// with its three highest bits set). `head` holds the file's first bytes.
bool LooksLikeMp3(std::span<const std::uint8_t> head);

// The MPEG pack start code 00 00 01 BA.
bool LooksLikeMpegProgramStream(std::span<const std::uint8_t> head);

using HeadCheck = bool (*)(std::span<const std::uint8_t> head);

// Runs the step, stopping at the first failure; `count` is set to 0 first and
// counts the files written, which stay when a later one fails. The movie is
// copied only after every track. Messages:
// "missing installation Data/Soundtrack or Data/Movies/MorvaskMovie.mpg";
// "track <name> has a name that is not a content key";
// "tracks <first name> and <second name> both convert to music/<key>.mp3"
// (the second is not written); and those of CopyCheckedFile.
[[nodiscard]] bool ConvertMedia(const ByteSource& source, PackSink& sink, std::int32_t& count, std::string& error);

// Copies one file whose first four bytes pass `check`: "<native path> is not
// <what>" when they do not (or the file is shorter than four bytes), "cannot
// copy <native path> to <sink's native path>" when the file cannot be read,
// else the sink's message when the write fails.
[[nodiscard]] bool CopyCheckedFile(const ByteSource& source, std::string_view source_path, PackSink& sink,
                                   std::string_view target_path, HeadCheck check, std::string_view what,
                                   std::string& error);

}  // namespace tdm::convert
