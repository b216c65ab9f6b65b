// The in-game state's arrivals: the guests of a due boat or coach come onto
// the island in their vehicle.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "content/GuestDefinition.h"
#include "content/VehicleDefinition.h"
#include "content/WorldParams.h"
#include "content/text/TextTable.h"
#include "foundation/Counter.h"
#include "foundation/Log.h"
#include "foundation/TextTemplate.h"
#include "building/Vehicle.h"
#include "game/GameCounters.h"
#include "game/WorldTestState.h"
#include "guest/Guest.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/Message.h"
#include "object/MessageHandler.h"
#include "object/SpriteBankServices.h"
#include "object/SpriteInstance.h"
#include "world/World.h"
#include "world/managers/FeedbackManager.h"
#include "world/managers/FerryManager.h"

namespace tdm::game {

namespace {

// Turns one due arrival record into a vehicle on the grid's boat route with hidden guests aboard.
// SpawnArrivals does it in a single pass: it chooses and places the vehicle, draws guest types
// from a working copy of the counts, boards each guest, and last posts the vehicle's sail-in state
// and adds the feedback text. Types and delays come from the state's random pointer, one after the
// other for each guest, so adding or moving a draw changes the outcome for a given sequence.
foundation::Counter g_arrivals(kCounterWorldTestStateArrivals);

constexpr std::uint8_t kGuestClass = 3;
constexpr std::uint8_t kVehicleClass = 4;
constexpr std::int32_t kWorld = object::kWorldId;
constexpr std::uint32_t kVehicleArrivingState = 1;
constexpr std::uint32_t kVehicleSailInState = 71;
constexpr std::uint32_t kGuestFirstState = 0;
constexpr std::int32_t kGuestFirstMessage = 63;
constexpr float kVehicleStartX = 10.0f;
constexpr float kVehicleStartY = 10.0f;
// The opinions of a guest that comes with the resort rating: the rating in
// hundredths, but at least this; the fifth opinion at least 0.5.
constexpr float kLowestRatedOpinion = 0.22f;
constexpr std::size_t kRaisedOpinion = 4;
constexpr float kRaisedOpinionFloor = 0.5f;
// Stands in for a division by seven. It lies slightly above 1/7, so a sum of 7.0 gives about
// 1.00000004, which the cast to float brings back to 1.0.
constexpr double kSeventh = 0.1428571492433548;
// The arrival text's buffer holds this many units with its terminator.
constexpr std::size_t kArrivalTextUnits = 144;
constexpr std::int32_t kArrivalMessageValue = 1;

object::Message ChangeState(std::int32_t receiver, std::uint32_t state) {
    object::Message message;
    message.sender = kWorld;
    message.receiver = receiver;
    message.type = object::kChangeState;
    message.data = static_cast<std::int32_t>(state);
    return message;
}

// The first guest type below the type count whose count is still above 0
// exists; else no draw can end.
bool AnyCountLeft(const ArrivalRecord& arrival, std::int32_t type_count) {
    // Covers the same ids that the draw in SpawnArrivals can produce. Guests counted in slots at
    // or past type_count do not help, and a type_count of 0 gives false, which keeps the draw from
    // taking a modulo by zero.
    for (std::int32_t type = 0; type < type_count; ++type) {
        if (arrival.counts[static_cast<std::size_t>(type)] > 0) {
            return true;
        }
    }
    return false;
}

// The one object of the name, or -2 when there is none or several.
std::int32_t OnlyObjectNamed(const object::Manager& objects, const char* name) {
    const std::vector<object::Base*> found = objects.GetObjectsNamed(name);
    return found.size() == 1 ? found.front()->id : kWorld;
}

bool IsBus(std::string_view name) {
    constexpr std::string_view kBus = "BUS";
    // The four-iterator form compares lengths too: "Bus" matches, "BUSES" does not. Only the name
    // is upper-cased, so kBus has to stay in capitals. The unsigned char cast keeps toupper
    // defined for characters with negative values.
    return std::equal(name.begin(), name.end(), kBus.begin(), kBus.end(),
                      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
}

}  // namespace

ArrivalRecord ToArrivalRecord(const world::BoatArrival& arrival) {
    ArrivalRecord record;
    record.rating = arrival.performance;
    record.total = arrival.total;
    // The smaller array sets the limit. Slots the source lacks stay 0; source types beyond the
    // record's slots are dropped although total still includes them, a shortfall that
    // SpawnArrivals ends through AnyCountLeft.
    const std::size_t slots = std::min(record.counts.size(), arrival.counts.size());
    std::copy_n(arrival.counts.begin(), slots, record.counts.begin());
    return record;
}

void WorldTestState::SpawnArrivals(const ArrivalRecord& record) {
    g_arrivals.Bump();
    world::World* world = GetWorld();
    if (world == nullptr) {
        return;
    }
    object::Manager& objects = *world->objects();
    object::MessageHandler& messages = *world->messages();
    const content::WorldParams& params = *world->params();
    const object::Grid& grid = *world->grid();
    object::SpriteBankServices* bank = object::GetSpriteBankServices();

    // A single wharf is enough to choose the boat. The word is the definition key, the object's
    // name and the log text at once, so it has to match the vehicle definitions.
    const char* const kind = objects.GetObjectsNamed("WHARF").empty() ? "BUS" : "BOAT";
    const content::VehicleDefinition& definition = params.GetVehicleDefinition(params.GetVehicleId(kind));
    // The downcast is unchecked and relies on class 4 yielding a Vehicle, as the one for guests
    // relies on class 3.
    auto* vehicle = static_cast<building::Vehicle*>(objects.Create(kind, kVehicleClass));
    vehicle->owner_id = kWorld;
    vehicle->SetType(kVehicleClass);
    vehicle->SetState(kVehicleArrivingState);
    if (bank != nullptr) {
        vehicle->sprite = bank->NewInstance(definition.sprite);
    }
    vehicle->Teleport(kVehicleStartX, kVehicleStartY, 0.0f);
    object::Message message = ChangeState(vehicle->id, kVehicleArrivingState);
    messages.Post(message);

    const auto& route = grid.boat_points();
    const std::uint32_t stops = std::min<std::uint32_t>(grid.boat_point_count(), object::kMaxBoatPoints);
    for (std::uint32_t i = 0; i < stops; ++i) {
        (void)vehicle->RouteStop(route[i].x, route[i].y, route[i].z);
    }
    // The vehicle leaves its start position for this point, and every guest is later placed on it
    // too.
    const object::WorldPoint first = route[0];
    vehicle->Teleport(first.x, first.y, first.z);
    vehicle->destroy_point = 0;
    const object::BoatPassage& entry = grid.boat_entry();
    const object::BoatPassage& exit = grid.boat_exit();
    // Of each passage, the first triple becomes a point, the second pair an offset without a
    // height, and the value a direction. The entry's direction also serves for unloading.
    vehicle->ferry_entry_point = {entry.x0, entry.y0, entry.z0};
    vehicle->ferry_exit_point = {exit.x0, exit.y0, exit.z0};
    vehicle->ferry_entry_offset = {entry.x1, entry.y1};
    vehicle->ferry_exit_offset = {exit.x1, exit.y1};
    vehicle->ferry_entry_dir = entry.value;
    vehicle->ferry_exit_dir = exit.value;
    vehicle->unload_dir = entry.value;
    vehicle->unload_point = static_cast<std::uint8_t>(grid.boat_unload_point());
    if (vehicle->sprite != nullptr) {
        const std::int32_t directions = vehicle->sprite->AnimationDirectionCount(vehicle->sprite->CurrentAnimation());
        // Guards the modulo against zero. With 8 directions, an unload_dir of 10 becomes 2.
        if (directions > 0) {
            vehicle->sprite->SetDirectionClamped(vehicle->unload_dir % directions);
        }
    }

    // The draws use up this copy; the record itself stays whole for the totals in the logs and the
    // text.
    ArrivalRecord counts = record;
    // Three limits meet here: the stated guest count, the definitions present and the record's
    // slots. A count of 25 with 22 definitions gives 22, then 20; a negative count gives 0.
    const std::int32_t type_count = std::clamp<std::int32_t>(
        std::min<std::int32_t>(params.guest_count, static_cast<std::int32_t>(params.guests.size())), 0,
        static_cast<std::int32_t>(kArrivalTypeSlots));
    // Read once before any guest is created, so the whole group shares one value. A rating of 65
    // gives 0.65, a rating of 10 is raised to 0.22.
    const float rated = std::max(static_cast<float>(world::World::ResortRating(*world)) * 0.01f, kLowestRatedOpinion);
    std::int32_t made = 0;
    for (std::int32_t n = 0; n < record.total; ++n) {
        // The three stops come before the draw and the statistics, so a guest that stays away uses
        // no random number and is not counted. At each check n equals made: of 320 guests with
        // enough counts, 300 board and the log reports 20.
        if (!AnyCountLeft(counts, type_count)) {
            foundation::LogPrint("arrivals: %d of %d guests of a %s have no guest type left", record.total - n,
                                 record.total, kind);
            break;
        }
        if (made == kMaxArrivalGuests) {
            foundation::LogPrint("arrivals: %d of %d guests of a %s do not fit it and stay away",
                                 record.total - n, record.total, kind);
            break;
        }
        if (objects.guests().size() >= object::kGuestLimit) {
            foundation::LogPrint("arrivals: %d of %d guests of a %s stay away: the island holds its %zu guests",
                                 record.total - n, record.total, kind, object::kGuestLimit);
            break;
        }
        std::int32_t type = 0;
        // Draws again until it hits a type with guests left, which AnyCountLeft has just confirmed
        // to exist. The pick goes by type and not by count: with counts 9 and 1, both types are
        // drawn alike until one runs out.
        do {
            type = random() % type_count;
        } while (counts.counts[static_cast<std::size_t>(type)] <= 0);
        --counts.counts[static_cast<std::size_t>(type)];
        const content::GuestDefinition& guest_type = params.GetGuestDefinition(type);
        const std::size_t gender = guest_type.gender == 1 ? 1 : 0;
        ++world->statistics.total_guest_arrivals[gender];
        ++world->statistics.today_guest_arrivals[gender];

        auto* guest = static_cast<guest::Guest*>(objects.Create(guest_type.key.c_str(), kGuestClass));
        guest->SetType(kGuestClass);
        guest->SetState(kGuestFirstState);
        guest->Teleport(first.x, first.y, first.z);
        if (bank != nullptr) {
            guest->sprite = bank->NewInstance(guest_type.sprite);
        }
        if (guest->sprite != nullptr) {
            if (guest->sprite->CurrentAnimation() != guest_type.default_sprite) {
                guest->sprite->SetCurrentAnimation(guest_type.default_sprite);
            }
            guest->sprite->SetKeyline(objects.keyline() ? 1 : 0);
        }
        guest->visible = false;
        // The guest points to its vehicle here and AddGuest below enters it on the vehicle's side;
        // the two belong together.
        guest->vehicle = vehicle->id;
        if (record.rating) {
            guest->opinion.fill(rated);
            if (rated < kRaisedOpinionFloor) {
                guest->opinion[kRaisedOpinion] = kRaisedOpinionFloor;
            }
            // Over seven opinions the lowest case is six times 0.22 plus 0.5, a sum of 1.82 and a
            // happiness of 0.26, just above the 0.25 at which Guest::CheckLeaveResort sends a
            // guest home. Lowering either floor would have rated guests turn back.
            double sum = 0.0;
            for (const float value : guest->opinion) {
                sum += value;
            }
            guest->happiness = static_cast<float>(sum * kSeventh);
        }
        ++world->guests;
        object::Message first_state = ChangeState(guest->id, kGuestFirstState);
        messages.Post(first_state);
        object::Message first_message;
        first_message.sender = kWorld;
        first_message.receiver = guest->id;
        first_message.type = kGuestFirstMessage;
        // Maps a draw of 0 to 32767 onto a delay of 0 to 2, so the guests of one vehicle do not
        // all get their first message together.
        const float delay = static_cast<float>(static_cast<double>(random()) / 32767.0 * 2.0);
        messages.PostDelayed(first_message, delay);
        (void)vehicle->AddGuest(guest->id);
        ++made;
    }

    // Posted after the loop, so the guests are aboard before the vehicle is told to sail in.
    object::Message sail_in = ChangeState(vehicle->id, kVehicleSailInState);
    messages.Post(sail_in);

    const bool bus = IsBus(vehicle->name);
    foundation::LogPrint("guests: %d arrived by %s", made, bus ? "bus" : "ferry");
    const char16_t* text = content::LookupText(bus ? "FEEDBACK_BUS_ARRIVAL" : "FEEDBACK_FERRY_ARRIVAL");
    // The text names the record's total, while the log line counts the guests made. A missing text
    // gives an empty template.
    std::u16string shown = foundation::FormatTextTemplate(text != nullptr ? std::u16string_view(text) : u"",
                                                          {foundation::TemplateArgument::Integer(record.total)});
    // Leaves room for the terminator: 143 units pass unchanged, 144 or more are cut to 143.
    if (shown.size() >= kArrivalTextUnits) {
        shown.resize(kArrivalTextUnits - 1);
    }
    const std::int32_t subject = OnlyObjectNamed(objects, bus ? "BUSSTOP" : "WHARF");
    if (world::FeedbackManager* feedback = world->feedback()) {
        feedback->AddText(shown, subject, kArrivalMessageValue);
    }
}

}  // namespace tdm::game
