/*
 * Keeps the game's cursor state and draws it. The constructor registers the object in the game
 * context and then loads its sheet. After that, Update copies the pointer from the input state,
 * and Draw turns shape and frame into one sheet cell. Shape, visibility and drag changes are
 * stored here and passed on to the input state. That state is looked up anew on each call, so the
 * cursor also works while there is none.
 */
#include "ui/input/Cursor.h"

#include <cmath>
#include <limits>
#include <string>

#include "context/GameContext.h"
#include "foundation/Fatal.h"
#include "render/Image16.h"
#include "render/Renderer.h"
#include "ui/input/Input.h"

namespace tdm::ui {
namespace {

constexpr std::int32_t kCell = 32;
constexpr std::int32_t kCells = 8;

std::int32_t Scaled(std::int32_t value, float scale) {
    const double result = std::trunc(static_cast<double>(value) / static_cast<double>(scale));
    // The negated test also catches NaN (0 divided by a scale of 0) and the infinities, whose cast
    // to an integer would be undefined. 400 at scale 1.5 gives 266, and -300 gives -200.
    if (!(result >= -2147483648.0 && result <= 2147483647.0)) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(result);
}

}  // namespace

Cursor::Cursor(std::string_view image_path, SDL_Window* window) : window_(window) {
    game::SetCursor(this);
    if (Input* input = game::GetInput()) {
        input->SetSystemCursor(1);
    }
    image_ = render::Image::LoadFile(image_path);
    const render::Renderer* renderer = game::GetRenderer();
    render::BuildPalette16(image_.get(), renderer != nullptr && renderer->is555 != 0);
}

Cursor::~Cursor() {
    render::Image::Delete(image_);
    // A cursor registered later keeps its slot when this one goes.
    if (game::GetCursor() == this) {
        game::SetCursor(nullptr);
    }
}

bool Cursor::Update() {
    frame = 0;
    if (const Input* input = game::GetInput()) {
        x = input->x();
        y = input->y();
    }
    return true;
}

bool Cursor::Draw() {
    // Negative shapes and frames stop the program as those of 8 and more do.
    if (shape < 0 || shape >= kCells) {
        foundation::FatalError("Cursor: cursor shape %d out of range", shape);
    }
    if (frame < 0 || frame >= kCells) {
        foundation::FatalError("Cursor: animation frame %d out of range", frame);
    }
    render::Renderer* renderer = game::GetRenderer();
    if ((x == kNoPosition && y == kNoPosition) || renderer == nullptr) {
        return true;
    }
    // Shape 3 with frame 0 gives left 96 and top 0, so the cell ends at 127 and 31.
    const std::int32_t left = shape * kCell;
    const std::int32_t top = frame * kCell;
    renderer->DrawImage(0, 0, {left, top, left + kCell - 1, top + kCell - 1}, image_.get(), 11, 1, 0);
    return true;
}

void Cursor::SetShape(std::int32_t value) {
    shape = value;
    // Shape 7 is stored and drawn, but the system cursor keeps its previous shape.
    if (value >= 0 && value <= 6) {
        if (Input* input = game::GetInput()) {
            input->SetSystemCursor(value + 1);
        }
    }
}

void Cursor::SetHidden(bool value) {
    hidden = value;
    if (Input* input = game::GetInput()) {
        if (value) {
            input->DisableGameCursor();
        } else {
            input->EnableGameCursor();
        }
    }
}

bool Cursor::SetRelativeDrag(bool on) {
    dragging = on;
    Input* input = game::GetInput();
    return input != nullptr && input->SetRelativeDrag(on);
}

bool Cursor::IsInRect(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) const {
    return left <= x && x <= left + width && top <= y && y <= top + height;
}

std::pair<std::int32_t, std::int32_t> Cursor::GetScaledPosition() const {
    const render::Renderer* renderer = game::GetRenderer();
    const float scale = renderer != nullptr ? renderer->zoomScale : 1.0f;
    return {Scaled(x, scale), Scaled(y, scale)};
}

}  // namespace tdm::ui
