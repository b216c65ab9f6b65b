/*
 * Measures an MP3 file from its frame headers alone and reads its ID3v1 tag separately.
 * ScanMp3File passes chunks to Feed, which puts any carried bytes in front and lets Walk hop from
 * header to header; Finish then turns the totals into a verdict, a length and an average. Between
 * chunks the position lives in `skip` or in the carry, never in both, so chunks must arrive in
 * file order and a scan must start from a cleared result.
 */
#include "audio/Mp3Scan.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioCounters.h"
#include "foundation/PlatformServices.h"

namespace tdm::audio {

namespace {

constexpr std::size_t kChunkBytes = 4096;
constexpr std::int32_t kMaxFrameBytes = 2048;

// kbit/s by the header's bitrate index (the Layer III columns serve every layer).
constexpr std::int32_t kBitratesMpeg1[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
// In both bitrate tables the zeros at indexes 0 and 15 give a frame size of 0 or 1, which Walk
// rejects as junk.
constexpr std::int32_t kBitratesMpeg2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
// The zero at index 3 marks a rate that is no header; Walk tests for it before dividing by the
// rate.
constexpr std::int32_t kRatesMpeg1[4] = {44100, 48000, 32000, 0};
constexpr std::int32_t kRatesMpeg2[4] = {22050, 24000, 16000, 0};

std::int32_t HoldToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// A failed open gives an empty pointer, for which fclose is not called.
File Open(const std::string& path) { return File(foundation::OpenFile(path, "rb"), &std::fclose); }

}  // namespace

// Assigning a fresh object also resets the private 64-bit totals.
void Mp3Scan::Clear() { *this = Mp3Scan{}; }

void Mp3Scan::Feed(const std::uint8_t* data, std::size_t size) {
    // Carried bytes begin a possible header, so they must be walked together with the new chunk.
    // Walk sets `carryLen` anew on every way out, so it is not reset here.
    if (carryLen > 0) {
        std::vector<std::uint8_t> joined(carry.begin(), carry.begin() + carryLen);
        joined.insert(joined.end(), data, data + size);
        Walk(joined.data(), static_cast<std::uint32_t>(joined.size()));
        return;
    }
    Walk(data, static_cast<std::uint32_t>(size));
}

// A frame may end in a later chunk. A 417-byte frame at offset 4000 of a 4096-byte chunk moves n
// to 4417, leaves skip at 321, and the next walk starts there.
void Mp3Scan::Walk(const std::uint8_t* data, std::uint32_t size) {
    std::uint32_t n = skip;
    if (n >= size) {
        carryLen = 0;
        skip = n - size;
        return;
    }
    while (n < size) {
        // A header needs four bytes. A shorter tail waits for the next chunk; at the end of the
        // file it counts neither as frame nor as junk.
        if (size - n < 4) {
            carryLen = static_cast<std::int32_t>(size - n);
            std::memcpy(carry.data(), data + n, size - n);
            skip = 0;
            return;
        }
        const std::uint8_t* p = data + n;
        const bool mpeg1 = (p[1] & 0x08) != 0;
        const std::int32_t rate = (mpeg1 ? kRatesMpeg1 : kRatesMpeg2)[(p[2] >> 2) & 3];
        // On a mismatch the walk moves a single byte, so it finds the next header wherever it
        // starts.
        if (p[0] != 0xFF || p[1] < 0xE0 || rate == 0) {
            ++junkBytes;
            ++n;
            continue;
        }
        const std::int32_t frame_bitrate = (mpeg1 ? kBitratesMpeg1 : kBitratesMpeg2)[p[2] >> 4];
        // MPEG-1 at 128 kbit/s and 44100 Hz: 144000 * 128 / 44100 is 417 in whole bytes, or 418
        // with the padding bit.
        const std::int32_t frame_size = (mpeg1 ? 144000 : 72000) * frame_bitrate / rate + ((p[2] >> 1) & 1);
        if (frame_size < 2 || frame_size > kMaxFrameBytes || (frames > 0 && rate != sampleRate)) {
            ++junkBytes;
            ++n;
            continue;
        }
        if (frames == 0) {
            layer = (p[1] >> 1) & 3;
            sampleRate = rate;
            bitrate = frame_bitrate;
            version = mpeg1 ? 1 : 2;
            notMono = (p[3] & 0xC0) == 0xC0 ? 0 : 1;
        } else if (bitrate != 0 && bitrate != frame_bitrate) {
            bitrate = 0;
        }
        ++frames;
        frameByteTotal_ += frame_size;
        bitrateTotal_ += frame_bitrate;
        frameBytes = HoldToInt32(frameByteTotal_);
        bitrateSum = HoldToInt32(bitrateTotal_);
        n += static_cast<std::uint32_t>(frame_size);
    }
    carryLen = 0;
    skip = n - size;
}

void Mp3Scan::Finish() {
    // Equal byte counts still pass. Having a frame also guarantees a known sample rate, so neither
    // division below is by zero.
    if (frameByteTotal_ < junkBytes || frames <= 0) {
        valid = 0;
        return;
    }
    valid = 1;
    const std::int64_t samples_per_frame = version == 1 ? 1152 : 576;
    // The rate is used in whole kHz: 1000 MPEG-1 frames at 44100 Hz give 1152000 / 44 = 26181 ms.
    lengthMs = HoldToInt32(samples_per_frame * frames / (sampleRate / 1000));
    bitrateSum = HoldToInt32(bitrateTotal_ / frames);
}

void ScanMp3(Mp3Scan& result, std::string_view directory, std::string_view name) {
    counters::mp3Scan.Bump();
    result.Clear();
    ScanMp3File(result, directory, name);
}

void ScanMp3File(Mp3Scan& result, std::string_view directory, std::string_view name) {
    const File file = Open(std::string(directory) + "/" + std::string(name));
    if (!file) {
        return;
    }
    result.valid = 1;
    const auto buffer = std::make_unique<std::uint8_t[]>(kChunkBytes);
    for (;;) {
        const std::size_t got = std::fread(buffer.get(), 1, kChunkBytes, file.get());
        // A read error ends the loop like the end of the file, and Finish judges what was read so
        // far.
        if (got == 0) {
            break;
        }
        result.Feed(buffer.get(), got);
    }
    result.Finish();
}

bool CompareMp3Scan(const Mp3Scan& first, const Mp3Scan& second, char* buffer, std::size_t size) {
    struct Field {
        const char* name;
        long a;
        long b;
    };
    const Field fields[] = {
        {"bitrate", first.bitrate, second.bitrate},
        {"sampleRate", first.sampleRate, second.sampleRate},
        {"notMono", first.notMono, second.notMono},
        {"lengthMs", first.lengthMs, second.lengthMs},
        {"frames", first.frames, second.frames},
        {"version", first.version, second.version},
        {"bitrateSum", first.bitrateSum, second.bitrateSum},
        {"layer", first.layer, second.layer},
        {"skip", static_cast<long>(first.skip), static_cast<long>(second.skip)},
        {"carryLen", first.carryLen, second.carryLen},
        {"frameBytes", first.frameBytes, second.frameBytes},
        {"junkBytes", first.junkBytes, second.junkBytes},
        {"valid", first.valid, second.valid},
    };
    const auto differ = [&](const char* field, long a, long b) {
        if (buffer != nullptr && size != 0) {
            std::snprintf(buffer, size, "%s: %ld vs %ld", field, a, b);
        }
        return false;
    };
    for (const Field& field : fields) {
        if (field.a != field.b) {
            return differ(field.name, field.a, field.b);
        }
    }
    // The lengths are equal by now, and bytes past them are leftovers that must not count. The
    // clamp keeps the loop inside the four-byte array.
    const std::int32_t count = std::clamp(first.carryLen, 0, 4);
    for (std::int32_t i = 0; i < count; ++i) {
        if (first.carry[static_cast<std::size_t>(i)] != second.carry[static_cast<std::size_t>(i)]) {
            return differ("carry", first.carry[static_cast<std::size_t>(i)], second.carry[static_cast<std::size_t>(i)]);
        }
    }
    return true;
}

bool ReadId3v1Tag(std::string_view directory, std::string_view name, Id3v1Tag& result) {
    const File file = Open(std::string(directory) + std::string(name));
    if (!file) {
        return false;
    }
    std::uint8_t block[128];
    // Seeking fails for a file shorter than the tag. The result is not touched until the tag is
    // recognised.
    if (std::fseek(file.get(), -128, SEEK_END) != 0 || std::fread(block, 1, sizeof block, file.get()) != sizeof block) {
        return false;
    }
    if (block[0] != 'T' || block[1] != 'A' || block[2] != 'G') {
        return false;
    }
    result = Id3v1Tag{};
    // A field fills 30 bytes or ends at a NUL; the 31st byte of the zeroed array closes a full
    // one. Trailing spaces are kept.
    const auto copy_field = [&](std::size_t offset, std::array<char, 31>& out) {
        for (std::size_t i = 0; i < 30 && block[offset + i] != 0; ++i) {
            out[i] = static_cast<char>(block[offset + i]);
        }
    };
    copy_field(3, result.title);
    copy_field(33, result.artist);
    return true;
}

}  // namespace tdm::audio
