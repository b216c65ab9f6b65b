// Five days of a hundred guests choosing, walking, buying and judging in the
// headless first scenario of the fixture pack, with the real buildings and
// providers.
//
// The guests have no object script: a stand-in for it below takes each
// guest round its states as the script would, calling the guest's own
// operations: searching a desire (SearchDesire) two seconds into state 12,
// on arrival the visit's judgements and purchase or the activity's stay,
// sleeping in the hotel until the wake hour, the fights, flirts and acts of
// vandalism as short pauses, and a sight on the way by a fixed rule of guest
// index and hour (none while asleep or going home). Buildings are placed at
// 9:30 on the first day and finished at once, the guests arrive at 10:00. Every choice, arrival, purchase, night and departure is a line;
// every game day one line per guest (state, desires, opinions, scores,
// nights). The whole text equals tests/golden/guest_choice_s1.txt
// (TDM_UPDATE_GOLDEN=1 rewrites it).
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "building/Building.h"
#include "building/Providers.h"
#include "content/text/TextTable.h"
#include "context/GameContext.h"
#include "foundation/Sha256.h"
#include "guest/Guest.h"
#include "guest/GuestHooks.h"
#include "guest/GuestServices.h"
#include "guest/fakes/GuestFakes.h"
#include "guest/fakes/GuestModel.h"
#include "guest/fakes/HeadlessGuests.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "object/RouteFinder.h"
#include "object/fakes/FakeSprites.h"
#include "support/TestSupport.h"
#include "world/World.h"
#include "world/WorldCreation.h"
#include "world/support/HeadlessWorld.h"

namespace tdm::guest {
namespace {

using fakes::Hex;

using fakes::Placement;
// Shops and places to stay on free land of s1.
constexpr Placement kPlaced[] = {
    {"bar", 56, 50},         {"fast_food", 58, 52},   {"consumer", 60, 54},    {"lilo_hire", 45, 46},
    {"accom_block", 52, 56}, {"accom_block", 54, 58}, {"accom_block", 50, 60}, {"accom_block", 48, 62},
    {"accom_block", 46, 64}, {"accom_block", 44, 52}, {"toilet", 62, 66},      {"bar", 66, 60},
};
constexpr std::int32_t kGuests = 100;

// What the stand-in knows of a guest between frames.
struct Track {
    std::uint32_t state = 0;
    float since = 0.0f;  // when it entered the state
    float stay = 0.0f;   // how long an activity or a pause lasts
    bool departed = false;
};

class Golden {
public:
    explicit Golden(world::World& world) : world_(world) {}

    std::string Stamp() const {
        std::ostringstream out;
        out << "day " << world_.clock.game_day << ' ' << Hex(world_.clock.day_time) << ' ';
        return out.str();
    }
    void Line(const std::string& text) { dump += Stamp() + text + "\n"; }

    static void Post(std::int32_t from, std::int32_t to, std::int32_t type, std::int32_t data) {
        fakes::PostTo(from, to, type, data);
    }

    void Place() {
        fakes::PlaceFinished(world_, kPlaced);
        for (object::Base* object : world_.objects()->buildings()) {
            const building::Building* building = building::AsBuilding(object);
            Line("building " + std::to_string(object->id) + " " + building->definition->key + " state " +
                 std::to_string(object->state) + " open " + std::to_string(building->IsOpen()));
        }
    }

    void Create() {
        for (std::int32_t i = 0; i < kGuests; ++i) {
            ASSERT_NE(fakes::CreateGuest(world_, fakes::kFixtureTypeKeys[i % 4], world::World::RandomWalkPoint()),
                      nullptr);
        }
        for (object::Base* object : world_.objects()->guests()) {
            Guest* guest = AsGuest(object);
            if (guest == nullptr) continue;
            guest->SetupStartValues();
            guest->FindSomeWhereToStay();
            guests.push_back(guest);
            Post(guest->id, guest->id, object::kChangeState, 12);
            std::ostringstream line;
            line << "arrives " << guest->id << ' ' << guest->name << " stays " << guest->staying_at << " nights "
                 << guest->nights_to_stay << " bed " << Hex(guest->bed_time) << " wake " << Hex(guest->wake_time);
            Line(line.str());
        }
    }

    void Enter(Guest& guest, Track& track, std::uint32_t state, float stay = 0.0f) {
        Post(guest.id, guest.id, object::kChangeState, static_cast<std::int32_t>(state));
        track.state = guest.state;
        track.since = world_.clock.game_time;
        track.stay = stay;
    }

