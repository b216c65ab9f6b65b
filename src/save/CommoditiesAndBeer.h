// The two game-wide counters saved beside the manager sections: the
// missed-desire counts per commodity family ("commodities", the member
// "complaints", 26 unsigned counts in the order of the guest desires) and the
// beers served since the last beer effect ("beer", the member "served").
// They have no record name and cannot fail; the load reads them back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include <nlohmann/json.hpp>

namespace tdm::save {

inline constexpr std::size_t kCommodityFamilyCount = 26;

// Replaces `target` by {"complaints": [the 26 counts]}.
void WriteCommoditiesSection(std::span<const std::uint32_t, kCommodityFamilyCount> complaints,
                             nlohmann::ordered_json& target);
// Replaces `target` by {"served": count}.
void WriteBeerSection(std::int32_t served, nlohmann::ordered_json& target);

}  // namespace tdm::save
