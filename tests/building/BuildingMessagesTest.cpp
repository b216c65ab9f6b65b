// A building's messages: one table of traces through the selling protocol
// and the other codes (what the building posts, with delays, and the
// outcome counters by name), the books and the food illness of a sale, the
// beer effect of every twentieth beer, and the fatal end of a guest done at
// a building without a queue.
#include <bit>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "building/Building.h"
#include "building/BuildingQueue.h"
#include "building/fakes/BorrowedWorldParts.h"
#include "building/fakes/BuildingTestWorld.h"
#include "building/fakes/FakeSaleServices.h"
#include "building/fakes/PostedTrace.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "object/FatalExpectations.h"
#include "world/World.h"
#include "world/WorldCreation.h"

namespace tdm::building {
namespace {

using fakes::At;
using fakes::Posted;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The commodities and buildings of the sales beside the shared catalogue.
constexpr std::int32_t kLilos = 4;
// Ids 4 to 9 follow on from the shared catalogue's 0 to 3, which is why commodity_count becomes 10
// below.
constexpr std::int32_t kSnorkel = 5;
constexpr std::int32_t kSurfboard = 6;
constexpr std::int32_t kLounger = 7;
constexpr std::int32_t kSwimming = 8;
constexpr std::int32_t kCola = 9;

// Extends the catalogue in place. The lists grow by push_back but the counts beside them are
// written by hand, so a new commodity or family needs both changed, or code that trusts the count
// will miss it.
void AddSaleFixtures(content::WorldParams& params) {
    params.commodity_families.push_back({2, "softdrnk", "Soft drinks"});
    params.commodity_families.push_back({3, "RENTALS", "Rentals"});
    params.commodity_family_count = 4;
    params.commodities.push_back({kLilos, "lilos", "Lilo", 3});
    params.commodities.push_back({kSnorkel, "SNORKEL", "Snorkel", 3});
    params.commodities.push_back({kSurfboard, "SurfBoard", "Board", 3});
    params.commodities.push_back({kLounger, "SUNLNGER", "Lounger", 3});
    params.commodities.push_back({kSwimming, "SWIMMING", "Swim", 3});
    params.commodities.push_back({kCola, "cola", "Cola", 2});
    params.commodity_count = 10;
    // Builds one sale building from a copy of the stall, so every field not set here keeps the
    // stall's value. The copy also matters because the push_back at the end may move the vector's
    // elements, which would break a reference into it.
    const auto add = [&](const char* key, std::int32_t behaviour, std::vector<std::int32_t> commodities,
                         std::int32_t max_queue, std::int32_t category) {
        content::BuildingDefinition def = params.buildings[fakes::kStall];
        // Taken before the push, so the id equals the index the definition is about to get.
        def.id = static_cast<std::int32_t>(params.buildings.size());
        def.key = key;
        def.behavior = behaviour;
        def.category = category;
        def.max_queue = max_queue;
        def.guest_capacity = 1;
        def.commodity_count = static_cast<std::int32_t>(commodities.size());
        // Slot i sells at 2.0 + i and costs 0.5 + i. Slot 3 thus has price 5.0 and cost 3.5, and
        // the expected prices in the traces follow from this.
        for (std::size_t i = 0; i < commodities.size(); ++i) {
            def.commodity_ids[i] = commodities[i];
            def.prices[i] = 2.0f + static_cast<float>(i);
            def.commodity_costs[i] = 0.5f + static_cast<float>(i);
        }
        params.buildings.push_back(def);
    };
    // The order of the commodities fixes the slots the messages use: lilo 0, snorkel 1, surfboard
    // 2, lounger 3.
    add("rent_hut", behaviours::kEquipmentHire, {kLilos, kSnorkel, kSurfboard, kLounger}, 3, 2);
    add("burger_bar", behaviours::kFastFood, {0, kCola}, 3, 1);
    add("purifier", behaviours::kWaterCleaner, {}, 0, 3);
    add("ferry_stop", behaviours::kShipStop, {0}, 10, 3);
    add("lido", behaviours::kMainPool, {kSwimming}, 3, 2);
    add("inn", behaviours::kHotel, {0}, 3, 0);
    params.building_count = static_cast<std::int32_t>(params.buildings.size());
    // The bar comes from the shared catalogue, so its prices do not follow the formula above. It
    // needs room in its queue and two staff types for the protocol traces.
    params.buildings[fakes::kBar].max_queue = 3;
    params.buildings[fakes::kBar].staff_types = {0, 1};
    params.buildings[fakes::kBar].staff_type_count = 2;
    content::StaffDefinition barman;
    barman.key = "barman";
    content::StaffDefinition barmaid;
    barmaid.id = 1;
    barmaid.key = "barmaid";
    barmaid.female = 1;
    // Replaces the whole staff list, so type 0 is the barman and type 1 the barmaid, matching the
    // bar's staff_types.
    params.staff = {barman, barmaid};
    params.staff_count = 2;
}

// The head's move up to the first standing point, three seconds later.
Posted MovedUp(const Building& building, std::int32_t guest) {
    // The new head goes to point 0, while a guest who joins an empty queue is sent to point 1 in
    // the traces. The coordinates are cut to whole numbers because the message carries them in its
    // integer flags and data.
    const QueuePoint head = building.queue->points()[0];
    return At(31, guest, static_cast<std::int32_t>(head.x), static_cast<std::int32_t>(head.y), 3.0f);
}

// A counter that has not been registered yet reads as zero. That lets a trace take its starting
// value before the code that counts has run for the first time.
std::uint64_t Calls(const std::string& name) {
    const foundation::Counter* counter = foundation::FindCounter(name);
    return counter != nullptr ? counter->calls.load() : 0;
}

// Shared set-up of all the tests here: the constructor extends the catalogue before a building is
// made from it, Make gives an open building, and Send hands it one message. The tests then read
// the building, the posted trace, the counters, the world's books or the fake sale services.
class BuildingMessagesTest : public ::testing::Test {
public:
    BuildingMessagesTest() { AddSaleFixtures(*world_.params); }