    void Choose(Guest& guest) {
        const bool chosen = guest.SearchDesire();
        std::ostringstream line;
        line << "choice " << guest.id << ' ' << chosen << " state " << guest.state << " activity "
             << guest.activity << " slot " << guest.desired_commodity_slot << " current " << guest.current
             << " to " << Hex(guest.walk_points_of_guest[0].x) << ' ' << Hex(guest.walk_points_of_guest[0].y)
             << " repeat " << guest.repeat_action << " variety " << Hex(guest.opinion[kVariety]) << " thought "
             << guest.thoughts[0] << " walking " << guest.moving;
        Line(line.str());
    }

    void Visit(Guest& guest, Track& track) {
        building::Building* building = LiveBuilding(guest.current);
        std::ostringstream line;
        line << "arrive " << guest.id << " at " << Hex(guest.pos.x) << ' ' << Hex(guest.pos.y);
        if (guest.activity) {
            line << " activity " << guest.desired_commodity_slot;
            Line(line.str());
            Enter(guest, track, 29, 5.0f * static_cast<float>(std::max(1, guest.repeat_action)));
            return;
        }
        line << " building " << guest.current;
        if (building == nullptr) {
            Line(line.str() + " gone");
            Enter(guest, track, 12);
            return;
        }
        if (guest.current == guest.staying_at && IsBedTime(guest.bed_time, guest.wake_time, world_.clock.day_time,
                                                           world_.clock.game_day == 0)) {
            Line(line.str() + " sleeps");
            Enter(guest, track, 30);
            return;
        }
        // The visit starts: the script clears the missed flag and faces the counter.
        guest.destination_object = guest.current;
        guest.missed_purchase = false;
        GuestHooks& hooks = Hooks();
        hooks.alter_queue_opinion(guest);
        hooks.alter_safety_opinion(guest);
        const float price = static_cast<float>(building->GetSlotPrice(guest.desired_commodity_slot));
        object::Message paid;
        paid.float_data = price;
        guest.current_message = &paid;
        hooks.alter_price_opinion(guest);
        guest.current_message = nullptr;
        hooks.update_price_score(guest);
        const bool bought = !guest.missed_purchase;
        if (bought) {
            guest.AlterDesires();
            guest.cash -= price;
        } else {
            guest.MissedDesire();
        }
        line << " bought " << bought << " price " << Hex(price) << " scores " << Hex(guest.queue_score) << ' '
             << Hex(guest.safety_score) << ' ' << Hex(guest.price_score);
        hooks.update_purchase_opinion(guest);
        line << " best " << guest.best << ' ' << Hex(guest.best_score) << " worst " << guest.worst << ' '
             << Hex(guest.worst_score);
        Line(line.str());
        Enter(guest, track, 12);
    }

    // The stand-in script: one step of every guest after a frame.
    void Step() {
        const float now = world_.clock.game_time;
        for (std::size_t i = 0; i < guests.size(); ++i) {
            Guest& guest = *guests[i];
            Track& track = tracks[guest.id];
            if (track.departed) continue;
            Hooks().update_desires(guest);
            if (guest.state != track.state) {
                track.state = guest.state;
                track.since = now;
            }
            const float in_state = now - track.since;
            switch (guest.state) {
            case 12:
                if (in_state >= 2.0f) {
                    track.since = now;
                    Choose(guest);
                }
                break;
            case 13:
                if (in_state >= 0.5f && !guest.moving) Visit(guest, track);
                break;
            case 29:  // an activity: its stay, then the desire is met
                if (in_state >= track.stay) {
                    const std::int32_t kinds[] = {kStroll, kSunbathe, kSwimFun, kFight, kFlirt, -1, kRelief, -1, kVandal};
                    const std::int32_t kind = guest.desired_commodity_slot;
                    if (kind >= 0 && kind <= 8 && kinds[kind] >= 0) guest.desires[static_cast<std::size_t>(kinds[kind])] = 0.0f;
                    guest.missed_purchase = false;
                    Hooks().update_purchase_opinion(guest);
                    Line("done " + std::to_string(guest.id) + " activity " + std::to_string(kind));
                    guest.activity = false;
                    Enter(guest, track, 12);
                }
                break;
            case 30:  // asleep in its hotel until its wake hour
                if (!IsBedTime(guest.bed_time, guest.wake_time, world_.clock.day_time, world_.clock.game_day == 0)) {
                    Line("wakes " + std::to_string(guest.id) + " nights " + std::to_string(guest.nights_to_stay));
                    Enter(guest, track, 12);
                }
                break;
            case 31: case 34: case 51: case 57:
                if (in_state >= 10.0f) {
                    if (guest.state == 31) guest.desires[kFight] = 0.0f;
                    if (guest.state == 34) guest.desires[kFlirt] = 0.0f;
                    if (guest.state == 51) guest.desires[kVandal] = 0.0f;
                    Enter(guest, track, 12);
                }
                break;
            case 41: {
                std::ostringstream line;
                line << "departs " << guest.id << " early " << guest.leaving_early << " happiness "
                     << Hex(guest.happiness) << " cash " << Hex(guest.cash) << " nights " << guest.nights_to_stay;
                Line(line.str());
                track.departed = true;
                guest.visible = false;
                break;
            }
            default:
                if (in_state >= 5.0f) Enter(guest, track, 12);
                break;
            }
        }
    }

