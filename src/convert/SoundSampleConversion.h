// The first half of the `sounds` step: the original sample bank, an index
// Data/Sounds/ldsnd.hdr and a data file Data/Sounds/ldsnd.spf, becomes one
// pack file sounds/<key>.wav per index record, copied byte for byte.
//
// The index is a bare run of 40-byte little-endian records: the sample's
// byte offset in the data file (u32), its byte size (u32) and a 32-byte name
// ending with a NUL. Every sample is a whole RIFF/WAVE file; records may share
// or overlap byte ranges, and bytes no record covers are ignored. The sound
// script conversion reads the same index to learn which samples exist.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/PackSink.h"
#include "convert/source/ByteSource.h"

namespace tdm::convert {

inline constexpr std::uint64_t kSampleIndexLimit = 1024 * 1024;
inline constexpr std::uint32_t kMaxSampleSize = 64u * 1024 * 1024;
inline constexpr std::size_t kSampleRecordSize = 40;

// One accepted index record.
struct SampleRecord {
    std::string key;
    std::uint32_t offset = 0;
    std::uint32_t size = 0;  // never 0
};

// The content key of a 32-byte name field: the bytes before its first NUL,
// A-Z lowered, one trailing ".wav" dropped when something is left before it,
// and then only a-z, 0-9 and "_". False for a field without a NUL, a byte of
// 128 or more, or an empty or otherwise spelt name.
[[nodiscard]] bool SampleNameToKey(std::span<const std::uint8_t> name, std::string& key);

// Whether the bytes are exactly one RIFF/WAVE file: "RIFF", the chunk size,
// "WAVE", and the chunk size plus 8 equal to the byte count.
[[nodiscard]] bool IsRiffWaveOfSize(std::span<const std::uint8_t> bytes);

// Reads the index against the data file's size into `records` (emptied
// first), in index order. Messages, checked per record in this order: "sample
// index is empty or not whole records", "sample name is not a content key at
// record <n>" (from 0), "sample <key> is empty", "sample <key> runs past the
// samples file", "sample name <key> repeats".
[[nodiscard]] bool ParseSampleIndex(std::span<const std::uint8_t> index, std::uint64_t data_size,
                                    std::vector<SampleRecord>& records, std::string& error);

// Runs the step, stopping at the first failure; `count` is set to 0 first and
// counts the files written, which stay when a later sample fails. Messages:
// "missing installation Data/Sounds/ldsnd.hdr or ldsnd.spf", the reader's,
// "cannot read <data file>", "ldsnd.hdr: <message of ParseSampleIndex>",
// "sample <key> is too large" (above 64 MiB), "cannot read sample <key>",
// "sample <key> is not a RIFF/WAVE file of its size", and the sink's.
[[nodiscard]] bool ConvertSoundSamples(const ByteSource& source, PackSink& sink, std::int32_t& count,
                                       std::string& error);

// Reads the index at `index_path` whole (at most kSampleIndexLimit bytes,
// the reader's messages unchanged), asks for the size of the data file at
// `data_path` ("cannot read <its native path>" when it has none) and parses
// the records ("ldsnd.hdr: " + the message of ParseSampleIndex). Both paths
// are spelt as the source spells them. Both halves of the step read the
// index this way.
[[nodiscard]] bool ReadSampleIndex(const ByteSource& source, std::string_view index_path,
                                   std::string_view data_path, std::vector<SampleRecord>& records,
                                   std::string& error);

}  // namespace tdm::convert
