// Two small readers of MP3 files for the playlist: the scan walks a file's
// MPEG audio frame headers in 4 KiB chunks, without decoding, to decide
// whether it is a usable stream and to measure its length, bitrate and
// sample rate; the ID3v1 reader takes the title and the artist from the
// 128-byte tag at the end of the file.
//
// The scan is a tolerant frame counter, not a validator: any header with the
// sync bits, a known sample rate and a frame size of 2..2048 bytes is a
// frame; every other byte stepped over counts as junk. A file is valid when
// it has frames and their bytes outweigh the junk; the caller checks the
// layer (IsUsable). Any thread; one scan per object.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tdm::audio {

// The scan's result and running state.
struct Mp3Scan {
    std::int32_t bitrate = 0;     // kbit/s of the first frame; 0 once a later frame differs
    std::int32_t sampleRate = 0;  // Hz of the first frame; later frames must match
    std::int32_t notMono = 0;     // the first frame's channel mode is not mono
    std::int32_t lengthMs = 0;    // set by Finish
    std::int32_t frames = 0;
    std::int32_t version = 0;     // 1 for MPEG-1, 2 for MPEG-2 and 2.5
    std::int32_t bitrateSum = 0;  // the sum of the frames' bitrates; Finish makes it the average
    std::int32_t layer = -1;      // the first frame's layer bits: 1 Layer III, 2 Layer II, 3 Layer I
    std::uint32_t skip = 0;       // bytes of the last frame that lie in the next chunk
    std::array<std::uint8_t, 4> carry{};  // the tail (under 4 bytes) of the previous chunk
    std::int32_t carryLen = 0;
    std::int32_t frameBytes = 0;
    std::int32_t junkBytes = 0;
    std::uint8_t valid = 0;

    // Every field zero, layer -1.
    void Clear();
    // Walks the next chunk of the file.
    void Feed(const std::uint8_t* data, std::size_t size);
    // Decides validity and turns the counts into the length and the average
    // bitrate; an invalid scan changes nothing else.
    void Finish();
    // Valid and Layer III.
    [[nodiscard]] bool IsUsable() const { return valid != 0 && layer == 1; }

private:
    // The frame walk over one contiguous buffer (the carry already in front).
    void Walk(const std::uint8_t* data, std::uint32_t size);
    // The running sums in 64 bits, held to the int32 range in the fields.
    std::int64_t bitrateTotal_ = 0;
    std::int64_t frameByteTotal_ = 0;
};

// Clears the result, then ScanMp3File; bumps "ui.mp3-scan".
void ScanMp3(Mp3Scan& result, std::string_view directory, std::string_view name);
// Scans directory + "/" + name into a result the caller cleared: valid is set
// once the file opens, every 4096-byte chunk is fed, then Finish. A file that
// does not open leaves the result as it was.
void ScanMp3File(Mp3Scan& result, std::string_view directory, std::string_view name);

// True when every field (and the valid carry bytes) is equal; otherwise
// writes "<field>: <first> vs <second>" of the first difference into the
// buffer (when it is given and `size` is not 0) and returns false.
[[nodiscard]] bool CompareMp3Scan(const Mp3Scan& first, const Mp3Scan& second, char* buffer, std::size_t size);

struct Id3v1Tag {
    std::array<char, 31> title{};   // NUL-terminated, exactly as stored
    std::array<char, 31> artist{};
};

// Reads the ID3v1 tag of directory + name (no separator added): true when the
// file's last 128 bytes start with "TAG"; false for a missing or short file.
[[nodiscard]] bool ReadId3v1Tag(std::string_view directory, std::string_view name, Id3v1Tag& result);

}  // namespace tdm::audio
