// The world's implementation of the interface through which the running
// world script reaches it (world/script/WorldScriptWorld.h). Internal to the
// world library; registered by WorldServiceViews while the world lives.
#pragma once

#include "world/script/WorldScriptWorld.h"

namespace tdm::world {

// Declares the object that a world script talks to in place of the world itself: one override for
// each request, answered from the world given at construction. Requests fall into lent fields,
// messages and commands, grid edits, scheduled events, parameter lookups and calls to outside
// services. The view holds no copy of the world's data, so two calls in a row can give different
// answers when the world changed in between. It borrows the world and must not be used after the
// world is gone.
class World;

class WorldScriptView final : public WorldScriptWorld {
public:
    // The world is only bound here and nothing is read from it, so the view can be built before
    // the world's parts exist. They are needed once a script makes its first request.
    explicit WorldScriptView(World& world);

    // Not const, since the record gives out writable access to the world and possibly to this
    // object's own spare cash.
    WorldScriptFields ScriptFields() override;
    WorldScript* RunningWorldScript() override;
    bool BuildingForSavedGame() const override;
    std::int32_t DayLengthSeconds() const override;
    std::span<const std::int32_t> AvailableBuildings() const override;
    void PostMessage(const object::Message& message) override;
    void PostMessageDelayed(const object::Message& message, float delay) override;
    // The creation record is passed through as an untyped pointer; this class neither reads nor
    // frees it.
    void PostPlaceCommand(const object::Message& message, const void* creation_record) override;
    void CallScriptFunction(std::int32_t function_id) override;
    void AddCircuitPoint(std::int32_t circuit, std::int32_t x, std::int32_t y) override;
    void AddObjectScript(const char* name, const char* file) override;
    std::uint32_t GridColumns() const override;
    std::uint32_t GridRows() const override;
    std::uint32_t CellFlags(std::uint32_t column, std::uint32_t row) const override;
    void AddCellFlags(std::uint32_t column, std::uint32_t row, std::uint32_t bits) override;
    void DrawPathTile(std::uint32_t column, std::uint32_t row) override;
    object::TileCoord Neighbour(std::uint32_t column, std::uint32_t row, std::uint32_t direction) const override;
    object::TileCoord PointToTile(float x, float y) const override;
    // Takes the area by value so that the caller can move one in and the view can move it on to
    // the grid.
    void AddBeachArea(object::GridArea area) override;
    void AddSeaArea(object::GridArea area) override;
    void AddBoatPoint(float x, float y, float z, std::int32_t kind) override;
    void SetBoatEntry(float x0, float y0, float z0, std::int32_t value, float x1, float y1) override;
    void SetBoatExit(float x0, float y0, float z0, std::int32_t value, float x1, float y1) override;
    void AddDisasterEvent(const DisasterEvent& event) override;
    void AddBoatEvent(const BoatEvent& boat) override;
    void InsertWeatherEntry(const weather::WeatherEntry& entry) override;
    std::int32_t RepairBreakdowns() const override;
    std::int32_t RepairVandalisms() const override;
    std::int32_t WeatherDayOffset() const override;
    void SetWeatherDayOffset(std::int32_t days) override;
    std::int32_t DisasterDayOffset() const override;
    void SetDisasterDayOffset(std::int32_t days) override;
    std::uint32_t CountObjectsOfClass(std::uint8_t class_id) const override;
    const std::vector<object::Base*>& Buildings() const override;
    const std::vector<object::Base*>& Guests() const override;
    std::int32_t BeerId(const char* key) const override;
    std::int32_t EventId(const char* key) const override;
    std::int32_t BuildingTypeId(const char* key) const override;
    std::int32_t BeerCount() const override;
    std::int32_t EventCount() const override;
    std::int32_t BuildingTypeCount() const override;
    // The three key getters lend text owned by the world parameters; the caller must not free it
    // and should copy it to keep it.
    const char* BeerKey(std::int32_t beer) const override;
    const char* EventKey(std::int32_t event) const override;
    const char* BuildingTypeKey(std::int32_t type) const override;
    bool BeerActive(std::int32_t beer) const override;
    void SetBeerActive(std::int32_t beer, bool active) override;
    bool EventActive(std::int32_t event) const override;
    void SetEventActive(std::int32_t event, bool active) override;
    std::int32_t DefaultBeer(std::int32_t type) const override;
    void SetDefaultBeer(std::int32_t type, std::int32_t beer) override;
    bool Sandbox() const override;
    void InvalidateDialog(const char* dialog) override;
    void OpenDialogWithValue(const char* dialog, const char* value, std::int32_t placement) override;
    std::int32_t FollowedObject() const override;
    void SetFollowedObject(std::int32_t id) override;
    void MoveCameraToPoint(float x, float y, float z, float t) override;
    void PlaySampleAtVolume(const char* sample, float volume, std::int32_t flags, std::int32_t fade) override;
    bool MusicNight() const override;
    void SetMusicNight(bool night) override;
    void ShowLoadingProgress(float fraction) override;

    // World::ResortRating, which the script's interface asks for.
    std::uint32_t ResortRating() const override;

private:
    // Borrowed, not owned. A const method can still reach the world's non-const parts through it,
    // because const does not pass through a reference.
    World& world_;
    // Stands in for the player's cash while there is no player. ScriptFields gives out its
    // address, so this object must outlive any record that points here. It starts at 0 and is not
    // reset between calls.
    float no_cash_ = 0.0f;
};

}  // namespace tdm::world
