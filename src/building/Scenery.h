// Scenery: every placeable object of the scenery catalogue that is not a
// building (object class 1): paths, plants, ornaments, benches, loungers,
// bins, lamps, fountains, fires, hoardings, and the litter and vomit guests
// leave behind.
//
// Most scenery only stands, blocks its cells and is drawn; a few kinds act
// by their name (compared ASCII case-insensitively over the whole name):
// benches and loungers seat guests, bins fill with litter and call
// cleaners, lamps switch their light by the hour and are vandalised and
// repaired, vomit annoys the guests near it. Two names are involved: the
// object's Base name (the placement's item name, set by SetName) and the
// kind name, the catalogue key it was created with (GetName).
//
// The world creates scenery through the class-1 creator and the object
// manager owns it; placement is its state 1, standing 0, in use 4, removed
// 3. Its drawing and lights are Scenery.Drawing.cpp. The fields' names are
// the keys of the save document's scenery record. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "object/Prop.h"
#include "object/WorldPoint.h"

namespace tdm::content {
struct SceneryDefinition;
}
namespace tdm::world {
struct SceneryCreation;
}

namespace tdm::building {

// Whether a name is the litter name: "Litter", ASCII case ignored.
bool IsLitterName(std::string_view name);

// The seat offset of a bench's seat (0 or 1) for a direction 0-7; (0, 0)
// for any other seat or direction.
object::WorldPoint BenchSeatOffset(std::int32_t seat, std::int32_t direction);

// The lamp hours of a lit scenery: two game random numbers, on first.
struct LampHours {
    float on = 0.0f;
    float off = 0.0f;
};
LampHours DrawLampHours();

// Whether the self-test drive of the scenery's actions runs: vandalism then
// posts nothing and keeps the sprite, and selection opens no dialog and
// leaves the camera.
bool SceneryDriveRunning();

struct Scenery : object::Prop {
    // The per-kind draw routines (Scenery.Drawing.cpp).
    enum class DrawRoutine : std::uint8_t { kPlain, kPreview, kBench, kLounger, kBurnIn, kNothing };

    // Builds the scenery of the catalogue key `kind` from the current world
    // parameters (a key that names no kind reads kind 0): footprint, sprite
    // and its animation, seats, light and the bin's sprite.
    explicit Scenery(const char* kind);
    // A bare object (kBare): the default member values only; no counter,
    // draw, lookup or registration. Its destructor frees its own members only.
    explicit Scenery(object::BareTag tag);
    // Releases the light sprite, then the Base part releases the main one.
    ~Scenery() override;

    bool HasState(std::uint32_t state) override;
    bool OnEnterState(std::uint32_t state) override;
    bool Update() override;
    bool OnExitState() override { return true; }
    bool ReceiveMessage(const object::Message& message) override;
    // The dialog's texts; any other name ends the program.
    void GetVariableText(const char* name, char16_t* out) override;
    bool Draw() override;
    void OnSelect() override { OnSelect(true, false); }
    bool IsSelectable() override;
    const char* GetName() override;

    // Opens the definition's dialog and centres the camera on the scenery.
    void OnSelect(bool open_dialog, bool centre_camera);
    // Copies at most 31 characters into the Base name.
    void SetName(std::string_view text);
    // Where a guest stands or lies to use the scenery.
    object::WorldPoint GetUsePoint() const;
    // The seats still free (the next user's seat is reset to max_attached).
    std::int32_t GetFreePlaces();
    // Litter dropped into a bin or emptied from it.
    void SetBinLitter(std::int32_t count);
    // Lightning's vandalism, and the guests' vandalism step.
    void Vandalise();
    void SetVandalised(bool flag);
    // The player's and the map view's removal: the cache under a burnt-in
    // scenery restored, then state 3 at once.
    void Remove();
    // Chooses the draw routine (placement, and after loading).
    void SelectDrawRoutine();
    // The light sprite and lamp hours of a lit kind (construction).
    void SetUpLight();
    // Draws the light map of a lit scenery.
    void DrawLightMap();
    // The light shows at the hour: at or past lights-on, or at or before lights-off.
    bool LightIsOn(float hour) const;

    const content::SceneryDefinition& Definition() const { return *definition; }
    // The Base name is `text` (ASCII case ignored).
    bool NameIs(std::string_view text) const;

    char kind_name[32] = {};
    std::array<std::int32_t, 2> attached_guests{-1, -1};
    std::int32_t items = 0;
    std::int32_t attached_count = 0;
    std::int32_t max_attached = 1;
    std::int32_t free_seat = 0;
    bool vandalised = false;
    std::int32_t repair_state = 0;
    bool flash_light = false;
    std::int32_t pre_vandalism_anim = 0;
    std::array<std::uint32_t, 4> reburn_rect{};
    object::ScreenRect screen_rect;
    bool needs_burn = false;
    object::SpriteInstance* light = nullptr;  // owned; released through the sprite bank
    float lights_on = 0.0f;
    float lights_off = 0.0f;
    bool sound_playing = false;
    std::int32_t owner_building = 0;
    bool can_select = false;
    bool has_dialog = false;
    DrawRoutine draw_routine = DrawRoutine::kPlain;
    bool has_light_routine = false;  // a lit kind: the light table names it
    const content::SceneryDefinition* definition = nullptr;  // not owned

private:
    void Place();
    void PlaceLounger();
    void WalkFootprint(bool placing);
    void RemoveLitterIn(std::uint32_t column, std::uint32_t row);
    void Removed();
    bool ReceiveSeatMessage(const object::Message& message);
    void ReceiveRepairVisit(const object::Message& message);
    void ReceiveReminder();
    void PlayNamed(std::string_view animation);
    void DrawBench();
    void DrawLounger();
    void DrawBurnIn();
    void DrawSeated(object::Base& person, object::WorldPoint point, std::int32_t direction);
    void RestoreCacheUnder();
};

// The scenery behind an object of class 1; null for anything else.
Scenery* AsScenery(object::Base* object);
const Scenery* AsScenery(const object::Base* object);

// The set-up of a scenery the world has just created (class 1's payload):
// its Base name, its owner building and the placement's frame.
void SetUpCreatedScenery(Scenery& scenery, const world::SceneryCreation& payload);

// Installs the scenery's object factory (class 1), the world's class-1
// creator and the scenery's answers to the object core, the managers and
// the weather.
void InstallSceneryClass();

}  // namespace tdm::building
