// Which kernel draws a sprite instance.
#pragma once

#include <cstdint>
#include <string_view>

namespace tdm::render {

// The draw path of a sprite instance (0: not drawn):
//   1 the top draw into the world buffer, translucency off;
//   2 the same onto the 16-bit target (surface mode);
//   3 the run-start ("type 2") draw;
//   4 the depth-ramp draw through the actor-select entry;
//   5, 6 the shadow draw at full (5) or half (6) size;
//   7 the translucent-select draw;
//   8, 9 the flat depth-ramp draw at full (8) or half (9) size.
// By sprite kind: 1 gives 2 with `surface_mode`, else 1; 2, 3, 4 give 3, 4, 5;
// 5 gives 1 for animation 0 or 1 or the name "lightmap" (any case), else 5 at
// zoom 0 or 1, 6 at zoom 2 and 0 at any other zoom; 6 gives 7; 12 gives 8, or
// 9 at zoom 2; every other kind 0.
std::int32_t SelectDrawPath(std::int32_t sprite_kind, std::int32_t animation_index, std::string_view sprite_name,
                            std::int32_t zoom_level, bool surface_mode);

// Whether the path draws at half size: 4 at zoom 2, 6 and 9.
bool IsHalfSizePath(std::int32_t path, std::int32_t zoom_level);

}  // namespace tdm::render
