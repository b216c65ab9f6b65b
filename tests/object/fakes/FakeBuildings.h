// Building answers for the object core's tests, by object id.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "object/Base.h"
#include "object/BuildingServices.h"

namespace tdm::object::fakes {

// Each answer is looked up in `records` by the building's id at the time of the call, so a test
// can add or change records between calls. A building without a record gets the answers of a
// default one: empty optionals and no walk points.
class FakeBuildings : public BuildingServices {
public:
    struct Record {
        std::optional<std::int32_t> behaviour;
        std::vector<WorldPoint> walk_points;
        WorldPoint serve;
        WorldPoint queue_tail;
        std::optional<WorldPoint> entrance;
        std::optional<GroundScene> ground;
    };

    std::optional<std::int32_t> Behaviour(const Base& building) const override { return Of(building).behaviour; }
    std::int32_t WalkPointCount(const Base& building) const override {
        return static_cast<std::int32_t>(Of(building).walk_points.size());
    }
    WorldPoint GetWalkPoint(const Base& building, std::int32_t index) const override {
        // An index out of range throws std::out_of_range; a negative one does too, because the
        // cast makes it huge.
        return Of(building).walk_points.at(static_cast<std::size_t>(index));
    }
    WorldPoint GetServePosition(const Base& building) const override { return Of(building).serve; }
    WorldPoint GetQueueTailPosition(const Base& building) const override { return Of(building).queue_tail; }
    std::optional<WorldPoint> EntrancePoint(const Base& building) const override { return Of(building).entrance; }
    std::optional<GroundScene> GroundSceneOf(const Base& building) const override { return Of(building).ground; }

    std::map<std::int32_t, Record> records;

private:
    const Record& Of(const Base& building) const {
        // Static, so the returned reference stays valid after the call.
        static const Record none;
        const auto found = records.find(building.id);
        return found != records.end() ? found->second : none;
    }
};

}  // namespace tdm::object::fakes
