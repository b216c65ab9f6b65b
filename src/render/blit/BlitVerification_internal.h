// What the blit self-test drivers share: the case generator, the running
// digest, random run-length frames, the case clip, the driver scope and the
// closing log line with its golden check.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "context/GameContext.h"
#include "foundation/DriverSequence.h"
#include "render/Renderer.h"

namespace tdm::render::detail {

// Depth bases and row parameters chosen by the case number modulo 7.
inline constexpr std::array<std::int32_t, 7> kDepthBases = {0, 300, 9000, 32768, 47000, 65535, -200};
inline constexpr std::array<std::int32_t, 7> kRowParameters = {0, -3, 2, -10, 5, -1, -25};

// The drivers' sequence (the drawing drivers' generator) with the blit cases'
// own draws.
class CaseRandom : public foundation::DriverSequence {
public:
    using DriverSequence::DriverSequence;
    // A 32-bit value from two draws.
    std::uint32_t Word() { return Next() << 16 ^ Next(); }

    template <typename T>
    void Fill(std::vector<T>& buffer) {
        for (T& entry : buffer) {
            entry = static_cast<T>(sizeof(T) == 4 ? Word() : Next());
        }
    }
};

// One driver's running digest; every fold also goes to the test hook.
class Digest {
public:
    void Fold(const std::uint8_t* data, std::size_t count);
    void Fold(const std::uint16_t* data, std::size_t count);
    void Fold(const std::uint32_t* data, std::size_t count);
    template <typename T>
    void Fold(const std::vector<T>& buffer) {
        Fold(buffer.data(), buffer.size());
    }
    std::uint32_t value() const { return state_; }

private:
    std::uint32_t state_ = 2166136261u;
};

// A random frame of width x height: the colour stream (count bytes followed
// by pixel bytes) and the count-only stream with the same runs; runs of
// random kinds (transparent, opaque, now and then empty) and lengths, opaque
// runs filled with random bytes.
struct RandomFrame {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> colour;
    std::vector<std::uint8_t> counts;

    void Make(CaseRandom& random, std::int32_t frame_width, std::int32_t frame_height);
};

// The rows and columns of a case's frame that are drawn: case numbers not
// divisible by 3, 4, 5 and 6 cut the left, top, right and bottom side.
struct CaseClip {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};
CaseClip MakeClip(CaseRandom& random, std::int32_t number, std::int32_t width, std::int32_t height);

// For the length of one driver run: a scratch renderer in the game context's
// renderer slot (zero-filled, its buffers the driver's) and the pixel-format
// words saved; the previous renderer and the words are put back at the end.
class DriverScope {
public:
    DriverScope();
    ~DriverScope();
    DriverScope(const DriverScope&) = delete;
    DriverScope& operator=(const DriverScope&) = delete;

    Renderer renderer;

private:
    Renderer* previous_ = nullptr;
    game::PixelFormat saved_;
};

// Sets the blend masks of the pixel format (RGB555 or RGB565), and with
// `whites` also white and the three white shades.
void UseFormat(bool is555, bool whites);

// Logs "autotest: blit-digest <name> count=<count> hash=<digest>" and, when
// a golden row has that name and count, checks the digest against it.
void FinishDigest(const char* name, std::int32_t count, std::uint32_t digest);

// Reports a broken contract on "ui.blit-driver-golden".
void ContractFailed(const char* detail);

// The drivers.
void DriveUi32(std::int32_t count);
void DriveDepth32(std::int32_t count);
void DriveDepthLit32(std::int32_t count);
void DriveDepthRamp32(std::int32_t count);
void DriveShadow32(std::int32_t count);
void DriveWater(std::int32_t count);
void DriveSelector(std::int32_t count);
void DriveExtra(std::int32_t count);

}  // namespace tdm::render::detail
