// The services above a building's sales, recording what the building asks:
// the guests' food illness, the vehicles' capacity and route stops, and the
// tables' seating; and a scope that registers them and puts the previous
// ones back.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "building/BuildingSaleServices.h"
#include "object/Base.h"

namespace tdm::building::fakes {

class FakeSaleServices : public BuildingGuests, public BuildingVehicles, public BuildingSeating {
public:
    FakeSaleServices()
        : old_guests_(SetBuildingGuests(this)),
          old_vehicles_(SetBuildingVehicles(this)),
          old_seating_(SetBuildingSeating(this)) {}
    ~FakeSaleServices() override {
        SetBuildingGuests(old_guests_);
        SetBuildingVehicles(old_vehicles_);
        SetBuildingSeating(old_seating_);
    }
    FakeSaleServices(const FakeSaleServices&) = delete;
    FakeSaleServices& operator=(const FakeSaleServices&) = delete;

    void AddFoodIll(object::Base& guest, double chance) override { illness.emplace_back(guest.id, chance); }
    std::int32_t Capacity(const object::Base& vehicle) override {
        const auto found = capacities.find(vehicle.id);
        return found != capacities.end() ? found->second : 1;
    }
    void RouteStop(object::Base& vehicle) override { route_stops.push_back(vehicle.id); }
    bool SeatGuest(object::Base& table, std::int32_t guest) override {
        seat_offers.emplace_back(table.id, guest);
        return full_tables.count(table.id) == 0;
    }

    std::vector<std::pair<std::int32_t, double>> illness;        // (guest, chance)
    std::map<std::int32_t, std::int32_t> capacities;             // vehicle id -> capacity (else 1)
    std::vector<std::int32_t> route_stops;                       // vehicle ids
    std::vector<std::pair<std::int32_t, std::int32_t>> seat_offers;  // (table, guest)
    std::set<std::int32_t> full_tables;                          // tables that seat nobody

private:
    BuildingGuests* old_guests_;
    BuildingVehicles* old_vehicles_;
    BuildingSeating* old_seating_;
};

}  // namespace tdm::building::fakes
