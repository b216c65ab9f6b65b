/*
 * Cuts the game's single samples file into separate .wav files in the pack, guided by its index
 * file. CopySamples finds both files, and ReadSampleIndex loads the index and has ParseSampleIndex
 * check every record against the size of the samples file. Only then are samples read, tested as
 * RIFF/WAVE and written one by one. A bad index therefore leaves no output, while a bad sample
 * leaves the ones before it written and counted.
 */
#include "convert/SoundSampleConversion.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <set>

#include "foundation/AsciiCase.h"

namespace tdm::convert {

namespace {

constexpr std::string_view kIndexPath = "Data/Sounds/ldsnd.hdr";
constexpr std::string_view kDataPath = "Data/Sounds/ldsnd.spf";
constexpr std::size_t kNameFieldSize = 32;

// Reads a little-endian value: 24 08 00 00 gives 0x0824, or 2084. Each byte is widened before its
// shift so that a high top byte does not run into the sign bit of an int. Four bytes must be
// available from `at`.
std::uint32_t U32At(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// The key becomes a file name in the pack, so path separators, dots and spaces are all refused.
bool IsKeyCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool CopySamples(const ByteSource& source, PackSink& sink, std::int32_t& count, std::string& error) {
    const std::optional<std::string> index_path = ResolveInstallPath(source, kIndexPath);
    const std::optional<std::string> data_path = ResolveInstallPath(source, kDataPath);
    if (!index_path || !data_path) {
        error = "missing installation Data/Sounds/ldsnd.hdr or ldsnd.spf";
        return false;
    }
    std::vector<SampleRecord> records;
    if (!ReadSampleIndex(source, *index_path, *data_path, records, error)) {
        return false;
    }
    for (const SampleRecord& record : records) {
        // Tested before the buffer is allocated, because the size is a 32-bit number taken
        // straight from the index.
        if (record.size > kMaxSampleSize) {
            error = "sample " + record.key + " is too large";
            return false;
        }
        // One sample at a time: the buffer is freed before the next is read.
        std::vector<std::uint8_t> bytes(record.size);
        if (!source.Read(*data_path, record.offset, bytes)) {
            error = "cannot read sample " + record.key;
            return false;
        }
        if (!IsRiffWaveOfSize(bytes)) {
            error = "sample " + record.key + " is not a RIFF/WAVE file of its size";
            return false;
        }
        if (!sink.Write("sounds/" + record.key + ".wav", bytes, error)) {
            return false;
        }
        ++count;
    }
    return true;
}

}  // namespace

bool SampleNameToKey(std::span<const std::uint8_t> name, std::string& key) {
    key.clear();
    // The name ends at the first zero byte and whatever follows it in the field is ignored. A
    // field with no zero byte is refused.
    const auto nul = std::find(name.begin(), name.end(), std::uint8_t{0});
    if (nul == name.end()) {
        return false;
    }
    std::string text;
    for (auto it = name.begin(); it != nul; ++it) {
        if (*it >= 128) {
            return false;
        }
        text.push_back(foundation::AsciiLower(static_cast<char>(*it)));
    }
    // The text is already in lower case, so "Splash_1.WAV" becomes "splash_1". A bare ".wav" is
    // too short to be cut and then fails on its dot, as does "a.wav.wav", which loses only one
    // ending.
    if (text.size() > 4 && text.ends_with(".wav")) {
        text.resize(text.size() - 4);
    }
    if (text.empty() || !std::all_of(text.begin(), text.end(), IsKeyCharacter)) {
        return false;
    }
    key = std::move(text);
    return true;
}

bool IsRiffWaveOfSize(std::span<const std::uint8_t> bytes) {
    // The two tags and the size between them take 12 bytes; anything shorter would be read past
    // its end.
    if (bytes.size() <= 11) {
        return false;
    }
    const auto at = [&](std::size_t offset, std::string_view tag) {
        return std::equal(tag.begin(), tag.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    };
    // The RIFF size field leaves out the first 8 bytes, so a 44-byte file must hold 36. The sum is
    // made in 64 bits because a field near the 32-bit maximum would otherwise wrap to a small
    // number.
    return at(0, "RIFF") && at(8, "WAVE") && std::uint64_t{U32At(bytes, 4)} + 8 == bytes.size();
}

// On failure `records` keeps the entries accepted before the bad one, so callers must not use it
// after a false result.
bool ParseSampleIndex(std::span<const std::uint8_t> index, std::uint64_t data_size,
                      std::vector<SampleRecord>& records, std::string& error) {
    records.clear();
    if (index.empty() || index.size() % kSampleRecordSize != 0) {
        error = "sample index is empty or not whole records";
        return false;
    }
    std::set<std::string, std::less<>> seen;
    for (std::size_t n = 0; n < index.size() / kSampleRecordSize; ++n) {
        const std::span<const std::uint8_t> record = index.subspan(n * kSampleRecordSize, kSampleRecordSize);
        SampleRecord accepted;
        accepted.offset = U32At(record, 0);
        accepted.size = U32At(record, 4);
        // The name follows the two 4-byte numbers, so a record has to be at least 40 bytes long
        // for this subspan to be valid.
        if (!SampleNameToKey(record.subspan(8, kNameFieldSize), accepted.key)) {
            error = "sample name is not a content key at record " + std::to_string(n);
            return false;
        }
        if (accepted.size == 0) {
            error = "sample " + accepted.key + " is empty";
            return false;
        }
        // Added in 64 bits: offset 0xFFFFFFF0 with size 0x20 would wrap to 0x10 in 32 bits and
        // pass. A sample may end exactly at the end of the file.
        if (std::uint64_t{accepted.offset} + accepted.size > data_size) {
            error = "sample " + accepted.key + " runs past the samples file";
            return false;
        }
        // Keys are compared after lowering and cutting, so "Bird.wav" and "BIRD" count as a
        // repeat; both would be written to sounds/bird.wav.
        if (!seen.insert(accepted.key).second) {
            error = "sample name " + accepted.key + " repeats";
            return false;
        }
        records.push_back(std::move(accepted));
    }
    return true;
}

bool ReadSampleIndex(const ByteSource& source, std::string_view index_path, std::string_view data_path,
                     std::vector<SampleRecord>& records, std::string& error) {
    std::vector<std::uint8_t> index;
    if (!source.ReadFile(index_path, kSampleIndexLimit, index, error)) {
        return false;
    }
    // Only the size of the samples file is needed to check the index, so its contents are not read
    // here.
    const std::optional<std::uint64_t> data_size = source.Stat(data_path);
    if (!data_size) {
        error = "cannot read " + source.NativePath(data_path);
        return false;
    }
    std::string message;
    if (!ParseSampleIndex(index, *data_size, records, message)) {
        error = "ldsnd.hdr: " + message;
        return false;
    }
    return true;
}

bool ConvertSoundSamples(const ByteSource& source, PackSink& sink, std::int32_t& count, std::string& error) {
    count = 0;
    try {
        return CopySamples(source, sink, count, error);
    } catch (const std::exception& failure) {
        error = failure.what();
        return false;
    }
}

}  // namespace tdm::convert
