/*
 * Packs the lit and dark pixels of the sea frames into signed runs, and unpacks a frame only when
 * its codes are first read. EncodeFrames must succeed before Update can pick a frame. Update
 * merely marks its choice as pending, and TileCodes or codes() triggers the decode. A pending
 * frame exists only as an index into the runs, so code that replaces or drops the runs decodes it
 * first.
 */
#include "render/WaterAnimation.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "render/ViewProjection.h"

namespace tdm::render {

namespace {

constexpr std::int32_t kLongestRun = 127;

}  // namespace

std::int32_t WaterFrameIndex(double time) { return DoubleToInt32Saturating(time * 7.5) % kWaterFrames; }

void WaterAnimation::Reset() {
    // A pending frame still points into runs_, so it is decoded before they go. On construction
    // nothing is pending and this returns at once.
    DecodePending();
    runs_.clear();
    runs_.shrink_to_fit();
    loaded_ = 0;
    enabled_ = 1;
    current_frame_ = -1;
}

bool WaterAnimation::EncodeFrames(std::span<const std::uint8_t> sheet) {
    if (sheet.size() != static_cast<std::size_t>(kWaterSheetColumns) * (kWaterFramePixels / kWaterFrameSide)) {
        return false;
    }
    DecodePending();
    std::vector<std::int8_t> runs;
    for (std::int32_t i = 0; i < kWaterFrames; ++i) {
        offsets_[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(runs.size());
        std::int32_t run = 0;
        for (std::int32_t j = 0; j < kWaterFramePixels; ++j) {
            // Frame 2, pixel 300 is row 2, column 44 of that frame, read at 2 x 1920 + 256 + 44 =
            // 4140.
            const std::size_t at = static_cast<std::size_t>(j / kWaterFrameSide) * kWaterSheetColumns +
                                   static_cast<std::size_t>(kWaterFrameSide * i + j % kWaterFrameSide);
            const std::int32_t state = sheet[at] != 0 ? 1 : -1;
            // Runs cross row ends and split at 127 to fit a signed byte: 300 lit pixels become
            // 127, 127, 46.
            const bool continues = run != 0 && (run > 0) == (state > 0) && std::abs(run) < kLongestRun;
            if (!continues && run != 0) {
                runs.push_back(static_cast<std::int8_t>(run));
                run = 0;
            }
            run += state;
        }
        runs.push_back(static_cast<std::int8_t>(run));
        counts_[static_cast<std::size_t>(i)] =
            static_cast<std::int32_t>(runs.size()) - offsets_[static_cast<std::size_t>(i)];
    }
    runs_ = std::move(runs);
    loaded_ = 1;
    return true;
}

bool WaterAnimation::Update(double time) {
    const std::int32_t index = WaterFrameIndex(time);
    if (loaded_ == 0 || index < 0 || index == current_frame_) {
        return false;
    }
    current_frame_ = index;
    pending_ = true;
    return true;
}

void WaterAnimation::DecodePending() const {
    if (!pending_) {
        return;
    }
    pending_ = false;
    const std::size_t offset = static_cast<std::size_t>(offsets_[static_cast<std::size_t>(current_frame_)]);
    const std::size_t count = static_cast<std::size_t>(counts_[static_cast<std::size_t>(current_frame_)]);
    std::size_t at = 0;
    for (std::size_t r = 0; r < count && at < codes_.size(); ++r) {
        const std::int32_t n = runs_[offset + r];
        // The clamp keeps a run from writing past the end of the codes.
        const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(std::abs(n)), codes_.size() - at);
        std::memset(codes_.data() + at, n > 0 ? 1 : 0, length);
        at += length;
    }
}

const std::uint8_t* WaterAnimation::TileCodes(std::int32_t column, std::int32_t row) const {
    if (loaded_ == 0 || enabled_ == 0) {
        return nullptr;
    }
    DecodePending();
    // Column 3, row 1 gives 32768 + 16384 = 49152. The pointer goes into the shared buffer, so a
    // later decode changes what it shows.
    return codes_.data() + 32768 * (row & 1) + 16384 * (column & 1);
}

const std::uint8_t* WaterTileForBlock(const WaterAnimation* animation, std::int32_t column, std::int32_t row,
                                      std::int32_t kind) {
    if (animation == nullptr || kind != 1) {
        return nullptr;
    }
    return animation->TileCodes(column, row);
}

WaterRect RectWithDefaultSize(WaterRect rect, std::int32_t width, std::int32_t height) {
    // One zero edge replaces both: x 10, right 50, bottom 0 and width 20 give right 30.
    if (rect.right != 0 && rect.bottom != 0) {
        return rect;
    }
    rect.right = rect.x + width;
    rect.bottom = rect.y + height;
    return rect;
}

}  // namespace tdm::render
