// The GUI's tool modes beside the placement ones: none (6) for the
// full-screen screens, default (4) that selects guests and staff and drags a
// selection rectangle, paint (0) that writes a tile's flag word, camera (2)
// that frames the picture and turns captured frames into album photos,
// dozer (10) that removes scenery and surfaces through the `dozer` command,
// and send staff (9) that sends the chosen staff member to a place or an
// object.
//
// None of them changes the world but the paint mode (a map-editing tool):
// the others queue commands, even refused ones, so that the command layer
// records every refusal with its reason. Each mode reads the pointer in
// window pixels and turns it into a tile through the map view and the grid.
//
// Main thread only.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "object/GridGeometry.h"
#include "object/WorldPoint.h"
#include "ui/modes/GuiModeCommon.h"

namespace tdm::object {
struct Base;
}  // namespace tdm::object
namespace tdm::world {
class World;
}  // namespace tdm::world

namespace tdm::ui {

// The tool mode of number 0, 2, 4, 6, 9 or 10; null for any other number.
[[nodiscard]] std::unique_ptr<GuiMode> CreateToolMode(std::int32_t number, GUIManager& manager);
// Fills the factory rows 0, 2, 4, 6, 9 and 10 with CreateToolMode; true.
bool InstallToolModes();

class GuiModeNone final : public GuiModeCommon {
public:
    using GuiModeCommon::GuiModeCommon;
    // Nothing at all (not even the message notice).
    void Update(float dt) override;
};

class GuiModePaint final : public GuiModeCommon {
public:
    using GuiModeCommon::GuiModeCommon;
    // The notice, then with the left button down over the map the flag word
    // of the tile under the cursor becomes script value 3.
    void Update(float dt) override;
};

class GuiModeDefault final : public GuiModeCommon {
public:
    using GuiModeCommon::GuiModeCommon;

    void Enter() override;
    void Exit() override;
    // The notice, the follow step and Escape (closes the front dialog, else
    // opens "InGameOptions"; either way the camera stops following).
    void Update(float dt) override;
    // The drag rectangle in white while it is larger than 5 pixels.
    void DrawOverlay(std::int32_t) override;
    bool OnPointer(std::int32_t x, std::int32_t y, std::int32_t left, std::int32_t right) override;

    // The pick at the cursor's scaled position: the four passes over guests
    // and staff, then the first pickable object; whether something was picked.
    bool PickAtCursor();

    object::WorldPoint pressPoint;
    object::WorldPoint releasePoint;
    bool dragging = false;
    bool pressed = false;
    bool rectangleShown = false;
    std::int32_t selectedCount = 0;

private:
    void SelectInRectangle();
    // Whether a pickable object lies under the pointer, for the cursor's
    // shape. A window shows the shape, so there the objects are asked every
    // frame; headless nothing shows it, and the answer of the last ask is
    // kept while the pointer stays where it was asked and no button was
    // used since (the ask is done again once either happens, and after the
    // mode is entered).
    bool PickableUnderPointer(std::int32_t x, std::int32_t y);

    struct PointerAsk {
        bool valid = false;
        std::int32_t x = 0;
        std::int32_t y = 0;
        bool pickable = false;
    };
    PointerAsk lastAsk_;
};

class GuiModeCamera final : public GuiModeCommon {
public:
    using GuiModeCommon::GuiModeCommon;

    // Empties the strip and hides the radar and the progress panel.
    void Enter() override;
    // Frees every thumbnail.
    void Exit() override;
    // The follow step and the album of a captured photo.
    void Update(float dt) override;
    // The camera frame and the strip of thumbnails, oldest first.
    void DrawOverlay(std::int32_t) override;
    // Escape: back to the default mode with the radar and progress panel.
    bool OnPointer(std::int32_t x, std::int32_t y, std::int32_t left, std::int32_t right) override;

    // The photo page (saved as the next snapshot), the strip's thumbnail, and
    // the captured surface freed. Nothing without a renderer.
    void ComposeAlbum(std::int32_t captured);
    // Album photos composed since start, by any camera mode.
    static std::uint32_t AlbumComposeCount();

    float frameTime = 0.0f;
    std::vector<std::int32_t> photoStrip;  // renderer surfaces of 65 x 39, oldest first; owned
};

class GuiModeDozer final : public GuiModeCommon {
public:
    using GuiModeCommon::GuiModeCommon;

    void Enter() override;
    // Releases the latch of the "SceneryDozer" button.
    void Exit() override;
    // The tile in green when removable, else red, while over the map.
    void DrawWorld() override;
    // The tile state, the cursor, a `dozer` command on a press over the map
    // (with "Cash" or "click_bad_01"), Escape back to the default mode.
    bool OnPointer(std::int32_t x, std::int32_t y, std::int32_t left, std::int32_t right) override;

    object::TileCoord tile{};
    bool removable = false;
    bool overMap = false;
};

// What the send-staff mode finds on a tile for a staff member's name.
struct SendStaffTarget {
    bool canDirect = false;
    bool targetFound = false;
    std::int32_t target = -1;
};
// The target query: canDirect from the tile's flags (0x80000000 without
// 0x10), then the rules of the staff name (ASCII case-insensitive).
[[nodiscard]] SendStaffTarget QuerySendStaffTarget(world::World& world, const char* staff_name,
                                                   object::TileCoord tile);

class GuiModeSendStaff final : public GuiModeCommon {
public:
    using GuiModeCommon::GuiModeCommon;

    // The staff member of script value 9 (-1 when it no longer exists). The
    // mode keeps its id and looks it up again at each order, so a member
    // dismissed meanwhile is sent as -1 and refused by the command layer.
    void Enter() override;
    void DrawWorld() override;
    // The target query, the cursor, `send-staff-to` or `send-staff` on a
    // press over the map; the default mode after an order it could direct
    // or on Escape.
    bool OnPointer(std::int32_t x, std::int32_t y, std::int32_t left, std::int32_t right) override;

    std::int32_t staffId = -1;
    object::TileCoord tile{};
    bool canDirect = false;
    bool overMap = false;
    bool targetFound = false;
};

}  // namespace tdm::ui
