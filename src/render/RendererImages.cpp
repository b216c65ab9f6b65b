// The renderer's image draws by kind, through the blit layer's image entries.
#include <algorithm>

#include "foundation/Counter.h"
#include "render/RenderCounters.h"
#include "render/Renderer.h"
#include "render/blit/Blit.h"

namespace tdm::render {

namespace {

foundation::Counter g_drawImage{kCounterRendererDrawImage};
foundation::Counter g_drawOpaque{kCounterRendererDrawImageOpaque};
foundation::Counter g_drawKeyed{kCounterRendererDrawImageKeyed};
foundation::Counter g_drawMasked{kCounterRendererDrawImageMasked};
foundation::Counter g_drawSurface{kCounterRendererDrawImageSurface};

constexpr std::int32_t kKindWorld = 0;
constexpr std::int32_t kKindMasked = 10;
constexpr std::int32_t kKindSurface = 11;

// Keeps w x h at (x, y) inside a buffer of width x height, moving the
// source corner by what is cut at the left and the top.
void KeepInside(std::int32_t& x, std::int32_t& y, std::int32_t& left, std::int32_t& top, std::int32_t& w,
                std::int32_t& h, std::int32_t width, std::int32_t height) {
    if (x < 0) {
        left -= x;
        w += x;
        x = 0;
    }
    if (y < 0) {
        top -= y;
        h += y;
        y = 0;
    }
    w = std::min(w, width - x);
    h = std::min(h, height - y);
}

}  // namespace

void Renderer::DrawImage(std::int32_t x, std::int32_t y, const foundation::Rect& source, const Image* image,
                         std::int32_t kind, std::int32_t flags, std::uint16_t mask) {
    DrawImageByKind(x, y, source, image, kind, flags, mask);
    g_drawImage.Bump();
}

void Renderer::DrawImageByKind(std::int32_t x, std::int32_t y, const foundation::Rect& source, const Image* image,
                               std::int32_t kind, std::int32_t flags, std::uint16_t mask) {
    if (image == nullptr || image->bitsPerPixel != 8 || image->Pixels() == nullptr || !image->palette16) {
        return;
    }
    std::int32_t left = source.left;
    std::int32_t top = source.top;
    std::int32_t right = source.right;
    std::int32_t bottom = source.bottom;
    if (right == 0 || bottom == 0) {
        right = left + image->width;
        bottom = top + image->height;
    }
    if (!ClipAndMarkDirty(x, y, left, top, right, bottom)) {
        return;
    }
    // Source rectangles come from the pack's layouts: only what lies inside
    // the image is read.
    if (left < 0) {
        x -= left;
        left = 0;
    }
    if (top < 0) {
        y -= top;
        top = 0;
    }
    std::int32_t w = std::min(right, image->width) - left;
    std::int32_t h = std::min(bottom, image->height) - top;
    if (w <= 0 || h <= 0) {
        return;
    }
    const std::uint8_t* pixels = image->Pixels();
    const std::uint16_t* palette = image->palette16->data();
    if (kind == kKindWorld || kind == kKindMasked) {
        const bool keyed = (flags & 1) != 0;
        // A colour-keyed image whose last row would reach the bottom row is
        // not drawn at all.
        if (kind == kKindWorld && keyed && y + h >= height) {
            return;
        }
        // At zoom level 2 the clip area is twice the screen: only what lies
        // inside the world buffer is written.
        KeepInside(x, y, left, top, w, h, width, height);
        if (w <= 0 || h <= 0 || worldBuffer.empty()) {
            return;
        }
        if (kind == kKindMasked) {
            Blit::Image8To32Masked(pixels, image->width, worldBuffer.data(), width, left, top, x, y, w, h, palette,
                                   mask);
            g_drawMasked.Bump();
        } else if (keyed) {
            Blit::Image8To32Keyed(pixels, image->width, worldBuffer.data(), width, left, top, x, y, w, h, palette);
            g_drawKeyed.Bump();
        } else {
            Blit::Image8To32Opaque(pixels, image->width, worldBuffer.data(), width, left, top, x, y, w, h, palette);
            g_drawOpaque.Bump();
        }
        return;
    }
    if (kind != kKindSurface || systemDisplayOk == 0) {
        return;
    }
    std::uint16_t* target = LockTarget();
    if (target != nullptr) {
        // Always at the target's top-left corner, and only inside it.
        const RenderSurface& surface = *TargetSurface();
        w = std::min(w, surface.width);
        h = std::min(h, surface.height);
        if (w > 0 && h > 0) {
            Blit::Image8To16Keyed(pixels, image->width, target, surface.pitch, left, top, 0, 0, w, h, palette);
        }
    }
    ClearDirty();
    g_drawSurface.Bump();
}

}  // namespace tdm::render
