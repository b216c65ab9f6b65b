// The providers' missed-desire counts as a plain table.
#pragma once

#include <array>
#include <cstdint>

#include "world/managers/ManagerProviders.h"

namespace tdm::world::fakes {

// Holds one count per commodity family, starting at zero, with the same range check on reading and
// writing. A family below 0 or from kCommodityFamilies up reads 0, and a write to it is dropped.
class FakeManagerProviders : public ManagerProviders {
public:
    std::int32_t MissedDesires(std::int32_t family) const override {
        return family >= 0 && family < kCommodityFamilies ? missed[static_cast<std::size_t>(family)] : 0;
    }
    void SetMissedDesires(std::int32_t family, std::int32_t count) override {
        if (family >= 0 && family < kCommodityFamilies) {
            missed[static_cast<std::size_t>(family)] = count;
        }
    }

    std::array<std::int32_t, kCommodityFamilies> missed{};
};

}  // namespace tdm::world::fakes
