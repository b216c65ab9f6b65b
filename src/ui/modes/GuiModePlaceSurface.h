// Modes 8 and 7: painting grass and pavement with the mouse.
//
// Pressing or holding the left button outside the interface paints every
// tile the pointer crosses: each frame the tile under the pointer is queued
// as "paint-surface" while it still takes the surface and the cash covers
// its cost; a press on a tile that does not is queued once anyway, so that
// the command layer records the refusal. The tile painted last is
// remembered until the pointer moves to another one. No sound is played.
// The grass mode follows GUI script value 5 while it is on; the pavement
// mode keeps the entry it was entered with. Escape slides the scenery panel
// away and leaves.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "object/GridGeometry.h"
#include "ui/modes/GuiModeCommon.h"
#include "ui/modes/PlaceModeSupport_internal.h"

namespace tdm::ui {

class GuiModePlaceSurface : public GuiModePlaceBase {
public:
    ~GuiModePlaceSurface() override;

    void Enter() override;
    void Exit() override;
    void Update(float dt) override;
    void DrawWorld() override;
    void DrawOverlay(std::int32_t value) override;
    bool OnPointer(std::int32_t x, std::int32_t y, std::int32_t left, std::int32_t right) override;

    const content::SceneryDefinition* Definition() const { return definition_; }
    render::SpriteInstance* Preview() const { return preview_.get(); }
    std::int32_t EntryIndex() const { return entryIndex_; }
    bool CanPaint() const { return canPaint_; }
    object::TileCoord CursorTile() const { return cursorTile_; }
    // (-1, -1) as unsigned values when no tile of the stroke is remembered.
    object::TileCoord LastPainted() const { return lastPainted_; }

protected:
    GuiModePlaceSurface(GUIManager& manager, bool grass);

private:
    bool TileTakesSurface(object::TileCoord tile) const;
    void PlayEntryAnimation();

    const bool grass_;
    const content::SceneryDefinition* definition_ = nullptr;
    PreviewSprite preview_;
    std::int32_t entryIndex_ = -1;
    bool canPaint_ = false;
    object::TileCoord lastPainted_{0xFFFFFFFFu, 0xFFFFFFFFu};
    object::TileCoord cursorTile_{};
};

class GuiModePlaceGrass final : public GuiModePlaceSurface {
public:
    explicit GuiModePlaceGrass(GUIManager& manager) : GuiModePlaceSurface(manager, true) {}
};

class GuiModePlacePavement final : public GuiModePlaceSurface {
public:
    explicit GuiModePlacePavement(GUIManager& manager) : GuiModePlaceSurface(manager, false) {}
};

}  // namespace tdm::ui
