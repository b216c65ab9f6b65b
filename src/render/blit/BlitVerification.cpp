/*
 * Puts the blit drivers on their counters and holds the tools they share. A driver opens a
 * DriverScope, draws into scratch buffers, passes them through Digest::Fold to FoldElements and
 * ends in FinishDigest, which logs the result and compares it with a golden row. The hook and the
 * golden counter are state common to the drivers. RandomFrame::Make and MakeClip shape the random
 * cases, so a change in how many values they draw, or in which order, changes the digests.
 */
#include "render/blit/BlitVerification.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "foundation/Counter.h"
#include "foundation/Log.h"
#include "render/RenderCounters.h"
#include "render/blit/Blit.h"
#include "render/blit/BlitVerification_internal.h"

namespace tdm::render {

namespace {

foundation::Counter g_golden{kCounterBlitDriverGolden};
foundation::Counter g_ui32{kCounterBlitUi32};
foundation::Counter g_depth32{kCounterBlitDepth32};
foundation::Counter g_depthLit32{kCounterBlitDepthLit32};
foundation::Counter g_depthRamp32{kCounterBlitDepthRamp32};
foundation::Counter g_shadow32{kCounterBlitShadow32};
foundation::Counter g_waterFull{kCounterBlitWaterFull};
foundation::Counter g_actorSelect{kCounterBlitActorSelect};

BlitDigestHook g_hook = nullptr;

// Recorded once from the finished drivers.
constexpr std::array<BlitGoldenRow, 7> kGoldenRows = {{
    {"depth", 2000, 3574915707u},
    {"lit", 2000, 2495479049u},
    {"ramp", 2000, 401178997u},
    {"shadow", 2000, 1637324755u},
    {"water", 2000, 190336352u},
    {"extra", 2000, 206645054u},
    {"selector", 10, 3487711749u},
}};

constexpr std::uint32_t kFnvPrime = 16777619u;

template <typename T>
std::uint32_t FoldElements(std::uint32_t state, const T* data, std::size_t count) {
    if (g_hook != nullptr) {
        g_hook(data, sizeof(T), count);
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Each element is one step whatever its size, so the result does not depend on byte order.
        // The product wraps at 32 bits: a single 0 from the start value gives 84696351. An empty
        // buffer leaves the state alone.
        state = (state ^ data[i]) * kFnvPrime;
    }
    return state;
}

}  // namespace

// Returns the replaced hook so that the caller can put it back.
BlitDigestHook SetBlitDigestHook(BlitDigestHook hook) {
    const BlitDigestHook previous = g_hook;
    g_hook = hook;
    return previous;
}

std::span<const BlitGoldenRow> BlitGoldenRows() { return kGoldenRows; }

bool Blit::InstallSelectorDrivers() {
    foundation::SetCounterDriver(kCounterBlitSelectorVerified, &detail::DriveSelector);
    foundation::SetCounterDriver(kCounterBlitActorSelect, &detail::DriveExtra);
    return true;
}

bool Blit::InstallVerificationDrivers() {
    if (!InstallSelectorDrivers()) {
        return false;
    }
    foundation::SetCounterDriver(kCounterBlitDepth32, &detail::DriveDepth32);
    foundation::SetCounterDriver(kCounterBlitDepthLit32, &detail::DriveDepthLit32);
    foundation::SetCounterDriver(kCounterBlitDepthRamp32, &detail::DriveDepthRamp32);
    foundation::SetCounterDriver(kCounterBlitShadow32, &detail::DriveShadow32);
    foundation::SetCounterDriver(kCounterBlitUi32, &detail::DriveUi32);
    foundation::SetCounterDriver(kCounterBlitWaterFull, &detail::DriveWater);
    return true;
}

namespace detail {

void Digest::Fold(const std::uint8_t* data, std::size_t count) { state_ = FoldElements(state_, data, count); }
void Digest::Fold(const std::uint16_t* data, std::size_t count) { state_ = FoldElements(state_, data, count); }
void Digest::Fold(const std::uint32_t* data, std::size_t count) { state_ = FoldElements(state_, data, count); }

void RandomFrame::Make(CaseRandom& random, std::int32_t frame_width, std::int32_t frame_height) {
    width = frame_width;
    height = frame_height;
    // Drivers reuse one frame object over their cases, so the old streams must go first.
    colour.clear();
    counts.clear();
    for (std::int32_t row = 0; row < height; ++row) {
        std::int32_t x = 0;
        while (x < width) {
            const std::int32_t kind = random.Below(16);
            if (kind == 0) {
                // An empty run.
                colour.push_back(0);
                counts.push_back(0);
                // An empty run does not advance x; the row goes on until real runs fill it.
                continue;
            }
            // Capped at the rest of the row, so no run crosses into the next one, and at 127, so
            // the count fits a signed byte in both directions.
            const std::int32_t length = random.Between(1, std::min(width - x, 127));
            // Of the 16 kinds, 1 to 6 are transparent and 7 to 15 opaque. A transparent run of 5
            // is stored as 0xFB.
            if (kind < 7) {
                const auto count = static_cast<std::uint8_t>(-length);
                colour.push_back(count);
                counts.push_back(count);
            } else {
                colour.push_back(static_cast<std::uint8_t>(length));
                counts.push_back(static_cast<std::uint8_t>(length));
                for (std::int32_t i = 0; i < length; ++i) {
                    colour.push_back(static_cast<std::uint8_t>(random.Next()));
                }
            }
            x += length;
        }
    }
}

CaseClip MakeClip(CaseRandom& random, std::int32_t number, std::int32_t width, std::int32_t height) {
    CaseClip clip{0, 0, width, height};
    if (number % 3 != 0) {
        clip.left = random.Below(width);
    }
    if (number % 4 != 0) {
        clip.top = random.Below(height);
    }
    if (number % 5 != 0) {
        // Starting from left + 1 keeps at least one column: with left 4 and width 10, right is 5
        // to 10. Width and height must be at least 1.
        clip.right = random.Between(clip.left + 1, width);
    }
    if (number % 6 != 0) {
        clip.bottom = random.Between(clip.top + 1, height);
    }
    return clip;
}

DriverScope::DriverScope() : saved_(game::GameContext::Get().pixelFormat) {
    previous_ = game::SetRenderer(&renderer);
}

// Runs before the renderer member is destroyed, so the context never points at a dead renderer.
DriverScope::~DriverScope() {
    game::SetRenderer(previous_);
    game::GameContext::Get().pixelFormat = saved_;
}

void UseFormat(bool is555, bool whites) {
    game::PixelFormat& format = game::GameContext::Get().pixelFormat;
    // The masks clear the low bits of each channel, so that a shift does not spill into its
    // neighbour: 0xFFFF & 0xF7DE, shifted right by 1, is 0x7BEF, the same as grey50.
    format.halfMask = is555 ? 0x7BDE : 0xF7DE;
    format.quarterMask = is555 ? 0x739C : 0xE79C;
    if (whites) {
        format.white = is555 ? 0x7FFF : 0xFFFF;
        format.grey25 = is555 ? 0x1CE7 : 0x39E7;
        format.grey50 = is555 ? 0x3DEF : 0x7BEF;
        // The sum of the other two shades, 0x7BEF + 0x39E7 = 0xB5D6 in RGB565.
        format.grey75 = is555 ? 0x5AD6 : 0xB5D6;
    }
}

void FinishDigest(const char* name, std::int32_t count, std::uint32_t digest) {
    foundation::LogPrint("autotest: blit-digest %s count=%d hash=%u", name, count, digest);
    for (const BlitGoldenRow& row : kGoldenRows) {
        // A run with any other count is logged but not checked.
        if (row.count == count && std::strcmp(row.name, name) == 0) {
            char detail[64];
            std::snprintf(detail, sizeof detail, "%s whole-allocation digest", name);
            g_golden.Check(digest == row.digest, detail);
        }
    }
}

// Only failures are reported here; the driver carries on with its cases.
void ContractFailed(const char* detail) { g_golden.Check(false, detail); }

}  // namespace detail
}  // namespace tdm::render
