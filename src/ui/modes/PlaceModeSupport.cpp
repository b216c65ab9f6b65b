/*
 * Gives the placement modes null-tolerant access to the game context: each helper fetches the
 * global object it needs at the time of the call and falls back to null, 0 or doing nothing when
 * it is absent. PlacementWorld is the gate for world data, and the catalogue and cash lookups go
 * through it. PreviewSprite owns one bank instance at a time, and RotatePreview writes the
 * direction that the modes later read for tests and drawing.
 */
#include "ui/modes/PlaceModeSupport_internal.h"
#include "ui/modes/PlaceColours_internal.h"

#include <utility>

#include "content/WorldParams.h"
#include "foundation/Pixel16.h"
#include "context/GameContext.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "render/Renderer.h"
#include "render/sprite/SpriteBank.h"
#include "ui/GuiGameCore.h"
#include "ui/GuiSound.h"
#include "ui/input/Cursor.h"
#include "ui/input/Input.h"
#include "ui/manager/GUIManager.h"
#include "ui/modes/PreviewGeometry.h"
#include "world/World.h"

namespace tdm::ui {
namespace {

constexpr std::int32_t kSlideAway = 2;

template <class Entry>
const Entry* EntryAt(const std::vector<Entry>& entries, std::int32_t index) {
    // The sign is tested before the cast to an unsigned type. With 3 entries, 0 to 2 are accepted
    // while 3 and -1, the modes' initial index, give null.
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) {
        return nullptr;
    }
    return &entries[static_cast<std::size_t>(index)];
}

}  // namespace

world::World* PlacementWorld() {
    world::World* world = game::GetWorld();
    // All parts are checked at once so that callers can use grid(), player() and params() of a
    // non-null result without testing each again.
    if (world == nullptr || world->grid() == nullptr || world->objects() == nullptr || world->player() == nullptr ||
        world->params() == nullptr) {
        return nullptr;
    }
    return world;
}

const content::BuildingDefinition* BuildingEntry(std::int32_t index) {
    const world::World* world = PlacementWorld();
    return world != nullptr ? EntryAt(world->params()->buildings, index) : nullptr;
}

const content::SceneryDefinition* SceneryEntry(std::int32_t index) {
    const world::World* world = PlacementWorld();
    return world != nullptr ? EntryAt(world->params()->scenery, index) : nullptr;
}

float PlayerCash() {
    const world::World* world = PlacementWorld();
    return world != nullptr ? world->player()->cash : 0.0f;
}

void PreviewSprite::Create(std::string_view name) {
    // Any earlier instance goes back to the bank first, so repeated calls do not leak; if there is
    // no bank the preview simply ends up empty.
    Reset();
    render::SpriteBank* bank = game::GetSpriteBank();
    if (bank != nullptr) {
        instance_ = bank->NewInstance(name);
    }
}

void PreviewSprite::Reset() {
    // The member is cleared as the pointer is taken, so a second Reset, such as the destructor's
    // after Exit, finds null and does not release the instance twice.
    render::SpriteInstance* instance = std::exchange(instance_, nullptr);
    render::SpriteBank* bank = game::GetSpriteBank();
    if (instance != nullptr && bank != nullptr) {
        bank->ReleaseInstance(instance);
    }
}

void RotatePreview(render::SpriteInstance* preview, std::int32_t delta, bool from_first_animation) {
    if (preview == nullptr) {
        return;
    }
    const std::int32_t count = preview->DirectionCount();
    // Buildings wrap at the directions of animation 0 even while another animation is showing;
    // count still limits the result to what the current one has.
    const std::int32_t cycle = from_first_animation ? preview->AnimationDirectionCount(0) : count;
    preview->direction = StepPreviewDirection(preview->direction, count, cycle, delta);
}

std::int32_t KeyState(std::int32_t code) {
    const Input* input = game::GetInput();
    // Codes outside 0 to 255 read as 0, which equals neither kPressed nor kHeld, so they look like
    // a key that is not down.
    return input != nullptr && code >= 0 && code < 256 ? input->keys()[static_cast<std::size_t>(code)] : 0;
}

std::int32_t LeftButton() {
    const Input* input = game::GetInput();
    return input != nullptr ? input->left() : 0;
}

void PlayModeSample(GUIManager& manager, std::string_view sample) {
    if (manager.Sound() != nullptr) {
        manager.Sound()->PlaySample(sample, 1.0f);
    }
}

void PushModeCommand(GUIManager& manager, game::GameCommand command) {
    if (manager.Core() != nullptr) {
        manager.Core()->PushCommand(std::move(command));
    }
}

void SetCursorShape(std::int32_t shape) {
    Cursor* cursor = game::GetCursor();
    if (cursor != nullptr) {
        cursor->SetShape(shape);
    }
}

void LeaveWithSceneryPanel(GUIManager& manager) {
    manager.SlideDialog("SceneryPanel", kSlideAway, 1.0f, 0);
    manager.RequestMode(kModeDefault);
}

std::uint16_t PackPreviewColour(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const render::Renderer* renderer = game::GetRenderer();
    return foundation::PackRgb16(renderer != nullptr && renderer->is555 != 0, r, g, b);
}

void SetGuiPass(bool on) {
    render::Renderer* renderer = game::GetRenderer();
    if (renderer != nullptr) {
        // DrawIntoWorld calls this with false and then true. It does not save the earlier value,
        // so the flag is 1 afterwards whatever it was before.
        renderer->surfaceMode = on ? 1 : 0;
    }
}

}  // namespace tdm::ui
