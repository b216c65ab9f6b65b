// A small catalogue for the buildings' tests, built in memory: two commodity
// families, three commodities (one of them beer), beers, three opening hours
// and ten buildings.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/WorldParams.h"

namespace tdm::building::fakes {

inline constexpr std::int32_t kBar = 0;
inline constexpr std::int32_t kHire = 1;
inline constexpr std::int32_t kWineBar = 2;
inline constexpr std::int32_t kStall = 3;
inline constexpr std::int32_t kStage = 4;
// The events: a strip show nobody has switched on, then two shows on offer
// and one whose performers the code does not know.
inline constexpr std::int32_t kWetShirtEvent = 0;
inline constexpr std::int32_t kCabaretEvent = 1;
inline constexpr std::int32_t kWeightsEvent = 2;
inline constexpr std::int32_t kJugglingEvent = 3;
inline constexpr std::int32_t kToilet = 5;
inline constexpr std::int32_t kLifeguardPost = 6;
inline constexpr std::int32_t kJetskiHire = 7;
inline constexpr std::int32_t kPool = 8;
inline constexpr std::int32_t kHut = 9;  // the beach hut
// The opening hours: 9 to 17, 22 to 6 (over midnight), 10 to 10 (all day).
inline constexpr std::int32_t kNineToFive = 0;
inline constexpr std::int32_t kNightly = 1;
inline constexpr std::int32_t kAllDay = 2;

// The catalogue: two families, three commodities (one of them beer), two
// beers and ten buildings: a bar (food and beer), an equipment hire, a
// wine bar (alcohol without a beer slot), a stall, a stage, a toilet, a
// lifeguard post (a flag animation), a jetski hire, a pool and a beach hut.
inline std::unique_ptr<content::WorldParams> MakeBuildingCatalog(std::int32_t beers = 2) {
    auto params = std::make_unique<content::WorldParams>();
    params->opening_hours = {{0, "day", 9.0f, 17.0f}, {1, "night", 22.0f, 6.0f}, {2, "always", 10.0f, 10.0f}};
    params->opening_hours_count = 3;
    params->commodity_families = {{0, "MEALS", "Meals"}, {1, "alcohol", "Drinks"}};
    params->commodity_family_count = 2;
    params->commodities = {
        {0, "burger", "Burger", 0}, {1, "lager", "Beer", 1}, {2, "wine", "Wine", 1}, {3, "LivEvent", "Show", 0}};
    params->commodity_count = 4;
    const auto event = [](std::int32_t id, const char* key, std::uint8_t available, float price) {
        content::EventDefinition e;
        e.id = id;
        e.key = key;
        e.available = available;
        e.price = price;
        e.cost = price / 2.0f;
        e.male_intensity = 0.5f + static_cast<float>(id);
        e.female_intensity = 0.25f + static_cast<float>(id);
        return e;
    };
    params->events = {event(kWetShirtEvent, "WetTShirt", 0, 3.0f), event(kCabaretEvent, "cabaret", 1, 5.0f),
                      event(kWeightsEvent, "WEIGHTLIFTER", 1, 7.0f), event(kJugglingEvent, "JUGGLING", 1, 9.0f)};
    params->event_count = 4;
    for (std::int32_t i = 0; i < beers; ++i) {
        content::BeerDefinition beer;
        beer.id = i;
        beer.key = "beer_" + std::to_string(i);
        beer.base_cost = 1.5f + static_cast<float>(i);
        beer.strength_cost = 0.25f;
        beer.price = 4.0f + static_cast<float>(i);
        beer.offered = 1;
        params->beers.push_back(beer);
    }
    params->beer_count = beers;
    const auto building = [](std::int32_t id, const char* key, std::int32_t behaviour,
                             std::vector<std::int32_t> commodities) {
        content::BuildingDefinition def;
        def.id = id;
        def.key = key;
        def.sprite = std::string(key) + "_sprite";
        def.behavior = behaviour;
        def.width = 2;
        def.height = 3;
        def.commodity_count = static_cast<std::int32_t>(commodities.size());
        for (std::size_t i = 0; i < commodities.size(); ++i) {
            def.commodity_ids[i] = commodities[i];
            def.commodity_intensities[i] = {0.5f + static_cast<float>(i), 0.25f + static_cast<float>(i)};
            def.daily_intensity_factors[i] = 0.5f;
            def.prices[i] = 2.0f + static_cast<float>(i);
            def.daily_price_factors[i] = 1.5f;
            def.commodity_costs[i] = 1.0f + static_cast<float>(i);
        }
        return def;
    };
    params->buildings = {building(kBar, "bar", 22, {0, 1}), building(kHire, "hire", 21, {}),
                         building(kWineBar, "wine_bar", 23, {2}), building(kStall, "stall", 15, {0}),
                         building(kStage, "stage", 11, {3}),
                         building(kToilet, "toilet", 18, {}), building(kLifeguardPost, "lifeguard_post", 5, {}),
                         building(kJetskiHire, "jetski_hire", 19, {}), building(kPool, "pool", 4, {}),
                         building(kHut, "beach_hut", 3, {})};
    params->building_count = static_cast<std::int32_t>(params->buildings.size());
    content::BuildingDefinition& post = params->buildings[kLifeguardPost];
    post.animation_count = 1;
    post.animations.resize(1);
    post.animations[0].sprite = "lifeguard_flag";
    content::BuildingDefinition& bar = params->buildings[kBar];
    bar.animation_count = 2;
    bar.animations.resize(2);
    bar.animations[0].sprite = "bar_sign";
    bar.animations[1].sprite = "BeachDisco_Anim";
    bar.has_construction_sprite = true;
    bar.construction_sprite = "bar_site";
    bar.walk_points = {{1.0f, 2.0f}, {3.0f, 4.0f}};
    bar.walk_point_count = 2;
    return params;
}

}  // namespace tdm::building::fakes
