// The replaceable guest operations: one process-wide table of 22 operation
// pointers through which every caller (the script functions, the desire
// choice, the weather, the update) reaches them, so that the automatic-test
// harness can observe or replace them.
//
// The table starts with the defaults built so far; the operations of the
// movement, desire-action, purchase-opinion, swimming and bed-time code are
// installed by that code when it registers (InstallGuestHooks), and a null
// entry means the operation does not exist yet: callers then skip it.
// Replaced only between ticks, on the main thread.
#pragma once

#include <cstdint>

namespace tdm::guest {

struct Guest;
struct PlaceRecord;

// An operation the script calls as a function; false reports a failure.
using GuestOperation = bool (*)(Guest& guest);
// The weather's call; null modifiers: the current weather's.
using WeatherModifiersOperation = void (*)(Guest& guest, const float* modifiers);
using GuestStep = void (*)(Guest& guest);
// SetRepeatAction's call: (desire, factor), its result.
using RepeatActionOperation = std::int32_t (*)(Guest& guest, std::int32_t desire, float factor);
// The beach search; its record.
using SunbatheSearch = const PlaceRecord* (*)(Guest& guest);
// The swim search from (x, y); its record, or null for none.
using SwimSearch = const PlaceRecord* (*)(Guest& guest, float x, float y);

struct GuestHooks {
    GuestStep update_desires = nullptr;
    GuestStep update_opinions = nullptr;
    GuestOperation alter_queue_opinion = nullptr;
    GuestOperation alter_safety_opinion = nullptr;
    GuestOperation update_price_score = nullptr;
    GuestOperation alter_price_opinion = nullptr;
    GuestOperation update_purchase_opinion = nullptr;
    GuestOperation do_spot_opinion = nullptr;
    GuestOperation check_bed_time = nullptr;
    GuestOperation check_leave_resort = nullptr;
    GuestOperation update_drowning = nullptr;
    GuestOperation decide_swim_action = nullptr;
    GuestOperation start_bad_guts = nullptr;
    GuestOperation look_for_vandal_item = nullptr;
    GuestOperation vandalise_bin = nullptr;
    GuestOperation find_fight_point = nullptr;
    GuestOperation find_fight_person = nullptr;
    GuestOperation send_out_fighting_msgs = nullptr;
    RepeatActionOperation set_repeat_action = nullptr;
    SunbatheSearch find_sunbathe_point = nullptr;
    SwimSearch find_swim_point = nullptr;
    WeatherModifiersOperation apply_weather_modifiers = nullptr;
};

// The table in use; its defaults are set before main.
GuestHooks& Hooks();
// The table of the defaults built here (the other entries null).
GuestHooks DefaultGuestHooks();
// Fills the entries of the desire places (set repeat action, find sunbathe
// point, find swim point) with their defaults (Guest.Places.cpp).
void SetPlaceHookDefaults(GuestHooks& hooks);

// Saves the table on construction and restores it when it goes; for tests
// and the harness, which change entries of Hooks() in between.
class ScopedGuestHooks {
public:
    ScopedGuestHooks() : saved_(Hooks()) {}
    ~ScopedGuestHooks() { Hooks() = saved_; }
    ScopedGuestHooks(const ScopedGuestHooks&) = delete;
    ScopedGuestHooks& operator=(const ScopedGuestHooks&) = delete;

private:
    GuestHooks saved_;
};

}  // namespace tdm::guest