    // Once an hour: the opinions, and a sight on the way for some.
    void Hour(std::int32_t hour) {
        for (std::size_t i = 0; i < guests.size(); ++i) {
            Guest& guest = *guests[i];
            if (tracks[guest.id].departed) continue;
            Hooks().update_opinions(guest);
            // Asleep or on the way home a guest sees nothing.
            if ((i + static_cast<std::size_t>(hour)) % 7 == 0 && guest.state != 30 && guest.state != 41) {
                object::Message seen;
                seen.data = static_cast<std::int32_t>((i + static_cast<std::size_t>(hour)) % 12);
                guest.current_message = &seen;
                Hooks().do_spot_opinion(guest);
                guest.current_message = nullptr;
            }
        }
    }

    void Day() {
        for (const Guest* guest : guests) {
            std::ostringstream line;
            line << "guest " << guest->id << " state " << guest->state << " departed " << tracks[guest->id].departed
                 << " |";
            for (const float value : guest->desires) line << ' ' << Hex(value);
            line << " |";
            for (const float value : guest->opinion) line << ' ' << Hex(value);
            line << " | " << Hex(guest->happiness) << " best " << guest->best << " worst " << guest->worst
                 << " nights " << guest->nights_to_stay << " leave " << Hex(guest->time_to_leave) << " history "
                 << guest->last_ids[0] << ' ' << guest->last_ids[1] << ' ' << guest->array_pos;
            Line(line.str());
        }
    }

    std::string dump;
    std::vector<Guest*> guests;
    std::map<std::int32_t, Track> tracks;

private:
    world::World& world_;
};

TEST(GuestChoiceGoldenTest, FiveDaysOfAHundredGuestsInTheFirstScenario) {
    fakes::ScopedSpriteBank sprites;
    world::testing::HeadlessWorld headless;
    building::InstallBuildingClass();
    ASSERT_TRUE(building::Providers::Install());
    InstallGuestClass();
    content::TextTableHolder table = content::TextTable::Construct("en", fakes::FixturePack());
    world::World& world = headless.Build("s1");
    world.SetGameSpeedLevel(2);
    object::RouteFinder routes(*game::GameContext::Get().grid);
    Golden golden(world);
    bool placed = false;
    std::int32_t hour = -1;
    std::int32_t day = world.clock.game_day;
    while (world.clock.game_day < 5) {
        headless.Frame();
        if (!placed && world.clock.day_time >= 9.5f) {
            golden.Place();
            placed = true;
        } else if (placed && golden.guests.empty() && world.clock.day_time >= 10.0f) {
            golden.Create();
        }
        golden.Step();
        const std::int32_t now = static_cast<std::int32_t>(world.clock.day_time);
        if (now != hour) {
            hour = now;
            golden.Hour(hour);
        }
        if (world.clock.game_day != day) {
            day = world.clock.game_day;
            golden.Day();
        }
    }
    const std::string text = golden.dump + "sha256 " + foundation::Sha256Hex(golden.dump) + "\n";
    const std::string path = std::string(TDM_GOLDEN_DIR) + "/guest_choice_s1.txt";
    if (std::getenv("TDM_UPDATE_GOLDEN") != nullptr) {
        test::WriteFileBytes(path, text);
    }
    EXPECT_EQ(text, test::ReadFileBytes(path));
}

}  // namespace
}  // namespace tdm::guest
