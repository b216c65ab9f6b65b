#include "audio/WavDecode.h"

#include <mutex>
#include <optional>
#include <string>

#include <SDL3/SDL.h>

namespace tdm::audio {

namespace {

// SDL's hints are process-wide: two decodes never overlap their overrides.
std::mutex g_decodeMutex;

std::uint32_t ReadU32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

bool HasTag(const std::uint8_t* bytes, const char* tag) {
    return bytes[0] == static_cast<std::uint8_t>(tag[0]) && bytes[1] == static_cast<std::uint8_t>(tag[1]) &&
           bytes[2] == static_cast<std::uint8_t>(tag[2]) && bytes[3] == static_cast<std::uint8_t>(tag[3]);
}

// One hint overridden for the life of the object, then put back as it was:
// the remembered value at override priority, or reset when it had none.
class HintOverride {
public:
    HintOverride(const char* name, const char* value) : name_(name) {
        if (const char* previous = SDL_GetHint(name)) {
            previous_ = previous;
        }
        SDL_SetHintWithPriority(name, value, SDL_HINT_OVERRIDE);
    }
    ~HintOverride() {
        if (previous_) {
            SDL_SetHintWithPriority(name_, previous_->c_str(), SDL_HINT_OVERRIDE);
        } else {
            SDL_ResetHint(name_);
        }
    }
    HintOverride(const HintOverride&) = delete;
    HintOverride& operator=(const HintOverride&) = delete;

private:
    const char* name_;
    std::optional<std::string> previous_;
};

// Walks the chunks after the WAVE tag. Offsets and sizes are summed in 64
// bits, so a size near 2^32 ends the walk as inconsistent instead of wrapping.
// False when a chunk reaches past the end that the RIFF length gives;
// `fact_frames` gets the smallest non-zero frame count of a fact chunk (0:
// none).
bool WalkChunks(const std::uint8_t* image, std::uint64_t riff_end, std::uint64_t& fact_frames) {
    fact_frames = 0;
    std::uint64_t offset = 12;
    while (offset + 8 <= riff_end) {
        const std::uint64_t size = ReadU32(image + offset + 4);
        if (offset + 8 + size > riff_end) {
            return false;
        }
        if (HasTag(image + offset, "fact") && size >= 4) {
            const std::uint64_t frames = ReadU32(image + offset + 8);
            if (frames != 0 && (fact_frames == 0 || frames < fact_frames)) {
                fact_frames = frames;
            }
        }
        offset += 8 + size + (size & 1);
    }
    return true;
}

}  // namespace

bool DecodeWav(const std::uint8_t* image, std::size_t size, DecodedWav& out) {
    out = DecodedWav{};
    if (image == nullptr || size <= 11 || !HasTag(image, "RIFF") || !HasTag(image + 8, "WAVE")) {
        return false;
    }
    const std::uint64_t riff_end = static_cast<std::uint64_t>(ReadU32(image + 4)) + 8;
    // The chunks are checked before SDL sees them: SDL takes memory for a
    // chunk's stated size before it finds that the file ends first.
    std::uint64_t fact_frames = 0;
    if (size < riff_end || !WalkChunks(image, riff_end, fact_frames)) {
        return false;
    }

    std::lock_guard<std::mutex> lock(g_decodeMutex);
    HintOverride truncation(SDL_HINT_WAVE_TRUNCATION, "dropframe");
    HintOverride fact(SDL_HINT_WAVE_FACT_CHUNK, "ignore");

    SDL_AudioSpec spec{};
    Uint8* pcm = nullptr;
    Uint32 length = 0;
    bool ok = SDL_LoadWAV_IO(SDL_IOFromConstMem(image, size), true, &spec, &pcm, &length);
    if (ok) {
        const std::uint32_t frame_bytes = static_cast<std::uint32_t>(spec.channels) * 2;
        ok = spec.format == SDL_AUDIO_S16LE && (spec.channels == 1 || spec.channels == 2) && spec.freq > 0 &&
             length > 0 && length % frame_bytes == 0;
    }
    if (ok) {
        out.channels = spec.channels;
        out.rate = spec.freq;
        out.samples.resize(length / 2);
        SDL_memcpy(out.samples.data(), pcm, length);
        // A non-zero fact frame count below the data cuts the samples.
        const std::uint64_t cut = fact_frames * static_cast<std::uint64_t>(out.channels);
        if (fact_frames != 0 && cut < out.samples.size()) {
            out.samples.resize(static_cast<std::size_t>(cut));
        }
    }
    SDL_free(pcm);
    if (!ok) {
        out = DecodedWav{};
    }
    // The hints are put back (fact first) before the mutex is released.
    return ok;
}

}  // namespace tdm::audio
