/*
 * Translates between filter names and kinds through one table in which a name's position is its
 * kind less one. The table's order is therefore the numbering: a name inserted in the middle would
 * shift the kind of every later one.
 */
#include "content/gui/ObjectBrowserFilter.h"

#include <array>

namespace tdm::content {

namespace {

// Filter names by kind - 1.
constexpr std::array<const char*, kLastBuildingFilterKind> kFilterNames = {
    "guest_happiness",    "guest_cash",        "guest_male",        "guest_female",
    "guest_sunburn",      "guest_headache",    "guest_drunk",       "guest_bladder",
    "guest_illness",      "guest_price",       "guest_safety",      "guest_crowding",
    "guest_beauty",       "guest_cleanliness", "guest_attractiveness", "guest_variety",
    "building_all",       "building_repair",   "building_income",   "building_cost",
    "building_profit",    "building_average_profit", "building_power", "building_open",
    "building_closed",    "building_age",      "building_visits",   "building_faults",
};

}  // namespace

std::int32_t ObjectBrowserFilterKind(std::string_view name) {
    for (std::size_t i = 0; i < kFilterNames.size(); ++i) {
        if (name == kFilterNames[i]) {
            // "guest_price" sits at index 9 and gives kind 10.
            return static_cast<std::int32_t>(i) + 1;
        }
    }
    return -1;
}

const char* ObjectBrowserFilterName(std::int32_t kind) {
    if (kind < 1 || kind > kLastBuildingFilterKind) {
        return "";
    }
    // The range check keeps the index inside the table; kind 17 reads slot 16, "building_all".
    return kFilterNames[static_cast<std::size_t>(kind - 1)];
}

}  // namespace tdm::content
