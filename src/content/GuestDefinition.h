// The guest type record: one kind of guest of a scenario's guest set
// (guests/<key>.json), read by ReadGuestSet (GuestSet.h) into the guest type
// list of the world parameter tables.
//
// This record only fixes where each value of the document is stored; what the
// numbers mean to a guest is the guest behaviour's business. Every list has
// its full length from the start, zero-filled, and a member missing from the
// document leaves its value 0. Its texts are keys, ASCII by the schema.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tdm::content {

// A [low, high] pair in document order; low may exceed high and nothing
// reorders them.
struct GuestRange {
    float low = 0.0f;
    float high = 0.0f;

    friend bool operator==(const GuestRange&, const GuestRange&) = default;
};

// The names of the list members, in index order.
inline constexpr std::array<std::string_view, 13> kGuestPreferenceNames = {
    "alcohol", "amusement", "meals",    "party_fun", "snacks",   "soft_drinks", "souvenirs",
    "sports_fun", "sunbathe", "swimming", "water_fun", "stroll", "sleep"};
inline constexpr std::array<std::string_view, 7> kGuestOpinionNames = {
    "beauty", "crowding", "attractiveness", "price", "variety", "cleanliness", "safety"};
inline constexpr std::array<std::string_view, 26> kGuestDesireNames = {
    "accommodation", "alcohol",  "amusement", "first_aid",   "headache", "meals",      "party_fun",
    "shower",        "snacks",   "soft_drinks", "souvenirs", "sports_fun", "sunbathe", "swim_fun",
    "toilet",        "water_sports_fun", "stroll", "leave",  "vandalise", "fight",     "flirt",
    "umbrellas",     "suntan",   "intimacy",  "sleep",       "scared"};
// Drunk types by value.
inline constexpr std::array<std::string_view, 5> kGuestDrunkTypeNames = {"none", "tired", "flirt", "fight",
                                                                         "vandalise"};

// Engine text capacities, terminating zero included.
inline constexpr std::size_t kGuestKeyCapacity = 64;
inline constexpr std::size_t kGuestNameCapacity = 128;
inline constexpr std::size_t kGuestSpriteCapacity = 256;

struct GuestDefinition {
    std::int32_t id = 0;  // index of the type in its set, 0-19
    std::string key;      // at most 63 bytes
    std::string name;     // at most 127 bytes; empty: named from the name pools
    std::string sprite;   // at most 255 bytes
    std::int32_t gender = 0;  // 1 female, 0 male
    float money = 0.0f;
    float swim_energy = 0.0f;
    float swim_distance = 0.0f;
    float attractiveness = 0.0f;
    std::int32_t default_sprite = 0;
    std::uint8_t drunk_type = 0;  // kGuestDrunkTypeNames
    float attractiveness_preference = 0.0f;
    std::uint8_t colour = 0;
    std::uint8_t nights_minimum = 0;
    std::uint8_t nights_maximum = 0;
    float litter = 0.0f;
    float drunk_decay = 0.0f;
    float fight_decay = 0.0f;
    float flirt_decay = 0.0f;
    float vandalise_decay = 0.0f;
    std::array<GuestRange, kGuestPreferenceNames.size()> preferences{};
    std::array<GuestRange, kGuestOpinionNames.size()> opinion_start{};
    std::array<GuestRange, kGuestOpinionNames.size()> opinion_effects{};
    std::array<GuestRange, kGuestOpinionNames.size()> tolerances{};
    GuestRange sleep_time;
    GuestRange wake_time;
    std::array<std::int32_t, kGuestDesireNames.size()> maxima{};
    float sunburn_time = 0.0f;
    float ill_decay = 0.0f;
    float bladder_start = 0.0f;
    float fight_start = 0.0f;
    float flirt_start = 0.0f;
    float drunk_start = 0.0f;
    float ill_start = 0.0f;
    float sunburn_start = 0.0f;
    float vandalise_start = 0.0f;
};

}  // namespace tdm::content
