// The camera mode's drawing: the frame around the screen, the marks and the
// caption on a photo, the strip's capacity and the comment keys.
#include <algorithm>
#include <array>
#include <string>

#include "ui/variables/GuiImageEnv.h"

namespace tdm::gui_variable_image {
namespace {

// Passed as the depth argument of the whole draws and the part draws alike, so pieces of one edge
// share the depth of its first draw.
constexpr std::int32_t kNoDepth = 0xFFFF;
// Upper limit for one repeated piece of an edge; a sprite shorter than this repeats at its own
// length.
constexpr std::int32_t kMaxPiece = 64;
constexpr std::int32_t kFilmstripX = 463;
constexpr std::int32_t kFilmstripFromBottom = 70;

// The limits are inclusive and tested from the widest down: 1280 gives 3, 1279 and 1024 give 2,
// 800 gives 1, 799 gives 0. The result picks the frame's sprite set and indexes the capacity
// table, so it must stay within 0 to 3.
std::int32_t WidthClass(std::int32_t width) {
    return width >= 1280 ? 3 : width >= 1024 ? 2 : width >= 800 ? 1 : 0;
}

// One sprite of the frame: created, measured, drawn by the caller, released.
struct FramePiece {
    // Held by reference, so the canvas must outlive the piece. The order of the members matters:
    // metrics is initialised from handle, and members are initialised in the order they are
    // declared.
    gui_canvas::Canvas& canvas;
    std::int32_t handle;
    SpriteMetrics metrics;
    FramePiece(gui_canvas::Canvas& c, const std::string& sprite)
        : canvas(c), handle(c.CreateInstance(sprite, 1)), metrics(c.InstanceMetrics(handle)) {}
    ~FramePiece() { canvas.ReleaseInstance(handle); }
    // A copy would release the same handle a second time.
    FramePiece(const FramePiece&) = delete;
    FramePiece& operator=(const FramePiece&) = delete;
};

// Draws the edge whole at (x, y), then continues it in pieces up to `end`
// (downwards: rows from the middle; rightwards: columns from the left end).
void DrawEdge(gui_canvas::Canvas& c, const std::string& sprite, std::int32_t x, std::int32_t y, bool downward,
              std::int32_t end, float t) {
    FramePiece piece(c, sprite);
    // Drawn at full length even when it reaches past `end`; only the pieces after it are cut to
    // fit.
    c.DrawInstance(piece.handle, x, y, kNoDepth, t);
    const SpriteMetrics& m = piece.metrics;
    // A zero length would make the step 0, and the loop below would never advance.
    if (m.width <= 0 || m.height <= 0) {
        return;
    }
    const std::int32_t len = downward ? m.height : m.width;
    const std::int32_t step = std::min(kMaxPiece, len);
    // Centres the repeated rows in the sprite: a length of 200 with a step of 64 gives 68, so rows
    // 68 to 131 repeat.
    const std::int32_t off = (len - step) / 2;
    // Counted in 64 bits so that adding the step cannot overflow near the 32-bit limit.
    for (std::int64_t pos = static_cast<std::int64_t>(downward ? y : x) + len; pos < end; pos += step) {
        const auto p = static_cast<std::int32_t>(pos);
        // The last piece is cut to the room left. From y = 100 with length 200 and end 400, pieces
        // start at 300 and 364, and the second is 36 long.
        const std::int32_t size = std::min<std::int64_t>(step, end - pos);
        if (downward) {
            c.DrawInstanceScreen(piece.handle, x, p, 0, off, m.width, size, kNoDepth);
        } else {
            c.DrawInstanceScreen(piece.handle, p, y, 0, 0, size, m.height, kNoDepth);
        }
    }
}

// Returns the metrics by value, because the instance is released on return while the caller still
// needs the corner's size to place the edges.
SpriteMetrics DrawCorner(gui_canvas::Canvas& c, const char* sprite, std::int32_t w, std::int32_t h, bool right,
                         bool low, float t) {
    FramePiece piece(c, sprite);
    const SpriteMetrics m = piece.metrics;
    c.DrawInstance(piece.handle, right ? w - m.width : 0, low ? h - m.height : 0, kNoDepth, t);
    return m;
}

// Creates an instance only to measure it; DrawEdge then creates its own.
SpriteMetrics MetricsOf(gui_canvas::Canvas& c, const std::string& sprite) {
    FramePiece piece(c, sprite);
    return piece.metrics;
}

}  // namespace

// The corners come first because their sizes decide where each edge starts and ends.
void DrawCameraFrame(gui_canvas::Canvas& canvas, std::int32_t w, std::int32_t h, float t) {
    const SpriteMetrics ul = DrawCorner(canvas, "ui3_cam_upper_left", w, h, false, false, t);
    const SpriteMetrics ur = DrawCorner(canvas, "ui3_cam_upper_right", w, h, true, false, t);
    const SpriteMetrics ll = DrawCorner(canvas, "ui3_cam_lowleft", w, h, false, true, t);
    const SpriteMetrics lr = DrawCorner(canvas, "ui3_cam_lowright", w, h, true, true, t);
    const std::int32_t width_class = WidthClass(w);
    // Below 800 there is no lettered sprite set to draw, so the corners are the whole frame.
    if (width_class == 0) {
        return;
    }
    // Classes 1, 2 and 3 become the letters a, b and c: a width of 1024 gives "ui3_cam_b_".
    const std::string set = std::string("ui3_cam_") + static_cast<char>('a' + width_class - 1) + "_";
    const std::string right = set + "right";
    const std::string bottom = set + "bottom";
    DrawEdge(canvas, set + "left", 0, ul.height, true, h - ll.height, t);
    // The sprite's width is needed before the draw, to set the edge flush with the right side.
    DrawEdge(canvas, right, w - MetricsOf(canvas, right).width, ur.height, true, h - lr.height, t);
    DrawEdge(canvas, set + "top", ul.width, 0, false, w - ur.width, t);
    DrawEdge(canvas, bottom, ll.width, h - MetricsOf(canvas, bottom).height, false, w - lr.width, t);
    FramePiece strip(canvas, set + "filmstrip");
    canvas.DrawInstance(strip.handle, kFilmstripX, h - kFilmstripFromBottom, kNoDepth, t);
}

void DrawPhotoMarks(gui_canvas::Canvas& canvas, std::int32_t w, std::int32_t h,
                    const std::function<std::u16string()>& caption) {
    struct Mark {
        const char* sprite;
        bool fromRight;
        std::int32_t margin;
    };
    static constexpr std::array<Mark, 3> kMarks{{{"photo_olympus", false, 20},
                                                 {"photo_lidoria", true, 20},
                                                 {"photo_morvasktw", true, 97}}};
    for (const Mark& mark : kMarks) {
        const std::int32_t handle = canvas.CreateInstance(mark.sprite, 0);
        const SpriteMetrics m = canvas.InstanceMetrics(handle);
        // A right margin is counted from the sprite's right side: w = 800, width 50 and margin 97
        // give x = 653.
        const std::int32_t x = mark.fromRight ? w - m.width - mark.margin : mark.margin;
        canvas.DrawInstance(handle, x, h - m.height - 20, kNoDepth, 999999.0f);
        canvas.ReleaseInstance(handle);
    }
    constexpr std::int32_t kCaptionLayout = 4;
    canvas.SetTextAlign(kCaptionLayout, 2);
    canvas.SetTextValue2(kCaptionLayout, 0);
    canvas.SetTextValue1(kCaptionLayout, 0);
    canvas.SetTextBox(kCaptionLayout, 0, h - 150, w, h - 130);
    // Calling an empty std::function throws, so a missing caption is drawn as empty text.
    canvas.DrawTextWrapped(kCaptionLayout, 0, 0, caption ? caption() : std::u16string());
}

std::int32_t PhotoCapacity(std::int32_t screen_width) {
    // One entry for each result of WidthClass; a new class needs a new entry here.
    static constexpr std::array<std::int32_t, 4> kCapacity{6, 8, 11, 15};
    return kCapacity[static_cast<std::size_t>(WidthClass(screen_width))];
}

std::int32_t PhotosToDrop(std::int32_t count, std::int32_t capacity) {
    // Leaves one place free for the new photo: with capacity 8, a count of 7 drops 0, 8 drops 1
    // and 10 drops 3.
    return count >= capacity ? count - capacity + 1 : 0;
}

std::string CameraCommentKey(std::int32_t n) {
    // The number wraps, so 34 stays 34 and 35 becomes 0. Expects n of 0 or more, since % keeps the
    // sign.
    return "CAMERA_COMMENT_" + std::to_string(n % 35);
}

}  // namespace tdm::gui_variable_image
