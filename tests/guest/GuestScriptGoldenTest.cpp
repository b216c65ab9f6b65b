// Five days of the headless first scenario of the fixture pack, 40 guests
// arriving every morning (200 in all), each run by the pack's "GuestTour"
// object script, which calls every guest script function: they choose,
// walk, buy and judge, swim (and some drown), sunbathe, sleep in their
// hotels, fight, flirt, vandalise and go home. On the first day a few guests
// searching a desire are sent the script's tours (the fun pool, a partner, a
// board hire, the places round the resort, being eaten) after the test
// arranges their destination or partner, and every day four are sent
// swimming. The test is also the world's hourly opinion timer (UpdateOpinions
// of every guest), and gives the scenario's sea area the map's shallow water.
//
// Every arrival, change into a state other than searching, walking and
// visiting (swims, fights, vandalism, nights, departures), offence, change of
// hotel place and guest gone (drowned, eaten) is a line; every hour the
// hotels' `guests` are checked against the guests holding a place there
// (never below 0); every game day a line of the counts (drowned, eaten,
// romances, offences, rides, state entries), the guests' states and the
// hotels' `guests`. The whole text equals tests/golden/guest_script_s1.txt
// (TDM_UPDATE_GOLDEN=1 rewrites it).
#include <algorithm>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "building/Building.h"
#include "building/Providers.h"
#include "content/text/TextTable.h"
#include "context/GameContext.h"
#include "foundation/AsciiCase.h"
#include "foundation/Sha256.h"
#include "guest/Guest.h"
#include "guest/fakes/GuestFakes.h"
#include "guest/fakes/GuestModel.h"
#include "guest/fakes/HeadlessGuests.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "object/RouteFinder.h"
#include "object/ScriptNameLists.h"
#include "object/TileFlags.h"
#include "object/script/WorldScriptHost.h"
#include "support/TestSupport.h"
#include "world/World.h"
#include "world/WorldCreation.h"
#include "world/support/HeadlessWorld.h"

namespace tdm::guest {
namespace {

using fakes::Hex;

using fakes::Placement;
// Shops, hires, the fun pool and places to stay on free land of s1.
constexpr Placement kPlaced[] = {
    {"bar", 56, 50},         {"fast_food", 58, 52},   {"consumer", 60, 54},    {"lilo_hire", 45, 46},
    {"accom_block", 52, 56}, {"accom_block", 54, 58}, {"accom_block", 50, 60}, {"hotel", 48, 62},
    {"hotel", 46, 64},       {"accom_block", 44, 52}, {"toilet", 62, 66},      {"day_bar", 66, 60},
    {"board_hire", 43, 48},  {"complaints_hut", 64, 62}, {"fun_pool", 58, 62}, {"ship_stop", 40, 50},
};
// Forty guests arrive every morning, two hundred over the five days.
constexpr std::int32_t kGuestsADay = 40;
constexpr std::uint32_t kStart = 1;
constexpr std::uint32_t kSearch = 12;
// The tours of the script, by message code, and the hour of the first day
// each is sent.
constexpr std::int32_t kPoolTour = 94;
constexpr std::int32_t kPartnerTour = 95;
constexpr std::int32_t kHireTour = 96;
constexpr std::int32_t kPlacesTour = 97;
constexpr std::int32_t kEatenTour = 98;
constexpr std::pair<std::int32_t, std::int32_t> kTours[] = {
    {11, kPoolTour}, {12, kPartnerTour}, {13, kHireTour}, {14, kPlacesTour}, {15, kEatenTour}, {16, kPlacesTour}};
// Every day at these hours two searching guests are sent swimming.
constexpr std::int32_t kSwimTour = 99;
constexpr std::int32_t kSwimHours[] = {11, 15};

// What the test last saw of a guest.
struct Seen {
    std::uint32_t state = 0;
    std::uint32_t offence = 0;
    std::int32_t ride_start = 0;
    std::int32_t staying_at = -1;
    bool gone = false;
};

class Golden {
public:
    explicit Golden(world::World& world) : world_(world) {}

    void Line(const std::string& text) {
        std::ostringstream out;
        out << "day " << world_.clock.game_day << ' ' << Hex(world_.clock.day_time) << ' ' << text << '\n';
        dump += out.str();
    }

