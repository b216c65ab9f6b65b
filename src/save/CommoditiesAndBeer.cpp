/*
 * Each writer first resets its target to an empty object, so nothing of an earlier value survives
 * beside the one member it sets.
 */
#include "save/CommoditiesAndBeer.h"

namespace tdm::save {

void WriteCommoditiesSection(std::span<const std::uint32_t, kCommodityFamilyCount> complaints,
                             nlohmann::ordered_json& target) {
    nlohmann::ordered_json counts = nlohmann::ordered_json::array();
    for (const std::uint32_t count : complaints) {
        // Zero counts are written too, since only the position in the array tells the family.
        counts.push_back(count);
    }
    target = nlohmann::ordered_json::object();
    target["complaints"] = std::move(counts);
}

void WriteBeerSection(std::int32_t served, nlohmann::ordered_json& target) {
    target = nlohmann::ordered_json::object();
    target["served"] = served;
}

}  // namespace tdm::save
