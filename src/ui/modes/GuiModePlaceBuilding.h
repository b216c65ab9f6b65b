// Mode 5: placing the building kind chosen in the build panel.
//
// Under the pointer the mode shows the kind's ghost with its footprint tiles
// marked green (fits) or red (refused). A left press outside the interface
// queues "place-building" with the kind's key, the footprint origin and the
// ghost's direction whether or not the footprint fits, so that the command
// layer records every refusal; the mode answers at once with "Cash" or
// "click_bad_01" and, after a fitting placement, returns to the default mode
// unless a shift key is held. Space and the wheel rotate the ghost; Escape
// leaves.
//
// The kind is GUI script value 0 when the mode is entered. Main thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "object/GridGeometry.h"
#include "ui/modes/GuiModeCommon.h"
#include "ui/modes/PlaceModeSupport_internal.h"

namespace tdm::ui {

class GuiModePlaceBuilding final : public GuiModePlaceBase {
public:
    explicit GuiModePlaceBuilding(GUIManager& manager);
    ~GuiModePlaceBuilding() override;

    void Enter() override;
    void Exit() override;
    void Update(float dt) override;
    void DrawWorld() override;
    void DrawOverlay(std::int32_t value) override;
    bool OnWheel(std::int32_t x, std::int32_t y, std::int32_t wheel) override;

    // What the tests and drivers read.
    const content::BuildingDefinition* Definition() const { return definition_; }
    render::SpriteInstance* Preview() const { return preview_.get(); }
    bool LastFits() const { return lastFits_; }
    std::uint16_t AcceptedColour() const { return acceptedColour_; }
    std::uint16_t RefusedColour() const { return refusedColour_; }
    // The footprint origin whose centre lies under the cursor; none without
    // a definition, a map view or a grid.
    std::optional<object::TileCoord> OriginUnderCursor() const;

private:
    void HandlePress();

    PreviewSprite preview_;
    const content::BuildingDefinition* definition_ = nullptr;
    std::uint16_t refusedColour_ = 0;
    std::uint16_t acceptedColour_ = 0;
    std::int16_t savedDrawOffset_ = 0;
    bool lastFits_ = true;
};

}  // namespace tdm::ui