    static void Post(std::int32_t from, std::int32_t to, std::int32_t type, std::int32_t data) {
        fakes::PostTo(from, to, type, data);
    }

    building::Building* Placed(const char* key) const {
        for (object::Base* object : world_.objects()->buildings()) {
            building::Building* building = building::AsBuilding(object);
            if (building != nullptr && building->definition != nullptr && building->definition->key == key) {
                return building;
            }
        }
        return nullptr;
    }

    void Place() {
        fakes::PlaceFinished(world_, kPlaced);
        for (object::Base* object : world_.objects()->buildings()) {
            const building::Building* building = building::AsBuilding(object);
            Line("building " + std::to_string(object->id) + " " + building->definition->key + " state " +
                 std::to_string(object->state) + " open " + std::to_string(building->IsOpen()) + " guests " +
                 std::to_string(building->guests));
        }
    }

    void Create(const script_program::ObjectScript& script) {
        for (std::int32_t i = 0; i < kGuestsADay; ++i) {
            ASSERT_NE(fakes::CreateGuest(world_, fakes::kFixtureTypeKeys[i % 4], world::World::RandomWalkPoint()),
                      nullptr);
        }
        for (object::Base* object : world_.objects()->guests()) {
            Guest* guest = AsGuest(object);
            if (guest == nullptr || seen_.count(guest->id) != 0) continue;
            guest->link1 = reinterpret_cast<std::uintptr_t>(&script);
            ids.push_back(guest->id);
            seen_[guest->id] = {};
            Post(guest->id, guest->id, object::kChangeState, static_cast<std::int32_t>(kStart));
            std::ostringstream line;
            line << "arrives " << guest->id << ' ' << guest->name << " stays " << guest->staying_at << " nights "
                 << guest->nights_to_stay << " state " << guest->state;
            Line(line.str());
        }
    }

    Guest* Live(std::int32_t id) const { return AsGuest(world_.objects()->FindById(id)); }

    // The events of the frame, guest by guest.
    void Watch() {
        for (const std::int32_t id : ids) {
            Seen& seen = seen_[id];
            if (seen.gone) continue;
            const Guest* guest = Live(id);
            if (guest == nullptr || guest->waiting_for_death) {
                seen.gone = true;
                Line("gone " + std::to_string(id) + " state " + std::to_string(seen.state));
                continue;
            }
            if (guest->state != seen.state) {
                seen.state = guest->state;
                if (seen.state != kSearch && seen.state != 13 && seen.state != 14) {
                    std::ostringstream line;
                    line << "state " << id << ' ' << seen.state << " at " << Hex(guest->pos.x) << ' '
                         << Hex(guest->pos.y) << " oxygen " << guest->oxygen;
                    Line(line.str());
                }
                ++state_entries[seen.state];
            }
            if (guest->offence_state != seen.offence) {
                seen.offence = guest->offence_state;
                if (seen.offence != 0) {
                    ++offences;
                    Line("offence " + std::to_string(id) + " kind " + std::to_string(seen.offence));
                }
            }
            if (guest->rides.start != seen.ride_start) {
                seen.ride_start = guest->rides.start;
                ++rides;
            }
            if (guest->staying_at != seen.staying_at) {
                seen.staying_at = guest->staying_at;
                Line("stays " + std::to_string(id) + " at " + std::to_string(guest->staying_at));
            }
        }
    }

    // A searching guest sent a tour once its destination or partner is set.
    void Tour(std::int32_t code) {
        Guest* guest = nullptr;
        for (const std::int32_t id : ids) {
            Guest* candidate = Live(id);
            if (candidate != nullptr && !candidate->waiting_for_death && candidate->state == kSearch &&
                candidate->visible && toured_.count(id) == 0 &&
                (code != kPlacesTour || LiveBuilding(candidate->current) != nullptr)) {
                guest = candidate;
                break;
            }
        }
        if (guest == nullptr) {
            Line("tour " + std::to_string(code) + " nobody searching");
            return;
        }
        toured_.insert(guest->id);
        if (code == kPoolTour) {
            guest->destination_object = Placed("fun_pool") != nullptr ? Placed("fun_pool")->id : -1;
        } else if (code == kPartnerTour) {
            for (const std::int32_t id : ids) {
                const Guest* other = Live(id);
                if (other != nullptr && other != guest && !other->waiting_for_death) {
                    guest->activity_person = id;
                    break;
                }
            }
        } else if (code == kHireTour) {
            guest->activity_person = Placed("board_hire") != nullptr ? Placed("board_hire")->id : -1;
        } else if (code == kPlacesTour) {
            // The bar's ground becomes a dance floor, the guest standing on it.
            if (building::Building* bar = Placed("bar"); bar != nullptr) {
                guest->destination_object = bar->id;
                MarkDanceFloor(*bar);
                guest->Teleport(bar->pos.x, bar->pos.y, bar->pos.z);
            }
        }
        std::ostringstream line;
        line << "tour " << code << " guest " << guest->id << " destination " << guest->destination_object
             << " partner " << guest->activity_person;
        Line(line.str());
        Post(guest->id, guest->id, code, 0);
    }

