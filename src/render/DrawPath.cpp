/*
 * Maps a sprite's kind, animation, name and zoom to a draw path number, and tells from that number
 * whether the draw is half size. Both functions depend on their arguments alone.
 */
#include "render/DrawPath.h"

#include "foundation/AsciiCase.h"

namespace tdm::render {

std::int32_t SelectDrawPath(std::int32_t sprite_kind, std::int32_t animation_index, std::string_view sprite_name,
                            std::int32_t zoom_level, bool surface_mode) {
    switch (sprite_kind) {
        case 1:
            return surface_mode ? 2 : 1;
        case 2:
            return 3;
        case 3:
            return 4;
        case 4:
            return 5;
        case 5:
            // Tested before the zoom, so a lightmap at zoom 3 still gives 1 rather than 0.
            if (animation_index < 2 || foundation::EqualsIgnoringAsciiCase(sprite_name, "lightmap")) {
                return 1;
            }
            if (zoom_level == 0 || zoom_level == 1) {
                return 5;
            }
            return zoom_level == 2 ? 6 : 0;
        case 6:
            return 7;
        case 12:
            return zoom_level == 2 ? 9 : 8;
        default:
            return 0;
    }
}

bool IsHalfSizePath(std::int32_t path, std::int32_t zoom_level) {
    // Path 4 serves both sizes, so it needs the zoom as well.
    return (path == 4 && zoom_level == 2) || path == 6 || path == 9;
}

}  // namespace tdm::render
