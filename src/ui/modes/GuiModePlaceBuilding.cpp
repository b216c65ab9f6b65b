/*
 * Holds the ghost sprite of one building kind from Enter to Exit and turns the pointer position
 * into a footprint origin. DrawWorld and HandlePress each work out the origin and test the fit
 * anew, so a press does not depend on the last drawn frame; both leave the verdict in lastFits_.
 * The rotation is stored only in the preview's direction, which Space and the wheel change and
 * which the origin, the fit test and the queued command all read.
 */
#include "ui/modes/GuiModePlaceBuilding.h"

#include <utility>

#include "content/BuildingDefinition.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "object/Grid.h"
#include "render/map/MapView.h"
#include "render/map/SpriteDraw.h"
#include "render/sprite/SpriteBank.h"
#include "ui/input/Cursor.h"
#include "ui/manager/GUIManager.h"
#include "ui/modes/ModeCounters.h"
#include "ui/modes/PlaceColours_internal.h"
#include "ui/modes/PreviewGeometry.h"
#include "ui/placement/FootprintTests.h"
#include "ui/placement/PlacementOperations.h"
#include "world/World.h"

namespace tdm::ui {
namespace {

foundation::Counter gPlace(kCounterGuiModesPlace);

constexpr std::int32_t kAxisX = 0;

// Called back by the footprint check for a tile to be marked. The first argument is unused, and
// the view is looked up on each call, so without one nothing is drawn.
void MarkTile(void*, object::TileCoord tile, std::uint16_t colour) {
    render::MapView* view = game::GetMapView();
    if (view != nullptr) {
        view->DrawTileMarker(static_cast<std::int32_t>(tile.column), static_cast<std::int32_t>(tile.row), colour);
    }
}

bool ShiftHeld() { return KeyState(kKeyLeftShift) == kHeld || KeyState(kKeyRightShift) == kHeld; }

}  // namespace

GuiModePlaceBuilding::GuiModePlaceBuilding(GUIManager& manager) : GuiModePlaceBase(manager) { gPlace.Bump(); }

GuiModePlaceBuilding::~GuiModePlaceBuilding() { gPlace.Bump(); }

void GuiModePlaceBuilding::Enter() {
    gPlace.Bump();
    // May be null. OriginUnderCursor then gives no origin, which stops HandlePress and DrawWorld
    // before they use the definition.
    definition_ = BuildingEntry(manager_.ScriptValue(0));
    if (definition_ != nullptr) {
        preview_.Create(definition_->sprite);
    }
    if (preview_) {
        // Remembered so that Exit can put the offset back on the sprite.
        savedDrawOffset_ = preview_->FrameDrawOffset(kAxisX).value_or(0);
    }
    refusedColour_ = PackPreviewColour(255, 0, 0);
    acceptedColour_ = PackPreviewColour(0, 255, 0);
    lastFits_ = true;
}

void GuiModePlaceBuilding::Exit() {
    gPlace.Bump();
    // Has to happen before Reset, after which there is no sprite left to restore.
    if (preview_) {
        preview_->SetFrameDrawOffset(kAxisX, savedDrawOffset_);
    }
    preview_.Reset();
    manager_.CloseDialog("CancelBuildMode");
}

std::optional<object::TileCoord> GuiModePlaceBuilding::OriginUnderCursor() const {
    gPlace.Bump();
    const Cursor* cursor = game::GetCursor();
    const object::Grid* grid = game::GameContext::Get().grid;
    if (definition_ == nullptr || cursor == nullptr || grid == nullptr) {
        return std::nullopt;
    }
    const auto [x, y] = cursor->GetScaledPosition();
    const std::optional<object::TileCoord> tile = ScaledPointToTile(x, y);
    if (!tile) {
        return std::nullopt;
    }
    const std::int32_t direction = preview_ ? preview_->direction : 0;
    return FootprintOrigin(grid->width(), grid->height(), *tile, definition_->width, definition_->height, direction);
}

void GuiModePlaceBuilding::HandlePress() {
    const world::World* world = PlacementWorld();
    const std::optional<object::TileCoord> origin = OriginUnderCursor();
    if (world == nullptr || !origin) {
        return;
    }
    const std::int32_t direction = preview_ ? preview_->direction : 0;
    const auto x = static_cast<std::int32_t>(origin->column);
    const auto y = static_cast<std::int32_t>(origin->row);
    // Tested before the command is queued, so the sound and the mode change below follow from the
    // map as it was at the press.
    lastFits_ = CanPlaceBuildingAt(*world, *definition_, x, y, direction);
    PushModeCommand(manager_, game::commands::PlaceBuilding{definition_->key, x, y, direction});
    if (!lastFits_) {
        PlayModeSample(manager_, "click_bad_01");
        // A refused press stays in the mode, so the player can try another tile at once.
        return;
    }
    // The cash left must be above zero: 500 in cash for a cost of 500 leaves 0 and plays
    // "click_bad_01". This picks only the sound; the mode is left either way unless shift is held.
    const bool affordable = PlayerCash() - static_cast<float>(definition_->build_cost) > 0.0f;
    PlayModeSample(manager_, affordable ? "Cash" : "click_bad_01");
    if (!ShiftHeld()) {
        manager_.RequestMode(kModeDefault);
    }
}

void GuiModePlaceBuilding::Update(float dt) {
    gPlace.Bump();
    manager_.ScrollNewMessage(dt);
    if (LeftButton() == kPressed && !manager_.IsPointerOverGui(true)) {
        HandlePress();
    }
    if (KeyState(kKeyEscape) == kPressed) {
        manager_.RequestMode(kModeDefault);
    }
    if (KeyState(kKeySpace) == kPressed) {
        RotatePreview(preview_.get(), 1, true);
    }
}

void GuiModePlaceBuilding::DrawWorld() {
    gPlace.Bump();
    // Over the interface neither ghost nor tile marks are drawn, and lastFits_ keeps its earlier
    // value.
    if (manager_.IsPointerOverGui(true)) {
        SetCursorShape(kCursorNormal);
        return;
    }
    const world::World* world = PlacementWorld();
    const std::optional<object::TileCoord> origin = OriginUnderCursor();
    if (world == nullptr || !origin) {
        return;
    }
    const std::int32_t direction = preview_ ? preview_->direction : 0;
    BuildingFootprintRequest request;
    request.width = definition_->width;
    request.height = definition_->height;
    request.rotation = direction;
    request.footprint = definition_->footprint.get();
    request.placement = definition_->build_on_mask;
    request.fit_colour = acceptedColour_;
    request.refused_colour = refusedColour_;
    request.preview = true;
    request.highlighter = {&MarkTile, nullptr};
    // One call both judges the footprint and marks its tiles through the highlighter, so the
    // colours must be in the request beforehand.
    lastFits_ = CheckBuildingFootprint(*world->grid(), *world->objects(), request, *origin);
    if (preview_) {
        // Odd directions swap the sides for drawing: a 3 by 2 kind is drawn as 2 by 3 in direction
        // 1 and as 3 by 2 in direction 2. The request above takes the unswapped sides together
        // with the rotation.
        const bool odd = (direction & 1) != 0;
        const std::int32_t w = odd ? definition_->height : definition_->width;
        const std::int32_t h = odd ? definition_->width : definition_->height;
        const object::WorldPoint point = world->grid()->TileToWorld(origin->column, origin->row, object::kTileBottom);
        DrawIntoWorld([&] { render::DrawPreview(*preview_.get(), point, w, h, !lastFits_); });
    }
    SetCursorShape(lastFits_ ? kCursorNormal : kCursorRefused);
}

void GuiModePlaceBuilding::DrawOverlay(std::int32_t) { gPlace.Bump(); }

bool GuiModePlaceBuilding::OnWheel(std::int32_t, std::int32_t, std::int32_t wheel) {
    gPlace.Bump();
    RotatePreview(preview_.get(), wheel, true);
    // Reports the wheel as handled even without a preview; DriveLiveWheel counts a false here as a
    // failure.
    return true;
}

}  // namespace tdm::ui
