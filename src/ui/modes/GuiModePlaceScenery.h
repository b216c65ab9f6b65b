// Mode 1: placing the scenery item chosen in the scenery panel.
//
// Under the pointer the mode outlines the item's footprint green (fits and
// affordable) or red and shows the item's sprite. A left press outside the
// interface queues "place-scenery" with the key, the footprint origin and
// the preview's direction whatever the test says, and answers with "Cash"
// (remembering the origin as the last placement) or "click_bad_01"; the mode
// stays. The preview follows GUI script value 5 while the mode is on. Space
// and the wheel rotate; Escape slides the scenery panel away and leaves.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "object/GridGeometry.h"
#include "ui/modes/GuiModeCommon.h"
#include "ui/modes/PlaceModeSupport_internal.h"

namespace tdm::ui {

class GuiModePlaceScenery final : public GuiModePlaceBase {
public:
    explicit GuiModePlaceScenery(GUIManager& manager);
    ~GuiModePlaceScenery() override;

    void Enter() override;
    void Exit() override;
    void Update(float dt) override;
    void DrawWorld() override;
    void DrawOverlay(std::int32_t value) override;
    bool OnWheel(std::int32_t x, std::int32_t y, std::int32_t wheel) override;
    bool OnPointer(std::int32_t x, std::int32_t y, std::int32_t left, std::int32_t right) override;

    const content::SceneryDefinition* Definition() const { return definition_; }
    render::SpriteInstance* Preview() const { return preview_.get(); }
    std::int32_t EntryIndex() const { return entryIndex_; }
    object::TileCoord CursorTile() const { return cursorTile_; }
    // (-1, -1) as unsigned values until a placement was accepted.
    object::TileCoord LastPlaced() const { return lastPlaced_; }
    std::uint16_t AcceptedColour() const { return acceptedColour_; }
    std::uint16_t RefusedColour() const { return refusedColour_; }
    // The footprint origin whose centre is the tile; none without a definition or a grid.
    std::optional<object::TileCoord> OriginAt(object::TileCoord tile) const;

private:
    void TakeEntry();

    const content::SceneryDefinition* definition_ = nullptr;
    PreviewSprite preview_;
    std::int32_t entryIndex_ = -1;
    std::uint16_t acceptedColour_ = 0;
    std::uint16_t refusedColour_ = 0;
    object::TileCoord cursorTile_{};
    object::TileCoord lastPlaced_{0xFFFFFFFFu, 0xFFFFFFFFu};
};

}  // namespace tdm::ui
