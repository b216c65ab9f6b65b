// What the providers' tests and benchmarks add to the buildings' catalogue:
// every family key of the provider lists, two commodities and two shops.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "building/Providers.h"
#include "building/fakes/BuildingCatalog.h"
#include "content/WorldParams.h"
#include "foundation/AsciiCase.h"

namespace tdm::building::fakes {

inline constexpr std::int32_t kKiosk = 10;  // after the ten of the buildings' catalogue
inline constexpr std::int32_t kLiloHire = 11;

// Every family key of the lists; the catalogue's own two (MEALS 0, alcohol
// 1) keep their ids. Commodities 4 "lilos" (SUNBATHE) and 5 "nothing" (NONE)
// are added, and a kiosk selling burgers twice and a lilo hire.
inline void AddProviderFamilies(content::WorldParams& params) {
    for (const std::string_view key : kProviderFamilyKeys) {
        const bool known = std::any_of(params.commodity_families.begin(), params.commodity_families.end(),
                                       [&](const content::CommodityFamily& f) {
                                           return foundation::EqualsIgnoringAsciiCase(f.key, key);
                                       });
        if (!known) {
            const auto id = static_cast<std::int32_t>(params.commodity_families.size());
            params.commodity_families.push_back({id, std::string(key), std::string(key)});
        }
    }
    params.commodity_family_count = static_cast<std::int32_t>(params.commodity_families.size());
    params.commodities.push_back({4, "Lilos", "Lilo", params.GetCommodityFamilyId("SUNBATHE")});
    params.commodities.push_back({5, "nothing", "Nothing", params.GetCommodityFamilyId("NONE")});
    params.commodity_count = 6;
    content::BuildingDefinition kiosk = params.buildings[fakes::kStall];
    kiosk.id = kKiosk;
    kiosk.key = "kiosk";
    kiosk.commodity_count = 3;
    kiosk.commodity_ids = {0, 5, 0};
    content::BuildingDefinition lilos = params.buildings[fakes::kStall];
    lilos.id = kLiloHire;
    lilos.key = "lilo_hire";
    lilos.commodity_ids = {4};
    params.buildings.resize(static_cast<std::size_t>(kKiosk));
    params.buildings.push_back(kiosk);
    params.buildings.push_back(lilos);
    params.building_count = static_cast<std::int32_t>(params.buildings.size());
}

}  // namespace tdm::building::fakes
