/*
 * Paints one surface tile at a time along the pointer's path, with one class serving grass and
 * pavement through the grass_ flag. Enter loads the entry and builds the preview from the path
 * tile names; the entry itself supplies the key, the cost and, for grass, the animation. OnPointer
 * does the deciding: it updates cursorTile_, canPaint_ and lastPainted_, pushes commands and picks
 * the cursor shape. DrawWorld only reads that state, so what it shows is the result of the latest
 * OnPointer call.
 */
#include "ui/modes/GuiModePlaceSurface.h"

#include <optional>

#include "content/SceneryDefinition.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "object/Grid.h"
#include "object/PathTiles.h"
#include "render/map/SpriteDraw.h"
#include "render/sprite/SpriteBank.h"
#include "ui/manager/GUIManager.h"
#include "ui/modes/ModeCounters.h"
#include "ui/modes/PreviewGeometry.h"
#include "ui/placement/PlacementOperations.h"
#include "world/World.h"

namespace tdm::ui {
namespace {

foundation::Counter gPlace(kCounterGuiModesPlace);

// Marks that no tile is remembered; it is compared with cursorTile_ like an ordinary coordinate.
constexpr object::TileCoord kNoTile{0xFFFFFFFFu, 0xFFFFFFFFu};
constexpr std::int32_t kGrassSpriteKind = 12;
constexpr std::int32_t kHoldFrame = 3;

}  // namespace

GuiModePlaceSurface::GuiModePlaceSurface(GUIManager& manager, bool grass)
    : GuiModePlaceBase(manager), grass_(grass) {
    gPlace.Bump();
}

GuiModePlaceSurface::~GuiModePlaceSurface() { gPlace.Bump(); }

void GuiModePlaceSurface::PlayEntryAnimation() {
    if (preview_ && definition_ != nullptr && !definition_->anim.empty()) {
        const world::World* world = PlacementWorld();
        render::PlayAnimation(*preview_.get(), definition_->anim, world != nullptr ? world->clock.game_time : 0.0f,
                              nullptr);
    }
}

void GuiModePlaceSurface::Enter() {
    gPlace.Bump();
    entryIndex_ = manager_.ScriptValue(5);
    definition_ = SceneryEntry(entryIndex_);
    const object::PathTiles* tiles = game::GameContext::Get().pathTiles;
    if (tiles == nullptr) {
        // Leaving here keeps the index and definition already set. OnPointer does not need the
        // preview, so painting still works and only the sprite is absent.
        return;
    }
    preview_.Create(grass_ ? tiles->GetGrassName() : tiles->GetPavementName());
    if (!preview_) {
        return;
    }
    if (grass_) {
        preview_->sprite->kind = kGrassSpriteKind;
        PlayEntryAnimation();
    } else {
        // Pavement has no entry animation here; it shows the single frame that the path tiles give
        // as the full one.
        preview_->SetFrame(static_cast<std::int32_t>(tiles->GetFullFrame()));
    }
    preview_->SetPlayMode(kHoldFrame);
}

void GuiModePlaceSurface::Exit() {
    gPlace.Bump();
    preview_.Reset();
}

void GuiModePlaceSurface::Update(float dt) {
    gPlace.Bump();
    GuiModeCommon::Update(dt);
}

bool GuiModePlaceSurface::TileTakesSurface(object::TileCoord tile) const {
    const world::World* world = PlacementWorld();
    if (world == nullptr || definition_ == nullptr) {
        return false;
    }
    // The cost may use up the cash exactly: 10 against 10 leaves 0 and passes. The tile test runs
    // first, so cash is not looked up for a tile that refuses the surface.
    return CanTakeSurface(*world, *definition_, static_cast<std::int32_t>(tile.column), static_cast<std::int32_t>(tile.row)) &&
           PlayerCash() - static_cast<float>(definition_->cost) >= 0.0f;
}

bool GuiModePlaceSurface::OnPointer(std::int32_t x, std::int32_t y, std::int32_t left, std::int32_t) {
    gPlace.Bump();
    const std::optional<object::TileCoord> tile = WindowPointToTile(x, y);
    if (tile) {
        cursorTile_ = *tile;
    }
    // Once the pointer is on another tile the memory is dropped, so returning to a painted tile
    // later is judged afresh.
    if (cursorTile_ != lastPainted_) {
        lastPainted_ = kNoTile;
    }
    // The optional must be tested too, since cursorTile_ still holds the last valid tile when the
    // pointer is off the map.
    canPaint_ = tile.has_value() && TileTakesSurface(cursorTile_);
    if (grass_ && manager_.ScriptValue(5) != entryIndex_) {
        entryIndex_ = manager_.ScriptValue(5);
        definition_ = SceneryEntry(entryIndex_);
        // The grass sprite itself stays; a new entry changes only the definition and the animation
        // played on it.
        PlayEntryAnimation();
    }
    const bool over_gui = manager_.IsPointerOverGui(true);
    if (over_gui) {
        // Clearing the flag also hides the preview, because DrawWorld draws nothing without it.
        canPaint_ = false;
    } else if (definition_ != nullptr && tile) {
        const auto tx = static_cast<std::int32_t>(cursorTile_.column);
        const auto ty = static_cast<std::int32_t>(cursorTile_.row);
        // Only a fresh press is sent for a refusing tile. Holding the button there pushes nothing,
        // so a drag over such tiles does not produce a command per call.
        if (left == kPressed && !canPaint_) {
            PushModeCommand(manager_, game::commands::PaintSurface{definition_->key, tx, ty});
        }
        if ((left == kPressed || left == kHeld) && canPaint_) {
            PushModeCommand(manager_, game::commands::PaintSurface{definition_->key, tx, ty});
            lastPainted_ = cursorTile_;
        }
    }
    // The comparison with lastPainted_ covers a tile that has just been painted and now refuses
    // the surface: canPaint_ turns false there, yet the cursor stays normal until the pointer
    // moves to another tile.
    SetCursorShape(canPaint_ || cursorTile_ == lastPainted_ || over_gui ? kCursorNormal : kCursorRefused);
    if (KeyState(kKeyEscape) == kPressed) {
        LeaveWithSceneryPanel(manager_);
    }
    return false;
}

void GuiModePlaceSurface::DrawWorld() {
    gPlace.Bump();
    const world::World* world = PlacementWorld();
    if (!canPaint_ || !preview_ || world == nullptr) {
        return;
    }
    const object::WorldPoint point = world->grid()->TileToWorld(cursorTile_.column, cursorTile_.row,
                                                                grass_ ? object::kTileCentre : object::kTileBottom);
    DrawIntoWorld([&] { render::DrawAtWorld(*preview_.get(), point, world->clock.game_time); });
}

void GuiModePlaceSurface::DrawOverlay(std::int32_t) { gPlace.Bump(); }

}  // namespace tdm::ui
