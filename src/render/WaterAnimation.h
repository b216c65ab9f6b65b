// The sea's shimmer: 15 frames of lit and dark pixels, kept run-length coded
// and decoded one at a time into a 64 KB buffer of 0/1 highlight codes.
//
// The water sheet is one 8-bit image of 1920 x 512 pixels holding the frames
// side by side (frame i at columns 128 i .. 128 i + 127); any non-zero pixel
// is lit. A frame's 65,536 pixels, row after row, are coded as signed run
// bytes: +n for n lit pixels, -n for n dark ones, n at most 127. The decoded
// codes are 128 columns by 512 rows: four 128 x 128 tiles that neighbouring
// map blocks take in turn, so the pattern repeats only every two blocks.
// The frame shown follows the game time at 7.5 frames a second.
//
// Main thread.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace tdm::render {

inline constexpr std::int32_t kWaterFrames = 15;
inline constexpr std::int32_t kWaterFrameSide = 128;
inline constexpr std::int32_t kWaterFramePixels = 65536;  // 128 x 512
inline constexpr std::int32_t kWaterSheetColumns = kWaterFrames * kWaterFrameSide;

// The shown frame at `time` seconds: trunc(time x 7.5) mod 15, negative for a
// negative time.
std::int32_t WaterFrameIndex(double time);

class WaterAnimation {
public:
    WaterAnimation() { Reset(); }

    // No runs, not loaded, enabled, no frame decoded.
    void Reset();
    void SetEnabled(bool enabled) { enabled_ = enabled ? 1 : 0; }
    bool enabled() const { return enabled_ != 0; }
    bool loaded() const { return loaded_ != 0; }

    // Codes the 15 frames of a 1920 x 512 sheet (row after row) and replaces
    // any runs held before. False, changing nothing, for a sheet of another size.
    [[nodiscard]] bool EncodeFrames(std::span<const std::uint8_t> sheet);

    // Makes the frame of `time` the current one, whose codes the next read
    // of the codes decodes (a headless run never reads them); false when
    // nothing is loaded, the index is negative or that frame is already the
    // current one.
    bool Update(double time);

    // The codes of the tile that map block (column, row) shows: tile 2 (row &
    // 1) + (column & 1) of the decoded frame; null unless loaded and enabled.
    const std::uint8_t* TileCodes(std::int32_t column, std::int32_t row) const;

    std::int32_t current_frame() const { return current_frame_; }
    const std::vector<std::int8_t>& runs() const { return runs_; }
    const std::array<std::int32_t, kWaterFrames>& offsets() const { return offsets_; }
    const std::array<std::int32_t, kWaterFrames>& counts() const { return counts_; }
    const std::array<std::uint8_t, kWaterFramePixels>& codes() const {
        DecodePending();
        return codes_;
    }

private:
    // Decodes the current frame into the codes when Update changed it since.
    void DecodePending() const;

    std::vector<std::int8_t> runs_;
    std::array<std::int32_t, kWaterFrames> offsets_{};
    std::array<std::int32_t, kWaterFrames> counts_{};
    mutable std::array<std::uint8_t, kWaterFramePixels> codes_{};
    std::int32_t current_frame_ = -1;
    mutable bool pending_ = false;  // the codes are not yet those of current_frame_
    std::uint8_t loaded_ = 0;
    std::uint8_t enabled_ = 1;
};

// TileCodes of a non-null animation for kind 1; null otherwise.
const std::uint8_t* WaterTileForBlock(const WaterAnimation* animation, std::int32_t column, std::int32_t row,
                                      std::int32_t kind);

// A rectangle (x, y, right, bottom) whose right or bottom is 0 takes the
// default size: right = x + width, bottom = y + height.
struct WaterRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    friend bool operator==(const WaterRect&, const WaterRect&) = default;
};
WaterRect RectWithDefaultSize(WaterRect rect, std::int32_t width, std::int32_t height);

}  // namespace tdm::render
