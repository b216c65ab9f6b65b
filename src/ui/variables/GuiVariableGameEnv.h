// The variable environment over the running game: the world and its parts,
// the object manager, the catalogue, the text table, the sound system, the
// GUI manager and, through GuiGameCore, the game core's answers.
//
// It holds no game state: every operation reads the services registered in
// the game context at the moment of the call. Without a world the world's
// values read 0 (keys empty); without a GUI manager its values read 0 and
// the fallback has no object. A fresh GameEnv is made for each lookup; the
// caller reads fallback_missed right after it.
//
// Main thread only.
#pragma once

#include "ui/variables/GuiVariableEnv.h"

namespace tdm::gui {

class GameEnv final : public gui_variable::Env {
public:
    float PlayerCash() override;
    std::int32_t GuestCount() override;
    std::int32_t GameDay() override;
    float DayTime() override;
    float SoundMinDistance() override;
    float SoundMaxDistance() override;
    std::u16string Text(std::string_view key) override;
    std::int32_t HourOf(float time_of_day) override;
    std::int32_t MinuteOf(float time_of_day) override;
    float PowerOutput() override;
    float PowerDemand() override;
    float PowerUse() override;
    std::uint32_t WeatherColour() override;
    std::int32_t LitterCount() override;
    std::int32_t CountOfClass(std::int32_t class_id) override;
    std::int32_t SceneryCount() override;
    std::int32_t GuestCountOfGender(bool female) override;
    std::int32_t GuestFlow(std::int32_t kind, std::int32_t gender) override;
    float Finance(std::int32_t kind) override;
    std::int32_t BuildPanelBuilding() override;
    std::int32_t SceneryPanelItem() override;
    std::string BuildingKey(std::int32_t building) override;
    std::int32_t BuildingPrice(std::int32_t building) override;
    std::int32_t BuildingPower(std::int32_t building) override;
    std::string BuildingRequires(std::int32_t building) override;
    std::string BuildingHours(std::int32_t building) override;
    // Fatal for a key the catalogue lacks (the catalogue's message).
    std::int32_t BuildingIndex(std::string_view key) override;
    bool BuildingAllowed(std::int32_t building) override;
    bool HasFinishedBuilding(std::string_view key) override;
    std::int32_t CommodityCount(std::int32_t building) override;
    float CommodityIntensity(std::int32_t building, std::int32_t commodity, bool female) override;
    std::string SceneryKey(std::int32_t scenery) override;
    std::int32_t SceneryPrice(std::int32_t scenery) override;
    std::string ScenarioDescriptionKey() override;
    std::string ScenarioObjectivesKey() override;
    std::string ScenarioTitleKey() override;
    std::int32_t ObjectiveCount() override;
    std::string ObjectiveKey(std::int32_t objective) override;
    std::int32_t ObjectiveStatus(std::int32_t objective) override;
    std::int32_t WorldTally(std::int32_t kind) override;
    bool IsSandbox() override;
    std::int32_t ScenarioNumber() override;
    bool ScenarioComplete(std::int32_t scenario) override;
    bool ScenarioAlways(std::int32_t scenario) override;
    std::int32_t ApartmentCapacity() override;
    std::int32_t TextWidth(std::u16string_view text) override;
    float NextBoatTime(bool today_only, std::int32_t& day) override;
    float BoatTimeToday(std::int32_t number) override;
    bool HasObjectNamed(std::string_view name) override;
    std::optional<std::string> IslandInfoKey(std::int32_t number) override;
    std::string ScriptTextKey() override;
    std::string MessageTextKey() override;
    float GameVersion() override;
    std::optional<std::string> BrowserHeadingKey() override;
    std::int32_t BrowserCount() override;
    std::int32_t StaffBrowserKind() override;
    std::int32_t HiredStaffCount() override;
    std::int32_t ActiveStaffCount(std::int32_t class_id) override;
    std::int32_t FinishedBuildingCount(std::string_view key) override;
    std::int32_t BuildingStaffLimit(std::int32_t building) override;
    bool FallbackText(std::string_view name, gui_variable::GuiVariableText& result) override;
    std::u16string Formatter(std::u16string_view format,
                             std::span<const foundation::TemplateArgument> arguments) override;

    // Set by FallbackText when the shown object wrote no text for the name.
    bool fallback_missed = false;
    // Asked by Formatter first when set (the widget's last text).
    gui_variable::FormatMemo* memo = nullptr;
};

}  // namespace tdm::gui