    static void MarkDanceFloor(const building::Building& floor) {
        object::Grid& grid = *game::GameContext::Get().grid;
        const object::TileCoord tile = floor.GetTile();
        for (std::uint32_t row = tile.row - 4; row <= tile.row + 4; ++row) {
            for (std::uint32_t column = tile.column - 4; column <= tile.column + 4; ++column) {
                grid.CellAt(column, row).flags |= object::tile_flags::kBuilt;
            }
        }
    }

    // The scenario's sea area lists no tiles: it gets the shallow water of
    // the map, so that guests can swim.
    void OpenTheSea() {
        object::Grid& grid = *game::GameContext::Get().grid;
        object::GridArea& area = grid.sea_areas().front();
        area.tiles.clear();
        area.x0 = area.y0 = 1 << 20;
        area.x1 = area.y1 = -1;
        for (std::uint32_t row = 0; row < grid.height(); ++row) {
            for (std::uint32_t column = 0; column < grid.width(); ++column) {
                if ((grid.CellAt(column, row).flags & object::tile_flags::kShallowWater) == 0) continue;
                area.tiles.push_back({column, row});
                area.x0 = std::min(area.x0, static_cast<std::int32_t>(column));
                area.x1 = std::max(area.x1, static_cast<std::int32_t>(column));
                area.y0 = std::min(area.y0, static_cast<std::int32_t>(row));
                area.y1 = std::max(area.y1, static_cast<std::int32_t>(row));
            }
        }
        Line("sea area tiles " + std::to_string(area.tiles.size()) + " rows " + std::to_string(area.y0) + "-" +
             std::to_string(area.y1) + " columns " + std::to_string(area.x0) + "-" + std::to_string(area.x1));
    }

    // The world's hourly opinion timer: UpdateOpinions of every guest.
    void Hour() {
        for (const std::int32_t id : ids) {
            if (Guest* guest = Live(id); guest != nullptr && !guest->waiting_for_death) guest->CallFunction(1);
        }
    }

    // The hotels' counts equal the guests holding a place there.
    void CheckHotels() {
        std::map<std::int32_t, std::int32_t> holding;
        for (const std::int32_t id : ids) {
            const Guest* guest = Live(id);
            if (guest != nullptr && guest->staying_at != -1 && !guest->hotel_released) ++holding[guest->staying_at];
        }
        for (object::Base* object : world_.objects()->buildings()) {
            const building::Building* building = building::AsBuilding(object);
            if (building == nullptr || building->definition == nullptr || building->definition->guest_capacity == 0) {
                continue;
            }
            EXPECT_GE(building->guests, 0) << building->id;
            EXPECT_EQ(building->guests, holding[building->id]) << "building " << building->id << " day "
                                                               << world_.clock.game_day << ' ' << world_.clock.day_time;
        }
    }

    void Day() {
        const world::GuestStatistics& stats = world_.statistics;
        std::ostringstream line;
        line << "counts drowned " << stats.guests_drowned << " eaten " << stats.guests_eaten << " romances "
             << stats.romance_count << " offences " << offences << " rides " << rides << " swims "
             << state_entries[22] << " fights " << state_entries[31] + state_entries[32] << " vandals "
             << state_entries[51] << " nights " << state_entries[30] << " home " << state_entries[41] << " | states";
        std::map<std::uint32_t, std::int32_t> states;
        for (const std::int32_t id : ids) {
            if (const Guest* guest = Live(id); guest != nullptr) ++states[guest->state];
        }
        for (const auto& [state, count] : states) line << ' ' << state << ':' << count;
        line << " | hotels";
        for (object::Base* object : world_.objects()->buildings()) {
            const building::Building* building = building::AsBuilding(object);
            if (building != nullptr && building->definition != nullptr && building->definition->guest_capacity > 0) {
                line << ' ' << building->id << ':' << building->guests;
            }
        }
        Line(line.str());
    }

