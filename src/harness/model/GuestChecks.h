// The checking wrappers of the guest routines, the model records they fill
// and their installation.
//
// InstallAutotestHooks keeps each routine slot's function as the wrapper's
// live routine (LiveRoutines) and puts the wrapper in its place; a slot that
// holds no routine yet stays empty. The slots are never put back. Each
// wrapper has the signature of the slot it fills and returns the live
// routine's result; while ModelChecksEnabled is off it only calls the live
// routine. The weather-modifier check runs whatever the switch says, and the
// weather activation report stands in for the weather's schedule update.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "guest/GuestHooks.h"

namespace tdm::weather {
class Weather;
}

namespace tdm::test::model {

// The results of the desire-update check.
struct DesireModelStats {
    std::uint32_t calls = 0;
    std::uint32_t mismatches = 0;
    std::uint32_t at_cap = 0;
    float max_error = 0.0f;
    std::string first_mismatch;
};

// The results of the weather-modifier check.
struct WeatherModifierStats {
    std::uint32_t calls = 0;
    std::uint32_t mismatches = 0;
    std::array<float, 26> max_delta{};
};

// The results of the opinion-update check.
struct OpinionModelStats {
    std::uint32_t calls = 0;
    std::uint32_t skipped = 0;
    std::uint32_t happiness_bad = 0;
    std::uint32_t beauty_checked = 0;
    std::uint32_t beauty_bad = 0;
    std::uint32_t cleanliness_checked = 0;
    std::uint32_t cleanliness_bad = 0;
    float max_error = 0.0f;
};

// Spot-opinion events by kind 0..10, then any other or ignored kind.
using SpotOpinionEvents = std::array<std::uint32_t, 12>;

DesireModelStats& DesireStats();
WeatherModifierStats& WeatherStats();
OpinionModelStats& OpinionStats();
SpotOpinionEvents& SpotEvents();

// The routines the wrappers call: the slots' functions at installation (a
// test may fill them with stand-ins).
guest::GuestHooks& LiveRoutines();

// The wrappers (each named for its check).
void CheckUpdateDesires(guest::Guest& guest);
void CheckUpdateOpinions(guest::Guest& guest);
void CheckWeatherModifiers(guest::Guest& guest, const float* modifiers);
bool CheckAlterQueueOpinion(guest::Guest& guest);
bool CheckAlterSafetyOpinion(guest::Guest& guest);
bool CheckUpdatePriceScore(guest::Guest& guest);
bool CheckAlterPriceOpinion(guest::Guest& guest);
bool CheckUpdatePurchaseOpinion(guest::Guest& guest);
bool CheckDoSpotOpinion(guest::Guest& guest);
bool CheckBedTime(guest::Guest& guest);
bool CheckLeaveResort(guest::Guest& guest);
bool CheckUpdateDrowning(guest::Guest& guest);
bool CheckDecideSwimAction(guest::Guest& guest);
bool CheckStartBadGuts(guest::Guest& guest);
bool CheckLookForVandalItem(guest::Guest& guest);
bool CheckVandaliseBin(guest::Guest& guest);
bool CheckFindFightPoint(guest::Guest& guest);
bool CheckFindFightPerson(guest::Guest& guest);
bool CheckSendOutFightingMsgs(guest::Guest& guest);
std::int32_t CheckSetRepeatAction(guest::Guest& guest, std::int32_t desire, float factor);
const guest::PlaceRecord* CheckFindSunbathePoint(guest::Guest& guest);
const guest::PlaceRecord* CheckFindSwimPoint(guest::Guest& guest, float x, float y);

// In place of the weather's schedule update: runs it and, when the schedule
// moved on to another entry, reports the activation and the modifier check.
void ReportWeatherActivation(weather::Weather& weather);

// Puts every wrapper into its slot, the capture into the message handler's
// hooks and the activation report into the weather's tick; true. Once, when
// a script run starts.
bool InstallAutotestHooks();

}  // namespace tdm::test::model
