// The building's messages: the selling protocol with guests and servers, the
// reports of what the building spawned, the builders' end of work, the new
// day, the look-around of a dirty building and the rest of the switch.
#include <algorithm>
#include <string_view>
#include <utility>

#include "building/Building.h"
#include "building/BuildingQueue.h"
#include "building/BuildingSaleServices.h"
#include "building/BuildingServices.h"
#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "foundation/AsciiCase.h"
#include "foundation/Counter.h"
#include "foundation/Fatal.h"
#include "foundation/GameRandom.h"
#include "foundation/Log.h"
#include "object/GridGeometry.h"
#include "object/Manager.h"
#include "object/Message.h"
#include "object/MessageHandler.h"
#include "world/World.h"

namespace tdm::building {

namespace {

using foundation::Counter;

// Each handled code bumps this once before its work starts. The default branch bumps
// default_counter instead, so the two together count the messages received.
Counter receive_counter("objects.building-receive-message");
Counter default_counter("objects.building-receive-message-static-default");
// Code 30.
Counter ready_counter("objects.building-receive-message-im-ready");
Counter ready_live_counter("objects.building-receive-message-ready-live");
Counter ready_food_ill_counter("objects.building-receive-message-ready-food-ill");
Counter ready_beer_drawn_counter("objects.building-receive-message-ready-beer-drawn");
// ReceiveReadyOwnMessage indexes this array with a route number, so the order of the entries has
// to follow the kRoute constants. A route added in the middle shifts the counters after it.
Counter route_counters[] = {
    Counter("objects.building-receive-message-ready-own-tables"),
    Counter("objects.building-receive-message-ready-own-loungers"),
    Counter("objects.building-receive-message-ready-own-beer"),
    Counter("objects.building-receive-message-ready-own-event"),
    Counter("objects.building-receive-message-ready-own-now"),
    Counter("objects.building-receive-message-ready-own-delayed"),
    Counter("objects.building-receive-message-ready-other-tables"),
    Counter("objects.building-receive-message-ready-other-plain"),
    Counter("objects.building-receive-message-ready-other-beer"),
};
// Code 35.
Counter request_counter("objects.building-receive-message-request-commod");
Counter request_snorkel_counter("objects.building-receive-message-request-snorkel");
Counter request_lilo_counter("objects.building-receive-message-request-lilo");
Counter request_board_counter("objects.building-receive-message-request-board");
Counter request_lounger_counter("objects.building-receive-message-request-lounger");
Counter request_live_counter("objects.building-receive-message-request-live");
Counter request_no_stock_counter("objects.building-receive-message-request-no-stock");
// Code 37.
Counter staff_other_counter("objects.building-receive-message-staff-other");
Counter staff_serving_counter("objects.building-receive-message-staff-serving");
Counter staff_hidden_counter("objects.building-receive-message-staff-hidden");
// Codes 38, 47, 59.
Counter new_day_counter("objects.building-receive-message-new-day");
Counter flag_polled_counter("objects.building-receive-message-flag-polled");
Counter flag_changed_counter("objects.building-receive-message-flag-changed");
Counter event_finished_counter("objects.building-receive-message-event-finished");
// Code 50.
Counter quality_counter("objects.building-receive-message-commod-quality");
Counter quality_rental_counter("objects.building-receive-message-commod-rental");
Counter quality_next_counter("objects.building-receive-message-commod-next");
// Code 52.
Counter guest_left_counter("objects.building-receive-message-guest-left");
Counter guest_seated_counter("objects.building-receive-message-guest-seated");
// Code 69.
Counter wait_counter("objects.building-receive-message-wait-for-boat");
Counter wait_moved_counter("objects.building-receive-message-wait-moved");
// Code 70.
Counter price_ok_counter("objects.building-receive-message-price-ok");
Counter price_ok_vehicle_counter("objects.building-receive-message-price-ok-vehicle");
Counter price_ok_staff_counter("objects.building-receive-message-price-ok-staff");
Counter price_ok_self_counter("objects.building-receive-message-price-ok-self");
Counter price_ok_queued_counter("objects.building-receive-message-price-ok-queued");
// Code 71.
Counter price_not_ok_counter("objects.building-receive-message-price-not-ok");
Counter price_not_ok_rental_counter("objects.building-receive-message-price-not-ok-rental");
Counter price_not_ok_freed_counter("objects.building-receive-message-price-not-ok-freed");
Counter price_not_ok_swallowed_counter("objects.building-receive-message-price-not-ok-swallowed");
Counter price_not_ok_next_counter("objects.building-receive-message-price-not-ok-next");
// Codes 76, 78, 80, 81.
Counter vehicle_created_counter("objects.building-receive-message-vehicle-created");
Counter board_vehicle_counter("objects.building-receive-message-board-vehicle");
Counter table_created_counter("objects.building-receive-message-table-created");
Counter lounger_created_counter("objects.building-receive-message-lounger-created");
// Code 83.
Counter served_boarded_counter("objects.building-receive-message-served-boarded");
// Counts queued guests sent to a server, so a vehicle that takes three of them adds three.
Counter served_ready_counter("objects.building-receive-message-served-ready");
Counter served_ready_delayed_counter("objects.building-receive-message-served-ready-delayed");
Counter served_idle_counter("objects.building-receive-message-served-idle");
Counter served_freed_vehicle_counter("objects.building-receive-message-served-freed-vehicle");
Counter served_freed_staff_counter("objects.building-receive-message-served-freed-staff");
// Codes 84, 98.
Counter look_around_counter("objects.building-receive-message-look-around");
Counter look_spotted_counter("objects.building-receive-message-look-spotted");
Counter builders_built_counter("objects.building-receive-message-builders-left-built");
Counter builders_removed_counter("objects.building-receive-message-builders-left-removed");

// The message codes of the switch and of what the building posts.
namespace codes {
constexpr std::int32_t kReady = 30;  // both ways: "go to your server" and "arrived"
constexpr std::int32_t kRequest = 35;
// Sent to a server or a vehicle with the guest's id in data. When a beer is served, flags and
// float_data carry its effect and its value.
constexpr std::int32_t kServe = 36;
constexpr std::int32_t kStaffReport = 37;
constexpr std::int32_t kNewDay = 38;
constexpr std::int32_t kRepairVisit = 39;
constexpr std::int32_t kPollFlag = 47;
// Goes from the building to the guest when the building is its own server and has no tables.
constexpr std::int32_t kConsumed = 48;
constexpr std::int32_t kPriceOffer = 49;
// Comes in with the slot in data. It gives a rented item back and lets the next queued guest take
// the place.
constexpr std::int32_t kDone = 50;
constexpr std::int32_t kLeftVehicle = 52;
constexpr std::int32_t kEventFinished = 59;
constexpr std::int32_t kWaitForBoat = 69;
constexpr std::int32_t kPriceOk = 70;
constexpr std::int32_t kPriceNotOk = 71;
constexpr std::int32_t kDirty = 73;
constexpr std::int32_t kOutOfStock = 74;
constexpr std::int32_t kVehicleCreated = 76;
constexpr std::int32_t kBoardVehicle = 78;
constexpr std::int32_t kTableCreated = 80;
constexpr std::int32_t kLoungerCreated = 81;
constexpr std::int32_t kServed = 83;
constexpr std::int32_t kLookAround = 84;
constexpr std::int32_t kBuildersLeft = 98;
constexpr std::int32_t kGoToLounger = 9;
}  // namespace codes

// The data value of code 98 that means the site was built; any other value leads to the demolished
// state.
constexpr std::int32_t kSiteBuilt = 40;
constexpr std::uint32_t kBoardState = 15;
constexpr std::uint32_t kLeaveVehicleState = 28;
constexpr std::uint32_t kLoungerTaken = 4;
constexpr std::uint8_t kGuestClass = 3;
constexpr std::uint8_t kVehicleClass = 4;
constexpr std::uint8_t kServiceStaffClass = 6;
// Time between a guest's arrival and code 48, used for beer and for commodities without a route of
// their own.
constexpr float kServeDelay = 4.0f;
// Applied when a queued guest goes to a server that is not a vehicle; guests for a vehicle are
// told at once.
constexpr float kNextFromQueueDelay = 3.0f;
constexpr float kLookAroundInterval = 2.0f;
// The limit itself is still tolerated: 25 visits do nothing, the 26th makes the building dirty.
constexpr std::int32_t kDirtyVisits = 25;
constexpr std::int32_t kLookRadius = 2;
// The beer that draws its effect: every 20th of the game.
constexpr std::int32_t kBeerDrawEvery = 19;
// A rating of exactly 50 still falls on the flirt or happy side of the draw.
constexpr std::int32_t kDrawRatingLimit = 50;
// A water cleaner's share of the contamination taken away per level of wear.
constexpr float kCleanerShare = 0.33f;
constexpr std::int32_t kSoundRepairLevels = 3;
// The catalogue's building categories with an income line.
constexpr std::int32_t kHotelCategory = 0;
constexpr std::int32_t kFoodCategory = 1;
constexpr std::int32_t kLeisureCategory = 2;
// The beer effects that the twentieth beer draws from.
constexpr std::int32_t kBeerFlirt = 1;
constexpr std::int32_t kBeerHappy = 3;

// ChanceFoodIllness passes over a slot whose commodity is in none of these four families.
const std::string_view kIllnessFamilies[] = {"MEALS", "SNACKS", "ALCOHOL", "SOFTDRNK"};

// Other fields keep the defaults of object::Message. Callers fill in data, flags or float_data
// before they post, because Post takes the message by value.
object::Message MessageTo(std::int32_t sender, std::int32_t receiver, std::int32_t type) {
    object::Message message;
    message.sender = sender;
    message.receiver = receiver;
    message.type = type;
    return message;
}

// Without a message handler the message is dropped silently, and the caller gets no sign of it.
void Post(object::Message message) {
    if (object::MessageHandler* handler = game::GetMessageHandler(); handler != nullptr) {
        handler->Post(message);
    }
}

void PostAfter(object::Message message, float delay) {
    if (object::MessageHandler* handler = game::GetMessageHandler(); handler != nullptr) {
        handler->PostDelayed(message, delay);
    }
}

// The result can be null, at the least when there is no object manager, so callers test it before
// use.
object::Base* Find(std::int32_t id) {
    const object::Manager* objects = game::GetObjectManager();
    return objects != nullptr ? objects->FindById(id) : nullptr;
}

// The answer changes two codes: 69 enqueues a guest here with the place flag off, and 83 boards
// the queue as a group instead of handing a server to the next guest.
bool IsBoardingStop(std::int32_t behaviour) {
    return behaviour == behaviours::kShipStop || behaviour == behaviours::kBusStop ||
           behaviour == behaviours::kComplaintsHut;
}

// Appends `id` to the first `count` entries of a list of fixed room; a full
// list drops it with a log line.
template <std::size_t N>
bool Append(std::array<std::int32_t, N>& list, std::int32_t& count, std::int32_t id, const Building& building,
            const char* what) {
    // A negative count is refused too, before the cast to size_t would turn it into a huge index.
    // On refusal the list and the count stay as they were.
    if (count < 0 || static_cast<std::size_t>(count) >= N) {
        foundation::LogPrint("building \"%s\": no room for %s %d", building.name, what, id);
        return false;
    }
    list[static_cast<std::size_t>(count)] = id;
    ++count;
    return true;
}

// The pointers are not owned: nothing here deletes them, so whoever installs a service must keep
// it alive until it is replaced. They start out null, which is why the handlers test them before
// each use.
BuildingGuests* g_guests = nullptr;
BuildingVehicles* g_vehicles = nullptr;
BuildingSeating* g_seating = nullptr;

}  // namespace

BuildingGuests* GetBuildingGuests() { return g_guests; }
// Hands back the service installed before, so a caller can restore it later. The other two setters
// work the same way.
BuildingGuests* SetBuildingGuests(BuildingGuests* services) { return std::exchange(g_guests, services); }
BuildingVehicles* GetBuildingVehicles() { return g_vehicles; }
BuildingVehicles* SetBuildingVehicles(BuildingVehicles* services) { return std::exchange(g_vehicles, services); }
BuildingSeating* GetBuildingSeating() { return g_seating; }
BuildingSeating* SetBuildingSeating(BuildingSeating* services) { return std::exchange(g_seating, services); }

// Compares the name of the slot's commodity, ignoring ASCII case. Missing parameters or a
// commodity outside the table give false, so a chain of these tests simply falls through to its
// last branch.
bool Building::SlotIs(std::int32_t slot, std::string_view key) const {
    const content::WorldParams* params = content::WorldParams::Get();
    const std::int32_t commodity = SlotCommodity(slot);
    return params != nullptr && commodity >= 0 && commodity < params->commodity_count &&
           foundation::EqualsIgnoringAsciiCase(params->GetCommodityName(commodity), key);
}

// Goes from slot to commodity and from commodity to family, and checks both indexes against their
// counts before the key is compared.
bool Building::SlotFamilyIs(std::int32_t slot, std::string_view key) const {
    const content::WorldParams* params = content::WorldParams::Get();
    const std::int32_t commodity = SlotCommodity(slot);
    if (params == nullptr || commodity < 0 || commodity >= params->commodity_count) {
        return false;
    }
    const std::int32_t family = params->GetCommodityFamilyOf(commodity);
    return family >= 0 && family < params->commodity_family_count &&
           foundation::EqualsIgnoringAsciiCase(params->commodity_families[static_cast<std::size_t>(family)].key, key);
}

// Returns a pointer to the building's own counter, so the caller changes the stock in place; null
// means the slot is no rental. ReceiveRequest takes one item, and ReceivePriceNotOk or ReceiveDone
// puts one back. A new rental kind has to be added here to take part in that.
std::int32_t* Building::RentalStock(std::int32_t slot) {
    if (SlotIs(slot, "SNORKEL")) {
        return &snorkels;
    }
    if (SlotIs(slot, "LILOS")) {
        return &lilos;
    }
    if (SlotIs(slot, "SURFBOARD")) {
        return &boards;
    }
    return nullptr;
}

float Building::SlotPrice(std::int32_t slot) const {
    // The live event is tested first because its price comes from the current show and not from
    // the slot's entry in commodity_price.
    if (SlotIs(slot, "LIVEVENT")) {
        return EventPrice();
    }
    // A slot below zero or past the last one costs 0 instead of reading outside the array.
    return slot >= 0 && slot < static_cast<std::int32_t>(kCommoditySlots) ? commodity_price[static_cast<std::size_t>(slot)]
                                                                          : 0.0f;
}

// Without show slots the price and the cost are both 0, so a live event sale then books nothing.
float Building::EventPrice() const { return events != nullptr ? events->Current().price : 0.0f; }
float Building::EventCost() const { return events != nullptr ? events->Current().cost : 0.0f; }

// Tells a waiting guest which server to go to, with the server's id in data and the slot's price
// in float_data. PostServer sends the same code without a price, for a guest who did not have to
// wait.
void Building::PostReady(std::int32_t guest, std::int32_t server, std::int32_t slot, float delay) {
    object::Message message = MessageTo(id, guest, codes::kReady);
    message.data = server;
    message.float_data = SlotPrice(slot);
    if (delay > 0.0f) {
        PostAfter(message, delay);
    } else {
        Post(message);
    }
}

// A sale runs through several codes. A guest asks with 35 and gets an offer (49) or out of stock
// (74). Code 70 accepts and is answered with a server (30) or a place in the queue, while 71
// refuses. The guest's own 30 on arrival books the sale and starts the serving. Codes 83 and 50
// end a serving and pass the free place to the next guest in the queue.
bool Building::ReceiveMessage(const object::Message& message) {
    switch (message.type) {
    case codes::kReady: receive_counter.Bump(); ReceiveReady(message); return false;
    case codes::kRequest: receive_counter.Bump(); ReceiveRequest(message); return false;
    case codes::kStaffReport: receive_counter.Bump(); ReceiveStaffReport(message); return true;
    case codes::kNewDay:
        receive_counter.Bump();
        if (RollDay()) {
            new_day_counter.Bump();
        }
        return false;
    case codes::kRepairVisit:
        // The visit counts its own outcomes ("repair-more", "-done", "-notified", "-no-power").
        receive_counter.Bump();
        ReceiveRepairVisit(message.sender);
        return false;
    case codes::kPollFlag:
        receive_counter.Bump();
        flag_polled_counter.Bump();
        if (UpdateLifeguardFlag()) {
            flag_changed_counter.Bump();
        }
        return false;
    case codes::kDone: receive_counter.Bump(); ReceiveDone(message); return false;
    case codes::kLeftVehicle: receive_counter.Bump(); ReceiveLeftVehicle(message); return false;
    case codes::kEventFinished:
        receive_counter.Bump();
        event_finished_counter.Bump();
        if (events != nullptr) {
            events->FinishShow();
        }
        return false;
    case codes::kWaitForBoat:
        receive_counter.Bump();
        wait_counter.Bump();
        if (queue != nullptr) {
            const bool place = !IsBoardingStop(definition->behavior);
            // The slot is given as 0 because this code does not name a commodity.
            queue->Enqueue(message.sender, 0, place);
            if (place) {
                wait_moved_counter.Bump();
            }
        }
        return true;
    case codes::kPriceOk: receive_counter.Bump(); ReceivePriceOk(message); return false;
    case codes::kPriceNotOk: receive_counter.Bump(); ReceivePriceNotOk(message); return false;
    case codes::kVehicleCreated:
        receive_counter.Bump();
        vehicle_created_counter.Bump();
        // The flag at the new index is cleared before Append, because Append raises vehicle_count.
        // The bounds test keeps a full list from writing past the end of the flags.
        if (vehicle_count >= 0 && static_cast<std::size_t>(vehicle_count) < vehicles.size()) {
            vehicle_in_use[static_cast<std::size_t>(vehicle_count)] = false;
        }
        // A vehicle that found no room in the list is not given a stop either.
        if (Append(vehicles, vehicle_count, message.sender, *this, "vehicle")) {
            object::Base* vehicle = Find(message.sender);
            if (BuildingVehicles* services = GetBuildingVehicles(); vehicle != nullptr && services != nullptr) {
                services->RouteStop(*vehicle);
            }
        }
        return true;
    case codes::kBoardVehicle: receive_counter.Bump(); return ReceiveBoardVehicle(message);
    case codes::kTableCreated: {
        receive_counter.Bump();
        table_created_counter.Bump();
        // Append changes a signed count by reference while table_count is unsigned, so the value
        // passes through a local and is written back.
        auto count = static_cast<std::int32_t>(table_count);
        Append(tables, count, message.sender, *this, "table");
        table_count = static_cast<std::uint32_t>(count);
        return true;
    }
    case codes::kLoungerCreated:
        receive_counter.Bump();
        lounger_created_counter.Bump();
        Append(loungers, lounger_count, message.sender, *this, "lounger");
        return true;
    case codes::kServed: receive_counter.Bump(); ReceiveServed(message); return true;
    case codes::kLookAround: receive_counter.Bump(); ReceiveLookAround(); return true;
    case codes::kBuildersLeft: receive_counter.Bump(); ReceiveBuildersLeft(message); return false;
    default: default_counter.Bump(); return object::Prop::ReceiveMessage(message);
    }
}

void Building::ReceiveRequest(const object::Message& message) {
    request_counter.Bump();
    const std::int32_t slot = message.data;
    // Visits are counted before the stock is looked at, so a guest turned away counts as well.
    // ReceiveLookAround compares visits_since_cleaned with its limit, and that counter stands
    // still while the world allows no litter.
    ++visits_today;
    if (const world::World* world = game::GetWorld(); world != nullptr && world->litter_allowed) {
        ++visits_since_cleaned;
    }
    bool in_stock = true;
    if (std::int32_t* stock = RentalStock(slot); stock != nullptr) {
        (SlotIs(slot, "SNORKEL") ? request_snorkel_counter : SlotIs(slot, "LILOS") ? request_lilo_counter
                                                                                  : request_board_counter)
            .Bump();
        // The item is set aside now, before the guest has answered the offer. A stock of 1 drops
        // to 0, and the next guest who asks gets code 74 until an item comes back.
        in_stock = *stock != 0;
        if (in_stock) {
            --*stock;
        }
    } else if (SlotIs(slot, "SUNLNGER")) {
        request_lounger_counter.Bump();
        // This asks just whether a free lounger exists; ReceiveReady picks the one the guest goes
        // to.
        in_stock = FreeLounger() != nullptr;
    }
    if (!in_stock) {
        request_no_stock_counter.Bump();
        Post(MessageTo(id, message.sender, codes::kOutOfStock));
        return;
    }
    if (SlotIs(slot, "LIVEVENT")) {
        request_live_counter.Bump();
    }
    object::Message offer = MessageTo(id, message.sender, codes::kPriceOffer);
    offer.float_data = SlotPrice(slot);
    Post(offer);
}

// Searches from the lowest index and returns the first lounger in state 0. Ids that no longer lead
// to an object are passed over, and null means that none is free.
object::Base* Building::FreeLounger() const {
    const auto count = static_cast<std::size_t>(std::clamp<std::int32_t>(lounger_count, 0, kLoungerRoom));
    for (std::size_t i = 0; i < count; ++i) {
        object::Base* lounger = Find(loungers[i]);
        if (lounger != nullptr && lounger->state == 0) {
            return lounger;
        }
    }
    return nullptr;
}

// Finds a server for a guest who accepted the price: a vehicle if the building has vehicles,
// otherwise a staff member, otherwise the building itself. The kinds do not mix. With two busy
// vehicles and a free staff member the guest still joins the queue.
void Building::ReceivePriceOk(const object::Message& message) {
    price_ok_counter.Bump();
    const std::int32_t guest = message.sender;
    // The clamp bounds the loops whatever the counters hold: -1 becomes 0, and a count above the
    // room becomes the room.
    const auto vehicle_room = static_cast<std::size_t>(std::clamp<std::int32_t>(vehicle_count, 0, kVehicleRoom));
    const auto staff_room = static_cast<std::size_t>(std::clamp<std::int32_t>(male_staff + female_staff, 0, kStaffRoom));
    if (vehicle_room > 0) {
        for (std::size_t i = 0; i < vehicle_room; ++i) {
            if (!vehicle_in_use[i]) {
                // Marked before the guest is told, so the next acceptance picks another vehicle.
                // The mark is cleared through FreeServer once nobody is waiting for it.
                vehicle_in_use[i] = true;
                price_ok_vehicle_counter.Bump();
                PostServer(guest, vehicles[i]);
                return;
            }
        }
    } else if (staff_room > 0) {
        for (std::size_t i = 0; i < staff_room; ++i) {
            if (!staff_busy[i]) {
                staff_busy[i] = true;
                price_ok_staff_counter.Bump();
                PostServer(guest, staff[i]);
                return;
            }
        }
    } else if ((current_capacity < definition->guest_capacity || lilos != 0 || snorkels != 0 || boards != 0) &&
               (lounger_count == 0 || current_capacity < lounger_count)) {
        // Rentals in stock lift the guest limit, but loungers cap it. With a capacity of 10 and 10
        // guests inside, two snorkels still admit one more; with 4 loungers a count of 4 sends the
        // next guest to the queue. ReceiveDone takes this count back.
        ++current_capacity;
        price_ok_self_counter.Bump();
        PostServer(guest, id);
        return;
    }
    if (queue != nullptr) {
        price_ok_queued_counter.Bump();
        // The slot from data is stored with the guest, because PostReady needs it for the price
        // when the guest's turn comes.
        queue->Enqueue(guest, message.data, true);
    }
}

// The building's own id as server means that it serves the guest itself; ReceiveReady compares
// against that id when the guest arrives.
void Building::PostServer(std::int32_t guest, std::int32_t server) {
    object::Message go = MessageTo(id, guest, codes::kReady);
    go.data = server;
    Post(go);
}

// Takes back what was set aside for a guest who refuses the price. The slot comes in flags and the
// server in data, unlike code 35, which has the slot in data.
void Building::ReceivePriceNotOk(const object::Message& message) {
    price_not_ok_counter.Bump();
    const std::int32_t slot = message.flags;
    const std::int32_t server = message.data;
    if (std::int32_t* stock = RentalStock(slot); stock != nullptr) {
        ++*stock;
        price_not_ok_rental_counter.Bump();
    }
    // A server of 0 means none had been assigned, so giving back the rental was all there was to
    // undo.
    if (server == 0) {
        return;
    }
    if (queue == nullptr || queue->empty()) {
        --current_capacity;
        if (FreeServer(server)) {
            price_not_ok_freed_counter.Bump();
        }
        return;
    }
    std::int32_t next = 0;
    std::int32_t next_slot = 0;
    queue->Dequeue(next, next_slot);
    // The next guest takes over the refusing guest's server. A rental or a
    // lounger was reserved at the next guest's own request, so nothing is
    // taken from the stock again; it is told to go all the same.
    if (RentalStock(next_slot) != nullptr || SlotIs(next_slot, "SUNLNGER")) {
        price_not_ok_swallowed_counter.Bump();
    } else {
        price_not_ok_next_counter.Bump();
    }
    PostReady(next, server, next_slot, 0.0f);
}

// Clears the busy mark of the server with this id. Vehicles go before staff, as in ReceivePriceOk,
// so a building with vehicles does not search its staff. False means the id was not in the list
// searched.
bool Building::FreeServer(std::int32_t server) {
    bool freed = false;
    const auto vehicle_room = static_cast<std::size_t>(std::clamp<std::int32_t>(vehicle_count, 0, kVehicleRoom));
    if (vehicle_room > 0) {
        for (std::size_t i = 0; i < vehicle_room; ++i) {
            if (vehicles[i] == server) {
                vehicle_in_use[i] = false;
                freed = true;
            }
        }
        return freed;
    }
    const auto staff_room = static_cast<std::size_t>(std::clamp<std::int32_t>(male_staff + female_staff, 0, kStaffRoom));
    for (std::size_t i = 0; i < staff_room; ++i) {
        if (staff[i] == server) {
            staff_busy[i] = false;
            freed = true;
        }
    }
    return freed;
}

// Handles a guest who has reached the assigned server. The sale and the illness risk are settled
// first, whatever the route. The route then depends on whether the building is its own server, and
// after that on tables, loungers and the slot's commodity, tested in that order.
void Building::ReceiveReady(const object::Message& message) {
    ready_counter.Bump();
    const std::int32_t guest = message.sender;
    const std::int32_t slot = message.flags;
    const std::int32_t server = message.data;
    // Money moves on arrival and not at acceptance, so a refusal has nothing to refund.
    BookSale(slot);
    ChanceFoodIllness(guest, slot);

    const bool has_tables = table_count > 0;
    if (server == id) {
        if (has_tables) {
            ReceiveReadyOwnMessage(kRouteOwnTables);
            // The tables are tried in order until one takes the guest. The upper bound keeps a
            // table_count beyond the array's room from being used as an index.
            for (std::size_t i = 0; i < std::min<std::size_t>(table_count, kTableRoom); ++i) {
                if (SeatAt(tables[i], guest)) {
                    break;
                }
            }
        } else if (lounger_count > 0) {
            ReceiveReadyOwnMessage(kRouteOwnLoungers);
            if (object::Base* lounger = FreeLounger(); lounger != nullptr) {
                Post(MessageTo(id, guest, codes::kConsumed));
                // This message goes out with the guest as sender, not the building. State 4
                // differs from the 0 that FreeLounger looks for, so a taken lounger is passed
                // over.
                object::Message take = MessageTo(guest, lounger->id, object::kChangeState);
                take.data = static_cast<std::int32_t>(kLoungerTaken);
                Post(take);
                object::Message go = MessageTo(id, guest, codes::kGoToLounger);
                go.data = lounger->id;
                Post(go);
            }
        } else if (SlotFamilyIs(slot, "ALCOHOL")) {
            ReceiveReadyOwnMessage(kRouteOwnBeer);
            const DrawnBeer beer_served = DrawBeer();
            object::Message consumed = MessageTo(id, guest, codes::kConsumed);
            // The drink's effect and strength travel with the delayed message, since the beer is
            // drawn now and the building keeps no record of it for the guest.
            consumed.flags = beer_served.effect;
            consumed.data = id;
            consumed.float_data = beer_served.value;
            PostAfter(consumed, kServeDelay);
        } else if (SlotIs(slot, "LIVEVENT")) {
            ReceiveReadyOwnMessage(kRouteOwnEvent);
            if (events != nullptr) {
                events->AddAudience(guest);
            }
            Post(MessageTo(id, guest, codes::kConsumed));
        } else if (SlotIs(slot, "SWIMMING") || SlotIs(slot, "FUNSLIDE")) {
            ReceiveReadyOwnMessage(kRouteOwnNow);
            // Swimming and the slide are consumed at once, while the commodities in the last
            // branch wait for kServeDelay.
            Post(MessageTo(id, guest, codes::kConsumed));
        } else {
            ReceiveReadyOwnMessage(kRouteOwnDelayed);
            PostAfter(MessageTo(id, guest, codes::kConsumed), kServeDelay);
        }
        return;
    }
    if (has_tables) {
        ReceiveReadyOwnMessage(kRouteOtherTables);
        // Table i belongs to vehicle i, so the loop may run only as far as both lists reach: 6
        // vehicles and 4 tables give 4 rounds.
        const auto room = std::min<std::size_t>({static_cast<std::size_t>(std::clamp<std::int32_t>(vehicle_count, 0, kVehicleRoom)),
                                                 static_cast<std::size_t>(table_count), kTableRoom});
        for (std::size_t i = 0; i < room; ++i) {
            if (vehicles[i] == server) {
                SeatAt(tables[i], guest);
            }
        }
        return;
    }
    // A server other than the building gets the guest's id and takes over the serving, so no code
    // 48 is posted on this route.
    object::Message serve = MessageTo(id, server, codes::kServe);
    serve.data = guest;
    // A value of -1 means the building has no beer. Otherwise the beer is drawn here and its
    // effect and strength go along with the order.
    if (beer == -1) {
        ReceiveReadyOwnMessage(kRouteOtherPlain);
    } else {
        ReceiveReadyOwnMessage(kRouteOtherBeer);
        const DrawnBeer beer_served = DrawBeer();
        serve.flags = beer_served.effect;
        serve.float_data = beer_served.value;
    }
    Post(serve);
}

void Building::ReceiveReadyOwnMessage(std::int32_t route) {
    // A route without a counter is ignored instead of indexing outside the array.
    if (route >= 0 && route < static_cast<std::int32_t>(std::size(route_counters))) {
        route_counters[route].Bump();
    }
}

// True when the table exists, a seating service is installed and that service accepts the guest.
// The loop over the building's own tables relies on false to move on to the next one.
bool Building::SeatAt(std::int32_t table, std::int32_t guest) {
    object::Base* furniture = Find(table);
    BuildingSeating* seating = GetBuildingSeating();
    return furniture != nullptr && seating != nullptr && seating->SeatGuest(*furniture, guest);
}

// Books one sale in three places: the building's totals of the day, the world's finances and the
// player's cash. A live event takes both amounts from the current show. A slot out of range books
// zeros.
void Building::BookSale(std::int32_t slot) {
    float price = 0.0f;
    float cost = 0.0f;
    if (SlotIs(slot, "LIVEVENT")) {
        ready_live_counter.Bump();
        price = EventPrice();
        cost = EventCost();
    } else if (slot >= 0 && slot < static_cast<std::int32_t>(kCommoditySlots)) {
        price = commodity_price[static_cast<std::size_t>(slot)];
        cost = commodity_cost[static_cast<std::size_t>(slot)];
    }
    // The building's own totals come before the test for a world, so they are kept even when there
    // is none.
    income_today += price;
    cost_today += cost;
    world::World* world = game::GetWorld();
    if (world == nullptr) {
        return;
    }
    world::Finances& books = world->finances;
    books.income_today += price;
    switch (definition->category) {
    // The conditional picks one of two income fields to add to. In this category just hotels and
    // accommodation blocks count as accommodation; other behaviours count as retail, the same as
    // food.
    case kHotelCategory:
        (definition->behavior == behaviours::kHotel || definition->behavior == behaviours::kAccomBlock
             ? books.accommodation_income_today
             : books.retail_income_today) += price;
        break;
    case kFoodCategory: books.retail_income_today += price; break;
    case kLeisureCategory: books.attraction_income_today += price; break;
    // Other categories have no line of their own; their price still went into the overall income
    // above.
    default: break;
    }
    // The cost goes into the total and into its stock part, so stock_cost_today must not be added
    // to costs_today again.
    books.costs_today += cost;
    books.stock_cost_today += cost;
    if (world::Player* player = world->player(); player != nullptr) {
        // A price of 5 with a cost of 2 raises the cash by 3.
        player->cash += price - cost;
    }
}

// Works out a chance of illness from the water contamination and hands it to the guest service,
// which decides what comes of it. Ice stalls and fast food are exempt, as are commodities outside
// the listed families.
void Building::ChanceFoodIllness(std::int32_t guest, std::int32_t slot) {
    const world::World* world = game::GetWorld();
    // Written as a negated comparison, so a contamination that is not a number is turned away
    // along with zero and negative values.
    if (world == nullptr || !(world->water_contamination > 0.0f) ||
        definition->behavior == behaviours::kIceStall || definition->behavior == behaviours::kFastFood ||
        std::none_of(std::begin(kIllnessFamilies), std::end(kIllnessFamilies),
                     [&](std::string_view family) { return SlotFamilyIs(slot, family); })) {
        return;
    }
    ready_food_ill_counter.Bump();
    double chance = world->water_contamination;
    if (const object::Manager* objects = game::GetObjectManager(); objects != nullptr) {
        // Just the first cleaner in the list counts, so several of them do not add up. If that one
        // is not open, the chance stays as it is.
        const std::vector<object::Base*> cleaners = objects->GetBuildingsOfKind(behaviours::kWaterCleaner);
        if (const Building* cleaner = cleaners.empty() ? nullptr : AsBuilding(cleaners.front());
            cleaner != nullptr && cleaner->open_status == kOpen) {
            // The lower repair_state is, the more the cleaner takes away. At 0 the factor is 1 - 3
            // * 0.33 = 0.01, at 1 it is 0.34, and at 3 it is 1, which leaves the chance unchanged.
            chance *= 1.0 - static_cast<double>(kSoundRepairLevels - cleaner->repair_state) *
                                static_cast<double>(kCleanerShare);
        }
    }
    object::Base* person = Find(guest);
    if (BuildingGuests* guests_above = GetBuildingGuests(); person != nullptr && guests_above != nullptr) {
        guests_above->AddFoodIll(*person, chance);
    }
}

// Gives the effect and strength of one served beer. Normally both follow from the beer's
// definition, but the twentieth one gets a random effect instead while its strength stays the
// same.
Building::DrawnBeer Building::DrawBeer() {
    const content::WorldParams* params = content::WorldParams::Get();
    // Without parameters or with a beer outside the table the result is a default DrawnBeer, and
    // the count towards the twentieth does not move.
    if (params == nullptr || beer < 0 || beer >= params->beer_count) {
        return {};
    }
    const content::BeerDefinition& served = params->GetBeerDefinition(beer);
    // The building's strength scales the beer's own: 0.5 times an alcohol strength of 4 gives 2.
    DrawnBeer drawn{served.effect, beer_strength * served.alcohol_strength};
    // The count is a reference into the game context, so it runs on across buildings and the
    // changes below are stored there.
    std::int32_t& count = game::GameContext::Get().purchaseStepCount;
    // Nineteen beers bring the count from 0 to 19. The twentieth finds it at 19, sets it back to 0
    // and draws.
    if (count != kBeerDrawEvery) {
        ++count;
        return drawn;
    }
    count = 0;
    ready_beer_drawn_counter.Bump();
    const world::World* world = game::GetWorld();
    // Without a world or its objects the rating is 0, which leads to the milder draw.
    const std::int32_t rating =
        world != nullptr && world->objects() != nullptr ? world::World::ResortRating(*world) : 0;
    if (rating <= kDrawRatingLimit) {
        // An even random number gives effect 1, an odd one gives 3.
        drawn.effect = (foundation::GameRand() & 1) == 0 ? kBeerFlirt : kBeerHappy;
    } else {
        // The remainder 0, 1 or 2 is doubled to 0, 2 or 4, so the effects of the other branch
        // cannot come up here.
        drawn.effect = (foundation::GameRand() % 3) * 2;  // fight, vandalise or sad
    }
    return drawn;
}

// A server reports that it has finished. If guests are waiting it goes straight to them and keeps
// its busy mark; it is set free when the queue is empty or missing.
void Building::ReceiveServed(const object::Message& message) {
    const std::int32_t sender = message.sender;
    if (IsBoardingStop(definition->behavior)) {
        served_boarded_counter.Bump();
        if (queue != nullptr) {
            queue->BoardQueuedGuests(sender);
        }
        return;
    }
    if (queue != nullptr && !queue->empty()) {
        const object::Base* server = Find(sender);
        std::int32_t guest = 0;
        std::int32_t slot = 0;
        if (server != nullptr && server->type == kVehicleClass) {
            BuildingVehicles* services = GetBuildingVehicles();
            // Without a vehicle service one guest is sent, so the queue still moves.
            const std::int32_t capacity = services != nullptr ? services->Capacity(*server) : 1;
            // The capacity is tested before Dequeue, so no guest is taken from the queue without
            // being sent. A capacity of 4 with 2 guests waiting ends after 2.
            for (std::int32_t i = 0; i < capacity && queue->Dequeue(guest, slot); ++i) {
                served_ready_counter.Bump();
                PostReady(guest, sender, slot, 0.0f);
            }
            return;
        }
        queue->Dequeue(guest, slot);
        served_ready_counter.Bump();
        served_ready_delayed_counter.Bump();
        PostReady(guest, sender, slot, kNextFromQueueDelay);
        return;
    }
    served_idle_counter.Bump();
    (vehicle_count > 0 ? served_freed_vehicle_counter : served_freed_staff_counter).Bump();
    FreeServer(sender);
}

// Ends a serving by the building itself: a rented item returns to the stock and the place goes to
// the next guest in the queue, who is again served by the building.
void Building::ReceiveDone(const object::Message& message) {
    quality_counter.Bump();
    const std::int32_t slot = message.data;
    if (std::int32_t* stock = RentalStock(slot); stock != nullptr) {
        ++*stock;
        quality_rental_counter.Bump();
    }
    --current_capacity;
    // A missing queue is fatal here, while the other handlers pass over it or treat it as empty.
    // The report names the sender's type and state, or 0 for both if the sender is gone.
    if (queue == nullptr) {
        const object::Base* sender = Find(message.sender);
        foundation::FatalError(
            "Building queue got a message it cannot handle\n sender type %d\n sender state %d\n building state "
            "%d\n building %s\n open status %d",
            sender != nullptr ? static_cast<int>(sender->type) : 0,
            sender != nullptr ? static_cast<int>(sender->state) : 0, static_cast<int>(state), name, open_status);
    }
    std::int32_t guest = 0;
    std::int32_t next_slot = 0;
    if (queue->Dequeue(guest, next_slot)) {
        // The place given up above is taken again, so a handover leaves the count as it was.
        ++current_capacity;
        quality_next_counter.Bump();
        PostReady(guest, id, next_slot, 0.0f);
    }
}

// A guest reports leaving a vehicle, whose id is in data. The vehicle's index leads to the table
// the guest is given; in a building without tables the guest is told to change state instead.
void Building::ReceiveLeftVehicle(const object::Message& message) {
    const std::int32_t guest = message.sender;
    const auto room = static_cast<std::size_t>(std::clamp<std::int32_t>(vehicle_count, 0, kVehicleRoom));
    for (std::size_t i = 0; i < room; ++i) {
        if (vehicles[i] != message.data) {
            continue;
        }
        guest_left_counter.Bump();
        if (table_count > 0) {
            // Only a table of the vehicle's index seats the guest.
            if (i < std::min<std::size_t>(table_count, kTableRoom)) {
                SeatAt(tables[i], guest);
                guest_seated_counter.Bump();
            }
        } else {
            object::Message leave = MessageTo(id, guest, object::kChangeState);
            leave.data = static_cast<std::int32_t>(kLeaveVehicleState);
            Post(leave);
        }
        return;
    }
}

// The sender is a table and data holds the guest. The table's index names the vehicle, which gets
// code 36 with the guest's id. True means that a vehicle was told.
bool Building::ReceiveBoardVehicle(const object::Message& message) {
    const std::int32_t guest = message.data;
    bool boarded = false;
    const auto room = std::min<std::size_t>(table_count, kTableRoom);
    for (std::size_t i = 0; i < room; ++i) {
        if (tables[i] != message.sender) {
            continue;
        }
        board_vehicle_counter.Bump();
        object::Message board = MessageTo(id, guest, object::kChangeState);
        board.data = static_cast<std::int32_t>(kBoardState);
        Post(board);
        // A table without a vehicle of its index boards the guest onto nothing.
        if (i < static_cast<std::size_t>(std::clamp<std::int32_t>(vehicle_count, 0, kVehicleRoom))) {
            object::Message aboard = MessageTo(id, vehicles[i], codes::kServe);
            aboard.data = guest;
            Post(aboard);
            boarded = true;
        }
    }
    return boarded;
}

// Enters a new staff member. A nonzero data marks one who does not serve and goes into a separate
// list, so ReceivePriceOk does not offer that person as a server.
void Building::ReceiveStaffReport(const object::Message& message) {
    const std::int32_t member = message.sender;
    if (message.data != 0) {
        staff_other_counter.Bump();
        Append(non_serve_staff, non_serve_staff_count, member, *this, "staff member");
    } else {
        staff_serving_counter.Bump();
        // The male and female counts together are the length of the staff list, so exactly one of
        // them has to rise for each member stored.
        std::int32_t serving = male_staff + female_staff;
        const std::int32_t index = serving;
        if (Append(staff, serving, member, *this, "staff member")) {
            // The index was kept from before Append, which has already raised serving past it.
            staff_busy[static_cast<std::size_t>(index)] = false;
            const content::WorldParams* params = content::WorldParams::Get();
            // The entry in staff_types is chosen by order of arrival: the third member to report
            // gets the type at index 2. An index beyond that list gives -1, and an unknown type
            // counts as male.
            const std::int32_t type = index < static_cast<std::int32_t>(definition->staff_types.size())
                                          ? definition->staff_types[static_cast<std::size_t>(index)]
                                          : -1;
            const bool female = params != nullptr && type >= 0 && type < params->staff_count &&
                                params->GetStaffDefinition(type).female != 0;
            ++(female ? female_staff : male_staff);
        }
    }
    // Staff who report to a closed building are hidden at once, provided they are of the service
    // staff class.
    if (open_status == kClosed) {
        staff_hidden_counter.Bump();
        if (object::Base* person = Find(member); person != nullptr && person->type == kServiceStaffClass) {
            person->visible = false;
        }
    }
}

// Tells guests within two tiles of a dirty building about it, then posts the same code to itself
// to look again later.
void Building::ReceiveLookAround() {
    look_around_counter.Bump();
    // Returning here posts no further look-around, so the chain ends as soon as the count is at
    // the limit or below.
    if (visits_since_cleaned <= kDirtyVisits) {
        return;
    }
    bool told = false;
    if (const object::Manager* objects = game::GetObjectManager(); objects != nullptr) {
        const object::TileCoord tile = GetTile();
        for (object::Base* person : objects->GetPeopleNearTile(static_cast<std::int32_t>(tile.column),
                                                               static_cast<std::int32_t>(tile.row), kLookRadius)) {
            if (person->type == kGuestClass) {
                Post(MessageTo(id, person->id, codes::kDirty));
                // Several guests may be told in one look, but the spotted counter rises by one at
                // most.
                told = true;
            }
        }
    }
    if (told) {
        look_spotted_counter.Bump();
    }
    // The next look is posted even when nobody was near, because guests may come by while the
    // building is still dirty.
    PostAfter(MessageTo(id, id, codes::kLookAround), kLookAroundInterval);
}

// Ends the builders' work with a change of state that the building posts to itself, so it takes
// effect through the message path and not inside this call.
void Building::ReceiveBuildersLeft(const object::Message& message) {
    object::Message change = MessageTo(id, id, object::kChangeState);
    if (message.data == kSiteBuilt) {
        builders_built_counter.Bump();
        // The open state and the construction service are dealt with before the change to the
        // working state is posted.
        UpdateOpenState();
        if (BuildingConstruction* construction = GetBuildingConstruction(); construction != nullptr) {
            construction->SetUpConstructionWork(id);
        }
        change.data = static_cast<std::int32_t>(states::kWorking);
    } else {
        builders_removed_counter.Bump();
        change.data = static_cast<std::int32_t>(states::kDemolished);
    }
    Post(change);
}

}  // namespace tdm::building