    std::string dump;
    std::vector<std::int32_t> ids;
    std::map<std::uint32_t, std::int32_t> state_entries;
    std::int32_t offences = 0;
    std::int32_t rides = 0;

private:
    world::World& world_;
    std::map<std::int32_t, Seen> seen_;
    std::set<std::int32_t> toured_;
};

// Every guest function (the vocabulary's names of 0-91 but 13, and 178) is
// called somewhere in the tour script.
TEST(GuestScriptGoldenTest, TheTourScriptCallsEveryGuestFunction) {
    const std::string text = test::ReadFileBytes(world::testing::WorldGameDir() / "packs" / "base" / "scripts" /
                                                 "object" / "guesttour.obs");
    std::set<std::string> called;
    const std::regex call("Function ([A-Za-z]+) ;");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it) {
        called.insert(foundation::AsciiLowerText((*it)[1].str()));
    }
    for (const object::ScriptNameEntry& entry : object::ObjectScriptFunctionNames()) {
        if ((entry.id <= 91 && entry.id != 13) || entry.id == 178) {
            EXPECT_EQ(called.count(foundation::AsciiLowerText(entry.name)), 1u) << entry.name;
        }
    }
}

TEST(GuestScriptGoldenTest, FiveDaysOf200GuestsOnTheirTour) {
    fakes::ScopedSpriteBank sprites;
    world::testing::HeadlessWorld headless;
    building::InstallBuildingClass();
    ASSERT_TRUE(building::Providers::Install());
    InstallGuestClass();
    content::TextTableHolder table = content::TextTable::Construct("en", fakes::FixturePack());
    world::World& world = headless.Build("s1");
    world.SetGameSpeedLevel(2);
    object::RouteFinder routes(*game::GameContext::Get().grid);
    object::WorldScriptHost* host = game::GameContext::Get().worldScriptHost;
    host->AddObjectScript("GuestTour", "Data/Script/Object/GuestTour.lgc");
    const script_program::ObjectScript* script = host->FindObjectScript("GuestTour");
    ASSERT_NE(script, nullptr);
    Golden golden(world);
    golden.OpenTheSea();
    bool placed = false;
    std::int32_t arrivals_day = -1;
    std::int32_t hour = -1;
    std::int32_t day = world.clock.game_day;
    while (world.clock.game_day < 5) {
        headless.Frame();
        if (!placed && world.clock.day_time >= 9.5f) {
            golden.Place();
            placed = true;
        } else if (placed && arrivals_day != world.clock.game_day && world.clock.day_time >= 10.0f) {
            arrivals_day = world.clock.game_day;
            golden.Create(*script);
        }
        golden.Watch();
        const std::int32_t now = static_cast<std::int32_t>(world.clock.day_time);
        if (now != hour) {
            hour = now;
            golden.CheckHotels();
            golden.Hour();
            for (const auto& [tour_hour, code] : kTours) {
                if (world.clock.game_day == 0 && tour_hour == hour) golden.Tour(code);
            }
            for (const std::int32_t swim_hour : kSwimHours) {
                if (swim_hour == hour && !golden.ids.empty()) {
                    golden.Tour(kSwimTour);
                    golden.Tour(kSwimTour);
                }
            }
        }
        if (world.clock.game_day != day) {
            day = world.clock.game_day;
            golden.Day();
        }
    }
    golden.CheckHotels();
    const std::string text = golden.dump + "sha256 " + foundation::Sha256Hex(golden.dump) + "\n";
    const std::string path = std::string(TDM_GOLDEN_DIR) + "/guest_script_s1.txt";
    if (std::getenv("TDM_UPDATE_GOLDEN") != nullptr) {
        test::WriteFileBytes(path, text);
    }
    EXPECT_EQ(text, test::ReadFileBytes(path));
}

}  // namespace
}  // namespace tdm::guest
