// What the managers ask of the commodity providers: the per-family counts of
// guest searches that found no provider (the missed desires). The providers
// store their implementation in the game context's managerServices.providers
// slot while they exist.
#pragma once

#include <cstdint>

namespace tdm::world {

// The commodity families a guest can desire.
inline constexpr std::int32_t kCommodityFamilies = 26;

class ManagerProviders {
public:
    virtual ~ManagerProviders() = default;

    // Searches for family 0 .. kCommodityFamilies - 1 that found no provider.
    virtual std::int32_t MissedDesires(std::int32_t family) const = 0;
    virtual void SetMissedDesires(std::int32_t family, std::int32_t count) = 0;
};

ManagerProviders* GetManagerProviders();
ManagerProviders* SetManagerProviders(ManagerProviders* services);

}  // namespace tdm::world
