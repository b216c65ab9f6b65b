// Turning a sample's WAV file image into 16-bit PCM.
//
// The importer writes every sample as a RIFF/WAVE file of 16-bit PCM. The
// decoder first walks the RIFF chunks itself, so that a file whose chunks run
// past its RIFF length is refused before SDL takes memory for a chunk's
// stated size; SDL then reads the image, and the decoder checks that what SDL
// made of it is what a voice can play (signed 16-bit little-endian, one or
// two channels); a short non-zero `fact` frame count cuts the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tdm::audio {

// Decoded PCM: interleaved samples in host order.
struct DecodedWav {
    std::int32_t channels = 0;  // 1 or 2 after a successful decode
    std::int32_t rate = 0;      // samples per second, above 0
    std::vector<std::int16_t> samples;
};

// Decodes the image into `out`. False for an image that is not a usable
// 16-bit mono or stereo WAV; `out` is then empty (channels and rate 0) and
// SDL_GetError may tell why. SDL drops a final incomplete frame and ignores
// the fact chunk for this decode (its process-wide WAV hints are overridden
// and put back under one mutex), so any thread may call it.
[[nodiscard]] bool DecodeWav(const std::uint8_t* image, std::size_t size, DecodedWav& out);

}  // namespace tdm::audio