    // Opens the building after creating its queue. Tests that need it closed must set open_status
    // again afterwards. Without a queue it serves for the water cleaner and for the fatal case.
    Building& Make(const char* key, bool with_queue = true) {
        Building& building = world_.Make(key);
        if (with_queue) {
            building.CreateQueue();
        }
        building.open_status = kOpen;
        return building;
    }
    // Makes any object, not just a person: the class decides. The tests use 3 for guests, 4 for
    // vehicles, 5 for tables and loungers, and 6 and 7 for others.
    std::int32_t Person(std::uint8_t class_id) { return world_.MakeObject(class_id, "person").id; }
    // Calls the building directly, so all its effects are in place on return; the result is what
    // ReceiveMessage returns. Where the commodity slot travels depends on the code: in data for
    // 35, 70 and 50, but in flags for 71 and 30, whose data names the server.
    static bool Send(Building& building, std::int32_t type, std::int32_t sender, std::int32_t flags = 0,
                     std::int32_t data = 0) {
        object::Message message;
        message.sender = sender;
        message.receiver = building.id;
        message.type = type;
        message.flags = flags;
        message.data = data;
        return building.ReceiveMessage(message);
    }

    // Members are built in this order and destroyed in reverse, so the world is there for the
    // whole life of the sale services.
    fakes::BuildingTestWorld world_;
    fakes::FakeSaleServices sales_;
};

// What one trace does: the building, what it is sent, what it posts.
struct Trace {
    const char* name;
    const char* building;
    // Sets the building up and sends the messages; returns the trace's ids.
    std::function<void(BuildingMessagesTest&, Building&, std::vector<std::int32_t>& ids)> run;
    // The expected posts, from the ids (posts of the set-up are dropped).
    std::function<std::vector<Posted>(const Building&, const std::vector<std::int32_t>& ids)> posts;
    // Just the counters named here are compared. A count of zero therefore states that this branch
    // was not taken, while a counter left out may move freely.
    std::map<std::string, std::uint64_t> outcomes;  // "objects.building-receive-message-" + name -> count
    // Gets the building alone, so checks on the fixture itself have to sit in run.
    std::function<void(const Building&)> after = nullptr;
};

TEST_F(BuildingMessagesTest, TracesOfTheProtocol) {
    // The expected posts read as code, receiver, flags, data, delay and value. A delay of -1
    // stands where none was asked for, and the value of a 49 or 30 is the price of the slot.
    const std::vector<Trace> traces = {
        {"a lilo in stock, then none; the refusal gives it back", "rent_hut",
         [](auto&, Building& b, auto& ids) {
             // One lilo for two requests: the first is quoted 2.0 and takes it, the second gets
             // 74. The refusal's slot 0 puts it back, and its data of 0 names no server, so
             // price-not-ok-freed stays at 0.
             b.lilos = 1;
             ids = {50};
             Send(b, 35, 50, 0, 0);
             Send(b, 35, 50, 0, 0);
             Send(b, 71, 50, 0, 0);
         },
         [](const Building&, const auto&) { return std::vector<Posted>{At(49, 50, 0, 0, -1.0f, 2.0f), At(74, 50)}; },
         {{"request-commod", 2}, {"request-lilo", 2}, {"request-no-stock", 1}, {"price-not-ok", 1},
          {"price-not-ok-rental", 1}, {"price-not-ok-freed", 0}},
         [](const Building& b) {
             EXPECT_EQ(b.lilos, 1);
             // Three messages but two visits: the number of requests, including the one that found
             // no stock.
             EXPECT_EQ(b.visits_today, 2);
         }},
        {"a lounger is in stock only while one is free", "rent_hut",
         [](auto& t, Building& b, auto& ids) {
             // Has to be a real object, because the trace changes the lounger's own state between
             // the two requests.
             ids = {t.Person(5)};
             b.loungers[0] = ids[0];
             b.lounger_count = 1;
             Send(b, 35, 60, 0, 3);
             // State 4 makes the lounger count as taken. The same request that was quoted 5.0, the
             // price of slot 3, now finds no stock.
             t.world_.objects.manager->FindById(ids[0])->state = 4;
             Send(b, 35, 60, 0, 3);
         },
         [](const Building&, const auto&) { return std::vector<Posted>{At(49, 60, 0, 0, -1.0f, 5.0f), At(74, 60)}; },
         {{"request-lounger", 2}, {"request-no-stock", 1}}},
        {"a refusal naming no server frees nothing", "bar",
         [](auto&, Building& b, auto&) {
             b.staff[0] = 70;
             b.male_staff = 1;
             b.staff_busy[0] = true;
             b.current_capacity = 1;
             // Data 0 matches no staff member, so server 70 stays busy and the capacity stays at
             // 1.
             Send(b, 71, 51, 0, 0);
         },
         [](const Building&, const auto&) { return std::vector<Posted>{}; },
         {{"price-not-ok", 1}, {"price-not-ok-freed", 0}},
         [](const Building& b) {
             EXPECT_TRUE(b.staff_busy[0]);
             EXPECT_EQ(b.current_capacity, 1);
         }},
        {"a refusal at an empty queue frees its server", "bar",
         [](auto&, Building& b, auto&) {
             b.staff[0] = 70;
             b.male_staff = 1;
             b.staff_busy[0] = true;
             b.current_capacity = 1;
             // Same set-up as the trace before, but data names server 70. With nobody waiting, the
             // busy flag is cleared and the capacity goes from 1 to 0.
             Send(b, 71, 51, 0, 70);
         },
         [](const Building&, const auto&) { return std::vector<Posted>{}; }, {{"price-not-ok-freed", 1}},
         [](const Building& b) {
             EXPECT_FALSE(b.staff_busy[0]);
             EXPECT_EQ(b.current_capacity, 0);
         }},
        {"a refusal hands the server to the next guest", "bar",
         [](auto&, Building& b, auto&) {
             b.staff[0] = 70;
             b.male_staff = 1;
             b.staff_busy[0] = true;
             // With false as its last argument Enqueue posts nothing to the guest, so the expected
             // list holds what the refusal posts and no more.
             b.queue->Enqueue(52, 1, false);
             Send(b, 71, 51, 0, 70);
         },
         [](const Building&, const auto&) { return std::vector<Posted>{At(30, 52, 0, 70, -1.0f, 4.0f)}; },
         {{"price-not-ok-next", 1}, {"price-not-ok-swallowed", 0}},
         [](const Building& b) { EXPECT_TRUE(b.staff_busy[0]); }},
        {"a refusal with a lounger guest next still sends it, reserving nothing twice", "rent_hut",
         [](auto&, Building& b, auto&) {
             // Each refusal calls in one guest. Taking 53 moves 54 up, and that post comes before
             // 53's own 30; taking 54 leaves nobody to move. The refused slot is 0, a lilo, so the
             // snorkels must stay at 2: guest 53's was set aside earlier and is not taken again.
             b.snorkels = 2;
             b.queue->Enqueue(53, 1, false);  // a snorkel, reserved at its request
             b.queue->Enqueue(54, 3, false);  // a lounger
             Send(b, 71, 51, 0, b.id);
             Send(b, 71, 52, 0, b.id);
         },
         [](const Building& b, const auto&) {
             return std::vector<Posted>{MovedUp(b, 54), At(30, 53, 0, b.id, -1.0f, 3.0f),
                                        At(30, 54, 0, b.id, -1.0f, 5.0f)};
         },
         {{"price-not-ok-swallowed", 2}, {"price-not-ok-next", 0}},
         [](const Building& b) { EXPECT_EQ(b.snorkels, 2); }},
        {"accepting: a vehicle, then staff, then the building, then the queue", "bar",
         [](auto&, Building& b, auto&) {
             // Two servers for three guests: 55 gets 70, 56 gets 71, and 57 finds both busy and
             // joins the queue with slot 1.
             b.staff[0] = 70;
             b.staff[1] = 71;
             b.male_staff = 2;
             Send(b, 70, 55, 0, 1);
             Send(b, 70, 56, 0, 1);
             Send(b, 70, 57, 0, 1);
         },
         [](const Building& b, const auto&) {
             // The queue was empty, yet the first to join is sent to point 1, not to the head's
             // point 0.
             const QueuePoint first = b.queue->points()[1];
             return std::vector<Posted>{At(30, 55, 0, 70), At(30, 56, 0, 71), At(33, 57),
                                        At(31, 57, static_cast<std::int32_t>(first.x),
                                           static_cast<std::int32_t>(first.y))};
         },
         {{"price-ok", 3}, {"price-ok-staff", 2}, {"price-ok-queued", 1}, {"price-ok-self", 0}},
         [](const Building& b) { EXPECT_THAT(b.queue->commodities(), ElementsAre(1)); }},
        {"accepting at a building that serves itself", "lido",
         [](auto&, Building& b, auto&) {
             // The lido serves one guest at a time, the guest_capacity of 1 from the fixtures.
             // This guest fills it, and the building names itself as the server.
             Send(b, 70, 55, 0, 0);
             Send(b, 70, 56, 0, 0);  // the building is full: queued
         },
         [](const Building& b, const auto&) {
             const QueuePoint first = b.queue->points()[1];
             return std::vector<Posted>{At(30, 55, 0, b.id), At(33, 56),
                                        At(31, 56, static_cast<std::int32_t>(first.x),
                                           static_cast<std::int32_t>(first.y))};
         },
         {{"price-ok-self", 1}, {"price-ok-queued", 1}},
         [](const Building& b) { EXPECT_EQ(b.current_capacity, 1); }},
        {"accepting takes the first free vehicle", "rent_hut",
         [](auto&, Building& b, auto&) {
             b.vehicles = {80, 81};
             b.vehicle_count = 2;
             // Vehicle 80 is taken, so the search passes index 0 and settles on 81, whose in-use
             // flag at index 1 must then be set.
             b.vehicle_in_use[0] = true;
             Send(b, 70, 55, 0, 0);
         },
         [](const Building&, const auto&) { return std::vector<Posted>{At(30, 55, 0, 81)}; },
         {{"price-ok-vehicle", 1}}, [](const Building& b) { EXPECT_TRUE(b.vehicle_in_use[1]); }},
        {"a vehicle of four takes both queued guests at once", "rent_hut",
         [](auto& t, Building& b, auto& ids) {
             ids = {t.Person(4)};
             // The capacity is kept by object id in the fake services. With 4 places and 2 guests
             // waiting, the queue runs empty before the vehicle is full.
             t.sales_.capacities[ids[0]] = 4;
             b.queue->Enqueue(58, 0, false);
             b.queue->Enqueue(59, 2, false);
             Send(b, 83, ids[0]);
         },
         [](const Building& b, const auto& ids) {
             // The move-up of 59 is still posted although 59 boards at once, because it belongs to
             // taking 58 off the queue.
             return std::vector<Posted>{MovedUp(b, 59), At(30, 58, 0, ids[0], -1.0f, 2.0f),
                                        At(30, 59, 0, ids[0], -1.0f, 4.0f)};
         },
         {{"served-ready", 2}, {"served-ready-delayed", 0}}},
        {"a staff member takes one queued guest three seconds later", "bar",
         [](auto& t, Building& b, auto& ids) {
             // Class 6 instead of 4 changes the outcome: a single guest is taken, and the 30 is
             // held back three seconds. Guest 59 moves up and stays in the queue.
             ids = {t.Person(6)};
             b.queue->Enqueue(58, 0, false);
             b.queue->Enqueue(59, 1, false);
             Send(b, 83, ids[0]);
         },
         [](const Building& b, const auto& ids) {
             return std::vector<Posted>{MovedUp(b, 59), At(30, 58, 0, ids[0], 3.0f, 2.0f)};
         },
         {{"served-ready", 1}, {"served-ready-delayed", 1}},
         [](const Building& b) { EXPECT_THAT(b.queue->guests(), ElementsAre(59)); }},
        {"a server with nobody waiting is freed", "bar",
         [](auto&, Building& b, auto&) {
             b.staff[0] = 70;
             // Counted under female_staff here, where the other traces use male_staff, so the
             // server must be found with either count.
             b.female_staff = 1;
             b.staff_busy[0] = true;
             Send(b, 83, 70);
         },
         [](const Building&, const auto&) { return std::vector<Posted>{}; },
         {{"served-idle", 1}, {"served-freed-staff", 1}}, [](const Building& b) { EXPECT_FALSE(b.staff_busy[0]); }},
        {"a ship stop boards its whole queue", "ferry_stop",
         [](auto&, Building& b, auto&) {
             // At a ship stop 69 puts the guest in the queue without sending it to a standing
             // point, so these two posts are absent from the expected list.
             EXPECT_TRUE(Send(b, 69, 61));
             EXPECT_TRUE(Send(b, 69, 62));
             // The ship is told how many come aboard, 2 in data. The guests then get their 78 in
             // queue order, half a second apart: 0.0 and 0.5.
             Send(b, 83, 90);
         },
         [](const Building&, const auto&) {
             return std::vector<Posted>{At(36, 90, 0, 2), At(78, 61, 0, 90, 0.0f), At(78, 62, 0, 90, 0.5f)};
         },
         {{"wait-for-boat", 2}, {"wait-moved", 0}, {"served-boarded", 1}}},
        {"waiting elsewhere takes a standing place", "bar",
         [](auto&, Building& b, auto&) { Send(b, 69, 61); },
         [](const Building& b, const auto&) {
             const QueuePoint first = b.queue->points()[1];
             return std::vector<Posted>{
                 At(33, 61), At(31, 61, static_cast<std::int32_t>(first.x), static_cast<std::int32_t>(first.y))};
         },
         {{"wait-moved", 1}}},
        {"done: a rental back and the next guest in", "rent_hut",
         [](auto&, Building& b, auto&) {
             // The done message carries slot 1, so one snorkel comes back and the stock goes from
             // 0 to 1. The freed place goes straight to guest 63, which is why the capacity still
             // reads 1 afterwards.
             b.snorkels = 0;
             b.current_capacity = 1;
             b.queue->Enqueue(63, 2, false);
             Send(b, 50, 62, 0, 1);
         },
         [](const Building& b, const auto&) { return std::vector<Posted>{At(30, 63, 0, b.id, -1.0f, 4.0f)}; },
         {{"commod-quality", 1}, {"commod-rental", 1}, {"commod-next", 1}},
         [](const Building& b) {
             EXPECT_EQ(b.snorkels, 1);
             EXPECT_EQ(b.current_capacity, 1);
         }},
        {"a dirty building at 25 visits does not look around", "bar",
         [](auto& t, Building& b, auto&) {
             t.Person(3);
             // The last count at which nothing is spotted; the next trace uses 26, so the two
             // together pin the limit as strictly above 25.
             b.visits_since_cleaned = 25;
             EXPECT_TRUE(Send(b, 84, b.id));
         },
         [](const Building&, const auto&) { return std::vector<Posted>{}; },
         {{"look-around", 1}, {"look-spotted", 0}}},
        {"a dirty building tells the guests near it and looks again", "bar",
         [](auto& t, Building& b, auto& ids) {
             ids = {t.Person(3), t.Person(7)};
             // Both stand exactly on the building, so distance cannot be what separates them: the
             // class 3 object gets the 73 and the class 7 one does not.
             for (const std::int32_t id : ids) {
                 object::Base* person = t.world_.objects.manager->FindById(id);
                 person->MoveInGrid(b.pos.x, b.pos.y, 0.0f);
             }
             // One visit over the limit. Besides telling the guest, the building posts 84 to
             // itself two seconds ahead, which keeps the looking going.
             b.visits_since_cleaned = 26;
             Send(b, 84, b.id);
         },
         [](const Building& b, const auto& ids) {
             return std::vector<Posted>{At(73, ids[0]), At(84, b.id, 0, 0, 2.0f)};
         },
         {{"look-around", 1}, {"look-spotted", 1}}},
        {"the builders finish the site", "bar",
         [](auto&, Building& b, auto&) {
             b.open_status = kClosed;  // closed hours: the open state stays
             // With 40 in data the building posts itself a 3 carrying 0; the next trace sends 0 in
             // data and the same post carries 3.
             Send(b, 98, 95, 0, 40);
         },
         [](const Building& b, const auto&) { return std::vector<Posted>{At(3, b.id, 0, 0)}; },
         {{"builders-left-built", 1}}},
        {"the builders leave an unfinished site", "bar", [](auto&, Building& b, auto&) { Send(b, 98, 95, 0, 0); },
         [](const Building& b, const auto&) { return std::vector<Posted>{At(3, b.id, 0, 3)}; },
         {{"builders-left-removed", 1}}},
        {"staff report in; a closed building hides its server", "bar",
         [](auto& t, Building& b, auto& ids) {
             // Real objects again, since the checks look them up by id to read whether they are
             // visible.
             ids = {t.Person(6), t.Person(6), t.Person(7)};
             b.open_status = kClosed;
             EXPECT_TRUE(Send(b, 37, ids[0], 0, 0));
             EXPECT_TRUE(Send(b, 37, ids[1], 0, 0));
             EXPECT_TRUE(Send(b, 37, ids[2], 0, 1));
         },
         [](const Building&, const auto&) { return std::vector<Posted>{}; },
         {{"staff-serving", 2}, {"staff-other", 1}, {"staff-hidden", 3}},
         [](const Building& b) {
             // The three reports end up as one male server, one female server and one member of
             // staff who does not serve.
             EXPECT_EQ(b.male_staff, 1);
             EXPECT_EQ(b.female_staff, 1);
             EXPECT_EQ(b.non_serve_staff_count, 1);
             const object::Manager* objects = game::GetObjectManager();
             // The server is hidden while the building is closed and the non-serving member stays
             // visible. The staff-hidden counter still moves by 3, so it does not tell the two
             // apart.
             EXPECT_FALSE(objects->FindById(b.staff[0])->visible);
             EXPECT_TRUE(objects->FindById(b.non_serve_staff[0])->visible);
         }},
        {"spawned things report in; a vehicle stops on its route", "bar",
         [](auto& t, Building& b, auto& ids) {
             ids = {t.Person(4), t.Person(5), t.Person(5)};
             EXPECT_TRUE(Send(b, 76, ids[0]));
             EXPECT_TRUE(Send(b, 80, ids[1]));
             EXPECT_TRUE(Send(b, 81, ids[2]));
             // Checked here and not in the last step, which cannot reach the fixture. One stop is
             // expected, for the vehicle; the table and the lounger cause none.
             EXPECT_THAT(t.sales_.route_stops, ElementsAre(ids[0]));
         },
         [](const Building&, const auto&) { return std::vector<Posted>{}; },
         {{"vehicle-created", 1}, {"table-created", 1}, {"lounger-created", 1}},
         [](const Building& b) {
             EXPECT_EQ(b.vehicle_count, 1);
             EXPECT_EQ(b.table_count, 1u);
             EXPECT_EQ(b.lounger_count, 1);
         }},
        {"a table boards its guest on the vehicle of its place", "bar",
         [](auto&, Building& b, auto&) {
             // Tables and vehicles are paired by index. Table 85 at index 1 leads to vehicle 81 at
             // index 1, which gets the 36 naming guest 64.
             b.tables[1] = 85;
             b.table_count = 2;
             b.vehicles[1] = 81;
             b.vehicle_count = 2;
             EXPECT_TRUE(Send(b, 78, 85, 0, 64));
             // No table has id 86, so the building reports the message as not handled and posts
             // nothing.
             EXPECT_FALSE(Send(b, 78, 86, 0, 64));
         },
         [](const Building&, const auto&) { return std::vector<Posted>{At(3, 64, 0, 15), At(36, 81, 0, 64)}; },
         {{"board-vehicle", 1}}},
        {"a guest leaving a vehicle without tables gets off", "bar",
         [](auto&, Building& b, auto&) {
             b.vehicles[0] = 81;
             b.vehicle_count = 1;
             Send(b, 52, 64, 0, 81);
             // Vehicle 99 is not one of the building's, so guest 65 gets no post and guest-left
             // counts just the first message.
             Send(b, 52, 65, 0, 99);
         },
         [](const Building&, const auto&) { return std::vector<Posted>{At(3, 64, 0, 28)}; },
         {{"guest-left", 1}, {"guest-seated", 0}}},
        {"a guest leaving a vehicle with no table of its index stays unseated", "bar",
         [](auto&, Building& b, auto&) {
             // The vehicle's index 1 lies past the single table at index 0. Because the building
             // does have tables, the guest does not get the 28 of the trace before either.
             b.vehicles[1] = 81;
             b.vehicle_count = 2;
             b.tables[0] = 85;
             b.table_count = 1;
             Send(b, 52, 64, 0, 81);
         },
         [](const Building&, const auto&) { return std::vector<Posted>{}; },
         {{"guest-left", 1}, {"guest-seated", 0}}},
        {"a code the building does not handle goes to the prop", "bar",
         [](auto&, Building& b, auto&) { EXPECT_FALSE(Send(b, 99, 1)); },
         [](const Building&, const auto&) { return std::vector<Posted>{}; },
         {{"static-default", 1}}},
    };
    for (const Trace& trace : traces) {
        SCOPED_TRACE(trace.name);
        std::map<std::string, std::uint64_t> before;
        // The counters run on for the whole program, so each trace is judged by the difference
        // from these starting values.
        for (const auto& [outcome, count] : trace.outcomes) {
            before[outcome] = Calls("objects.building-receive-message-" + outcome);
        }
        // A new building for each trace, but all in one world, with the objects of earlier traces
        // still about.
        Building& building = Make(trace.building);
        fakes::TakeTrace();
        std::vector<std::int32_t> ids;
        trace.run(*this, building, ids);
        std::vector<Posted> posted = fakes::TakeTrace();
        // Compares order as well as content, so one extra or swapped post fails the trace. The
        // expected list is built after the run because it needs the ids and the queue's points.
        EXPECT_THAT(posted, ElementsAreArray(trace.posts(building, ids)));
        for (const auto& [outcome, count] : trace.outcomes) {
            EXPECT_EQ(Calls("objects.building-receive-message-" + outcome) - before[outcome], count) << outcome;
        }
        if (trace.after) {
            trace.after(building);
        }
        // Marks the building as finished with, so that it is not left as an ordinary one beside
        // the next trace's.
        building.waiting_for_death = true;
    }
}

// The world's books of a sale, by the building's category and behaviour.
TEST_F(BuildingMessagesTest, ASaleIsBookedOnTheBuildingAndTheWorld) {
    struct Case {
        const char* building;
        std::int32_t slot;
        float price;
        float cost;
        // A pointer to member, so that one loop can check the chosen income line and the two
        // others alike.
        float world::Finances::*line;  // null: no income line
    };
    // The burger bar sells slot 1, hence 2.0 + 1 and 0.5 + 1. The inn and the bar share a category
    // and differ in behaviour, which alone decides between accommodation and retail income.
    const Case cases[] = {
        {"bar", 0, 2.0f, 1.0f, &world::Finances::retail_income_today},  // hotel category, not a hotel
        {"inn", 0, 2.0f, 0.5f, &world::Finances::accommodation_income_today},
        {"burger_bar", 1, 3.0f, 1.5f, &world::Finances::retail_income_today},
        {"lido", 0, 2.0f, 0.5f, &world::Finances::attraction_income_today},
        {"ferry_stop", 0, 2.0f, 0.5f, nullptr},
    };
    world_.record->ReplacePart(world::kPartPlayer, new world::Player{u"player", 100.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.building);
        // Books and cash start afresh for each case, so the totals below are those of a single
        // sale.
        world_.record->finances = {};
        world_.record->player()->cash = 100.0f;
        Building& building = Make(c.building);
        // The order in which the two objects are made is left open by the language; no check here
        // depends on their ids.
        Send(building, 30, Person(3), c.slot, Person(6));
        const world::Finances& books = world_.record->finances;
        EXPECT_EQ(building.income_today, c.price);
        EXPECT_EQ(building.cost_today, c.cost);
        EXPECT_EQ(books.income_today, c.price);
        EXPECT_EQ(books.costs_today, c.cost);
        EXPECT_EQ(books.stock_cost_today, c.cost);
        // For the ferry stop the line is null and equals none of the three, so all must stay at
        // zero while the total income still takes the price.
        for (auto line : {&world::Finances::retail_income_today, &world::Finances::accommodation_income_today,
                          &world::Finances::attraction_income_today}) {
            EXPECT_EQ(books.*line, line == c.line ? c.price : 0.0f);
        }
        // The burger bar, for example, leaves 100 + (3.0 - 1.5) = 101.5. All these amounts are
        // exact in binary, so plain equality works.
        EXPECT_EQ(world_.record->player()->cash, 100.0f + (c.price - c.cost));
    }
}

TEST_F(BuildingMessagesTest, FoodIllnessFollowsTheWaterAndItsCleaner) {
    struct Case {
        const char* what;
        const char* building;
        std::int32_t slot;
        float contamination;
        std::int32_t cleaner;  // -1 none, else its repair state (open)
        bool cleaner_open;
        bool ill;
        double chance;
    };
    // The float 0.33f widened to double is not the double 0.33. The chances are compared for exact
    // equality, so the widened value has to be used.
    const double share = static_cast<double>(0.33f);
    // A working cleaner removes (3 - repair state) shares. State 0 leaves 0.5 * (1 - 0.99), about
    // 0.005; state 1 leaves about 0.17; state 3 removes nothing.
    const Case cases[] = {
        {"a meal at a bar", "bar", 0, 0.5f, -1, false, true, 0.5},
        {"beer is a drink too", "bar", 1, 0.5f, -1, false, true, 0.5},
        {"a sound cleaner takes nearly all", "bar", 0, 0.5f, 0, true, true, 0.5 * (1.0 - 3.0 * share)},
        {"a worn cleaner takes less", "bar", 0, 0.5f, 1, true, true, 0.5 * (1.0 - 2.0 * share)},
        {"a broken cleaner takes nothing", "bar", 0, 0.5f, 3, true, true, 0.5},
        {"a closed cleaner takes nothing", "bar", 0, 0.5f, 0, false, true, 0.5},
        {"fast food never makes ill", "burger_bar", 0, 0.5f, -1, false, false, 0.0},
        {"nor does a soft drink there", "burger_bar", 1, 0.5f, -1, false, false, 0.0},
        {"an ice stall neither", "stall", 0, 0.5f, -1, false, false, 0.0},
        {"a swim is no food", "lido", 0, 0.5f, -1, false, false, 0.0},
        {"clean water", "bar", 0, 0.0f, -1, false, false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fake keeps adding to this list, so without the clear a case would see the illnesses
        // of earlier ones.
        sales_.illness.clear();
        world_.record->water_contamination = c.contamination;
        Building* cleaner = nullptr;
        if (c.cleaner >= 0) {
            cleaner = &Make("purifier", false);
            cleaner->repair_state = c.cleaner;
            // Set after Make, which has just opened the cleaner.
            cleaner->open_status = c.cleaner_open ? kOpen : kClosed;
        }
        Building& building = Make(c.building);
        const std::int32_t guest = Person(3);
        Send(building, 30, guest, c.slot, Person(6));
        if (c.ill) {
            // Stops the test when the list is empty, since the next lines read its first entry.
            ASSERT_EQ(sales_.illness.size(), 1u);
            EXPECT_EQ(sales_.illness[0].first, guest);
            EXPECT_EQ(sales_.illness[0].second, c.chance);
        } else {
            EXPECT_TRUE(sales_.illness.empty());
        }
        if (cleaner != nullptr) {
            // Without this the next case would run with a second cleaner in the world, and its
            // chance would no longer be that of its own row.
            world_.objects.manager->DestroyObject(cleaner->id);
        }
    }
}

// Reads a float from the hexadecimal form of its bits, so no decimal rounding comes between the
// file and the test: 3f800000 gives 1.0. Text that is not hexadecimal, or is empty, makes the
// conversion throw.
float F32(const std::string& hex) { return std::bit_cast<float>(static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16))); }
// The same for a double, through stoull because unsigned long can be as short as 32 bits:
// 3fe0000000000000 gives 0.5.
double F64(const std::string& hex) { return std::bit_cast<double>(static_cast<std::uint64_t>(std::stoull(hex, nullptr, 16))); }

// A thousand random sales against a python3 transcription of the books and
// of the food-illness chance, added up one sale after another.
TEST_F(BuildingMessagesTest, RandomSalesMatchTheTranscription) {
    std::ifstream file(TDM_BUILDING_SALES);
    ASSERT_TRUE(file) << TDM_BUILDING_SALES;
    // The expected cash is a running balance, so it holds only from this starting amount.
    world_.record->ReplacePart(world::kPartPlayer, new world::Player{u"player", 25000.0f});
    // One cleaner serves all the sales; each record sets its repair and open state anew.
    Building& cleaner = Make("purifier", false);
    std::map<std::string, Building*> buildings;
    for (const char* key : {"bar", "inn", "burger_bar", "lido", "ferry_stop", "stall"}) {
        // The buildings are made once and kept, because the expected income and cost of a building
        // add up over all its sales.
        buildings[key] = &Make(key);
    }
    const std::int32_t guest = Person(3);
    const std::int32_t server = Person(6);
    int sales = 0;
    // Each sale takes three lines: the sale itself, the books after it and the illness. This reads
    // the first; the other two are read inside the loop.
    for (std::string line; std::getline(file, line);) {
        std::istringstream in(line);
        std::string word, key, price, cost, contamination;
        std::int32_t slot = 0, repair = 0, open = 0;
        in >> word >> key >> slot >> price >> cost >> contamination >> repair >> open;
        // Stops at once if the lines have slipped out of step, before the wrong fields are taken
        // for prices.
        ASSERT_EQ(word, "sale");
        SCOPED_TRACE(line);
        Building& building = *buildings.at(key);
        // Changes this building's own price and cost, so the random amounts replace those of the
        // catalogue for this sale.
        building.commodity_price[static_cast<std::size_t>(slot)] = F32(price);
        building.commodity_cost[static_cast<std::size_t>(slot)] = F32(cost);
        world_.record->water_contamination = F32(contamination);
        cleaner.repair_state = repair;
        cleaner.open_status = open != 0 ? kOpen : kClosed;
        sales_.illness.clear();
        Send(building, 30, guest, slot, server);
        ++sales;

        std::getline(file, line);
        std::istringstream expected(line);
        // Nine values in exactly the order of the list below. A line that is too short leaves
        // empty strings, which F32 turns into an exception.
        std::vector<std::string> bits(9);
        expected >> word;
        for (std::string& b : bits) {
            expected >> b;
        }
        const world::Finances& books = world_.record->finances;
        const std::vector<float> actual = {building.income_today, building.cost_today, books.income_today,
                                           books.accommodation_income_today, books.attraction_income_today,
                                           books.retail_income_today, books.costs_today, books.stock_cost_today,
                                           world_.record->player()->cash};
        for (std::size_t i = 0; i < bits.size(); ++i) {
            // Comparing bits makes the last rounding count, so the sums must be formed in the same
            // order as in the transcription. It also tells minus zero from zero.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(actual[i]), std::bit_cast<std::uint32_t>(F32(bits[i]))) << i;
        }

        std::getline(file, line);
        std::istringstream illness(line);
        std::int32_t ill = 0;
        std::string chance;
        illness >> word >> ill >> chance;
        // The record holds 0 or 1 here, which is also the number of illnesses expected. The chance
        // is used only when there is one.
        ASSERT_EQ(sales_.illness.size(), static_cast<std::size_t>(ill));
        if (ill != 0) {
            EXPECT_EQ(sales_.illness[0].second, F64(chance));
        }
        // The posts are not compared in this test; they are dropped so that they do not pile up
        // over the sales.
        fakes::TakeTrace();
    }
    // Catches a file that ends early, which would otherwise pass with fewer sales.
    EXPECT_EQ(sales, 1000);
}

float g_happiness = 0.0f;
// Passed on as the address of a plain function, which cannot carry a value with it, hence the
// global. It ignores the object, so every guest is equally happy.
float FixedHappiness(const object::Base&) { return g_happiness; }

// Every twentieth beer of the game draws its effect from the resort rating;
// the others carry the beer's own.
TEST_F(BuildingMessagesTest, EveryTwentiethBeerDrawsItsEffect) {
    struct Case {
        float happiness;  // of every guest: the resort rating in hundredths
        // Beers sold since the last draw. At 19 the next one is the twentieth and the count goes
        // back to 0; at 18 it just moves to 19.
        std::int32_t count_before;
        int draw;
        std::int32_t effect;
        std::int32_t count_after;
    };
    const Case cases[] = {
        {0.5f, 0, 6, 4, 1},    // the beer's own effect
        {0.5f, 18, 6, 4, 19},
        {0.5f, 19, 6, 1, 0},   // a rating of exactly 50: even gives flirt
        {0.5f, 19, 7, 3, 0},   // odd gives happy
        {0.9f, 19, 6, 0, 0},   // above 50: 6 mod 3 gives fight
        {0.9f, 19, 7, 2, 0},   // vandalise
        {0.9f, 19, 8, 4, 0},   // sad
    };
    // Known values for the beer itself: its effect 4 is what the undrawn cases expect, and its
    // strength enters the value checked below.
    world_.params->beers[0].alcohol_strength = 0.8f;
    world_.params->beers[0].effect = 4;
    fakes::BorrowedWorldParts parts(world_);
    world::ClassCreator guests = world::GetClassCreator(object::kGuestClass);
    // A copy taken before the change, to put back at the end, since the class creators are shared
    // beyond this test.
    const world::ClassCreator saved = guests;
    guests.happiness = &FixedHappiness;
    world::SetClassCreator(object::kGuestClass, guests);
    // The rating comes from the guests' happiness, so there has to be at least one guest.
    Person(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.happiness << " after " << c.count_before << " beers, draw " << c.draw);
        g_happiness = c.happiness;
        // Static so that the generator can read it without a capture.
        static int s_draw = 0;
        s_draw = c.draw;
        foundation::SetGameRandGenerator([] { return s_draw; });
        game::GameContext::Get().purchaseStepCount = c.count_before;
        Building& bar = Make("bar");
        // Served by the bar itself (an alcohol slot), then through a server.
        Send(bar, 30, 40, 1, bar.id);
        // The first sale has already moved the count on. After 19 it would stand at 0, and this
        // second sale would carry the beer's own effect instead of a drawn one.
        game::GameContext::Get().purchaseStepCount = c.count_before;
        Send(bar, 30, 41, 1, 77);
        // The strength set above times 0.5, about 0.4. Both ways of serving must carry it, but the
        // bar posts 48 to the guest four seconds ahead, while the server gets a 36 naming the
        // guest.
        const float value = 0.5f * 0.8f;
        EXPECT_THAT(fakes::TakeTrace(), ElementsAre(At(48, 40, c.effect, bar.id, 4.0f, value),
                                                    At(36, 77, c.effect, 41, -1.0f, value)));
        EXPECT_EQ(game::GameContext::Get().purchaseStepCount, c.count_after);
    }
    // The generator and the class creator outlive the test, so both are put back. The checks above
    // do not return early, so a failed one still gets here.
    foundation::SetGameRandGenerator(nullptr);
    world::SetClassCreator(object::kGuestClass, saved);
}

TEST_F(BuildingMessagesTest, AGuestDoneWithoutAQueueEndsTheProgram) {
    object::testing::FatalLog log;
    log.ExpectFatal(
        [&] {
            // Made without a queue, which is the condition that turns an ordinary done message
            // into a fatal one.
            Building& bar = Make("bar", false);
            // The states set here and on the guest reappear in the expected text: building state
            // 1, sender state 7 and, from kClosed, open status 1. The sender type 3 is the guest's
            // class.
            bar.SetState(1);
            bar.open_status = kClosed;
            object::Base& guest = world_.MakeObject(3, "guest");
            guest.SetState(7);
            Send(bar, 50, guest.id, 0, 0);
        },
        "Building queue got a message it cannot handle\n sender type 3\n sender state 7\n building state 1\n "
        "building bar\n open status 1");
}

}  // namespace
}  // namespace tdm::building
