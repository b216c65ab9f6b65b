/*
 * Keeps a preview sprite and a footprint outline in step with the picked catalogue entry and turns
 * presses into placement commands. TakeEntry sets index, definition and sprite together; Enter
 * calls it, and Update calls it again once the script value differs from the stored index.
 * DrawWorld and OnPointer each map the pointer to a tile, shift it to the footprint origin through
 * OriginAt and run the same fit and cash test with the preview's direction. DrawWorld starts from
 * the cursor's scaled position, OnPointer from window pixels, hence the two different tile
 * lookups.
 */
#include "ui/modes/GuiModePlaceScenery.h"

#include "content/SceneryDefinition.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "object/Grid.h"
#include "render/map/SpriteDraw.h"
#include "render/sprite/SpriteBank.h"
#include "ui/input/Cursor.h"
#include "ui/manager/GUIManager.h"
#include "ui/modes/ModeCounters.h"
#include "ui/modes/PlaceColours_internal.h"
#include "ui/modes/PreviewGeometry.h"
#include "ui/placement/PlacementOperations.h"
#include "world/World.h"

namespace tdm::ui {
namespace {

foundation::Counter gPlace(kCounterGuiModesPlace);

bool Affordable(const content::SceneryDefinition& entry) {
    // Spending the last of the cash is allowed: cash 50 against cost 50 leaves 0 and passes, cash
    // 49 leaves -1 and fails.
    return PlayerCash() - static_cast<float>(entry.cost) >= 0.0f;
}

// Without a sprite the direction falls back to 0, so the footprint test, the outline and the
// command still get a usable value.
std::int32_t PreviewDirection(const PreviewSprite& preview) { return preview ? preview->direction : 0; }

}  // namespace

GuiModePlaceScenery::GuiModePlaceScenery(GUIManager& manager) : GuiModePlaceBase(manager) { gPlace.Bump(); }

GuiModePlaceScenery::~GuiModePlaceScenery() { gPlace.Bump(); }

void GuiModePlaceScenery::TakeEntry() {
    // The index is stored before the lookup, even when it has no entry. Update then sees equal
    // values and does not repeat the lookup each frame; the definition stays null until the script
    // value changes.
    entryIndex_ = manager_.ScriptValue(5);
    definition_ = SceneryEntry(entryIndex_);
    // Released before the null test below, so an index without an entry does not leave the
    // previous item's sprite on show.
    preview_.Reset();
    if (definition_ == nullptr) {
        return;
    }
    preview_.Create(definition_->sprite);
    if (preview_ && !definition_->anim.empty()) {
        const world::World* world = PlacementWorld();
        // Started on the same game clock that DrawWorld hands to DrawAtWorld, so the animation's
        // start and its drawing share one time base.
        render::PlayAnimation(*preview_.get(), definition_->anim, world != nullptr ? world->clock.game_time : 0.0f,
                              nullptr);
    }
}

void GuiModePlaceScenery::Enter() {
    gPlace.Bump();
    TakeEntry();
    // Packing depends on the renderer's pixel format at this moment; the two values are then kept
    // for the whole stay in the mode.
    acceptedColour_ = PackPreviewColour(0, 250, 0);
    refusedColour_ = PackPreviewColour(250, 0, 0);
}

void GuiModePlaceScenery::Exit() {
    gPlace.Bump();
    preview_.Reset();
}

void GuiModePlaceScenery::Update(float dt) {
    gPlace.Bump();
    manager_.ScrollNewMessage(dt);
    if (manager_.ScriptValue(5) != entryIndex_) {
        TakeEntry();
    }
}

std::optional<object::TileCoord> GuiModePlaceScenery::OriginAt(object::TileCoord tile) const {
    gPlace.Bump();
    const object::Grid* grid = game::GameContext::Get().grid;
    if (definition_ == nullptr || grid == nullptr) {
        return std::nullopt;
    }
    return FootprintOrigin(grid->width(), grid->height(), tile, definition_->width, definition_->height,
                           PreviewDirection(preview_));
}

void GuiModePlaceScenery::DrawWorld() {
    gPlace.Bump();
    if (manager_.IsPointerOverGui(true)) {
        SetCursorShape(kCursorNormal);
        return;
    }
    const world::World* world = PlacementWorld();
    const Cursor* cursor = game::GetCursor();
    if (world == nullptr || cursor == nullptr || definition_ == nullptr) {
        return;
    }
    const auto [x, y] = cursor->GetScaledPosition();
    const std::optional<object::TileCoord> tile = ScaledPointToTile(x, y);
    if (!tile) {
        return;
    }
    // The tile under the pointer is the footprint's centre, while the test, the outline and the
    // sprite below all work from its origin.
    const object::TileCoord origin = *OriginAt(*tile);
    const std::int32_t direction = PreviewDirection(preview_);
    const bool accepted = CanPlaceSceneryAt(*world, *definition_, static_cast<std::int32_t>(origin.column),
                                            static_cast<std::int32_t>(origin.row), direction) &&
                          Affordable(*definition_);
    SetCursorShape(accepted ? kCursorNormal : kCursorRefused);
    const object::Grid& grid = *world->grid();
    for (const object::TileCoord outlined :
         SceneryOutlineTiles(grid.width(), grid.height(), origin, definition_->width, definition_->height, direction)) {
        manager_.DrawTileOutline(outlined.column, outlined.row, accepted ? acceptedColour_ : refusedColour_);
    }
    if (preview_) {
        const object::WorldPoint point = grid.TileToWorld(origin.column, origin.row, object::kTileCentre);
        DrawIntoWorld([&] { render::DrawAtWorld(*preview_.get(), point, world->clock.game_time); });
    }
}

void GuiModePlaceScenery::DrawOverlay(std::int32_t) { gPlace.Bump(); }

bool GuiModePlaceScenery::OnWheel(std::int32_t, std::int32_t, std::int32_t wheel) {
    gPlace.Bump();
    // Here the step wraps at the current animation's own direction count. A wheel value of 1 or
    // more turns forwards and any other value, 0 included, turns backwards.
    RotatePreview(preview_.get(), wheel, false);
    return true;
}

bool GuiModePlaceScenery::OnPointer(std::int32_t x, std::int32_t y, std::int32_t left, std::int32_t) {
    gPlace.Bump();
    const std::optional<object::TileCoord> tile = WindowPointToTile(x, y);
    if (tile) {
        // Off the map the previous tile is kept, so the press test below checks the optional as
        // well and not just this field.
        cursorTile_ = *tile;
    }
    const world::World* world = PlacementWorld();
    if (left == kPressed && tile && world != nullptr && definition_ != nullptr && !manager_.IsPointerOverGui(true)) {
        // A press replaces the pointer's tile with the footprint origin, and CursorTile reports
        // that origin until a later call finds a tile again.
        cursorTile_ = *OriginAt(*tile);
        const auto ox = static_cast<std::int32_t>(cursorTile_.column);
        const auto oy = static_cast<std::int32_t>(cursorTile_.row);
        const std::int32_t direction = PreviewDirection(preview_);
        PushModeCommand(manager_, game::commands::PlaceScenery{definition_->key, ox, oy, direction});
        if (CanPlaceSceneryAt(*world, *definition_, ox, oy, direction) && Affordable(*definition_)) {
            PlayModeSample(manager_, "Cash");
            lastPlaced_ = cursorTile_;
        } else {
            PlayModeSample(manager_, "click_bad_01");
        }
    }
    // Keys are polled in this handler, after the press has been dealt with. If Space and the
    // button are both pressed in one call, the item is placed in the old direction and the preview
    // turns afterwards.
    if (KeyState(kKeySpace) == kPressed) {
        RotatePreview(preview_.get(), 1, false);
    }
    if (KeyState(kKeyEscape) == kPressed) {
        LeaveWithSceneryPanel(manager_);
    }
    return false;
}

}  // namespace tdm::ui
