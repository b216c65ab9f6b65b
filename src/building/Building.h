// The building: every hotel, stall, bar, toilet, post, stop and jetty the
// player or the scenario places on the island (object class 2).
//
// One class serves them all; what a building does is chosen by the
// `behavior` of its catalogue definition, whose numbers, prices and points
// are copied into the building when it is created. The fields' names are
// the keys of the save document's building record. The building reads the
// current world parameters and, when one exists, the world's clock; what it
// asks of the layers above goes through the interfaces of
// BuildingServices.h. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>


#include "building/BuildingEvents.h"
#include "content/BuildingDefinition.h"
#include "content/CatalogRecords.h"
#include "object/GridGeometry.h"
#include "object/Prop.h"
#include "object/WorldPoint.h"

namespace tdm::content {
class WorldParams;
}

namespace tdm::world {
struct BuildingCreation;
}

namespace tdm::object {
struct Message;
}

namespace tdm::world_save {
struct BuildingEventsJson;
struct BuildingQueueJson;
struct BuildingThoughtJson;
}  // namespace tdm::world_save

namespace tdm::building {

class BuildingQueue;

// The behaviours that the building code tests (the catalogue's indices).
namespace behaviours {
inline constexpr std::int32_t kHotel = 1;
inline constexpr std::int32_t kAccomBlock = 2;
inline constexpr std::int32_t kBeachHut = 3;
inline constexpr std::int32_t kMainPool = 4;
inline constexpr std::int32_t kLifeguardPost = 5;
inline constexpr std::int32_t kMechanicHome = 6;
inline constexpr std::int32_t kBuilderHome = 7;
inline constexpr std::int32_t kStage = 11;
inline constexpr std::int32_t kShipStop = 12;
inline constexpr std::int32_t kBusStop = 13;
inline constexpr std::int32_t kComplaintsHut = 14;
inline constexpr std::int32_t kIceStall = 15;
inline constexpr std::int32_t kFastFood = 16;
inline constexpr std::int32_t kWaterCleaner = 17;
inline constexpr std::int32_t kToilet = 18;
inline constexpr std::int32_t kJetskiHire = 19;
inline constexpr std::int32_t kSpeedboatHire = 20;
inline constexpr std::int32_t kEquipmentHire = 21;
inline constexpr std::int32_t kDjClubFootprint = 24;
inline constexpr std::int32_t kDjClubOffset = 25;
inline constexpr std::int32_t kJetty = 30;
static_assert(content::kBuildingBehaviorNames[kDjClubFootprint] == "dj_club_footprint" &&
              content::kBuildingBehaviorNames[kDjClubOffset] == "dj_club_offset");
}  // namespace behaviours

// The object states of a building; state 4 is updated like state 0.
namespace states {
inline constexpr std::uint32_t kWorking = 0;
inline constexpr std::uint32_t kUnderConstruction = 1;
inline constexpr std::uint32_t kBeingDemolished = 2;
inline constexpr std::uint32_t kDemolished = 3;
}  // namespace states

inline constexpr std::int32_t kOpen = 0;
inline constexpr std::int32_t kClosed = 1;
inline constexpr std::size_t kCommoditySlots = content::kBuildingCommoditySlots;
inline constexpr std::size_t kProfitHistoryDays = 64;
inline constexpr std::size_t kStaffRoom = 10;
inline constexpr std::size_t kVehicleRoom = 6;
inline constexpr std::size_t kTableRoom = 10;
inline constexpr std::size_t kLoungerRoom = 20;
inline constexpr std::int32_t kEquipmentHireStock = 20;

// The outcomes of the wear step and of a mechanic's visit.
namespace wear {
inline constexpr std::uint32_t kActive = 1u << 0;
inline constexpr std::uint32_t kInspection = 1u << 1;
inline constexpr std::uint32_t kRolled = 1u << 2;
inline constexpr std::uint32_t kWearStep = 1u << 3;
inline constexpr std::uint32_t kBreak = 1u << 4;
}  // namespace wear
namespace repair {
inline constexpr std::uint32_t kMore = 1u << 0;
inline constexpr std::uint32_t kDone = 1u << 1;
inline constexpr std::uint32_t kNotified = 1u << 2;
inline constexpr std::uint32_t kNoPower = 1u << 3;
}  // namespace repair

// The outcomes of the demolition step.
namespace demolition {
inline constexpr std::uint32_t kWait = 1u << 0;
inline constexpr std::uint32_t kStart = 1u << 1;
}  // namespace demolition

class BuildingDrawing;
struct LightMapSurface;

// What a slot's commodity is: a live show ("LIVEVENT") or a rental ("LILOS",
// "SURFHIRE", "SURFBOARD", "BOATHIRE", "SNORKEL", "PEDHIRE").
namespace slot_kinds {
inline constexpr std::uint32_t kLiveEvent = 1u << 0;
inline constexpr std::uint32_t kRental = 1u << 1;
}  // namespace slot_kinds

// The observer of Building::GetProviderScore (building, slot, sex, score);
// none by default.
struct Building;
using ProviderScoreHook = void (*)(const Building& building, std::int32_t slot, std::int32_t sex, double score);
ProviderScoreHook SetProviderScoreHook(ProviderScoreHook hook);
// The installed score hook, or null.
ProviderScoreHook GetProviderScoreHook();
// Adds `count` evaluations to GetProviderScore's counter, for a caller that
// read the slots' own intensities itself while no score hook was installed.
void CountProviderScores(std::uint64_t count);

// How many buildings have been destroyed so far in this process; a change
// tells a holder of building pointers that one of them may be gone.
std::uint64_t DestroyedBuildingCount();

// The slot_kinds of every commodity of the catalogue, by commodity id; made
// again when the catalogue or its commodity count changes.
const std::vector<std::uint32_t>& CommodityKindTable(const content::WorldParams& params);

// One thought of a building about a guest.
struct BuildingThought {
    std::u16string text;
    std::int32_t guest = 0;
};

struct Building : object::Prop {
    // Builds the building of the definition whose key is `name` in the
    // current world parameters (an unknown key is the parameters' fatal
    // error), drawing three game random numbers: the repair interval, the
    // lights-on and the lights-off hour, in this order.
    explicit Building(const char* name);
    // A bare object (kBare): the default member values only; no counter,
    // draw, lookup or registration. Its destructor frees its own members only.
    explicit Building(object::BareTag tag);
    ~Building() override;

    // The script variables that a building accepts; any other name ends the
    // program with "A script set unrecognized building variable \"%s\"".
    // The value's bits are a float where the field is a float.
    void SetVariable(const char* name, const std::int32_t* value) override;
    // --- dialog texts (Building.DialogText.cpp) ---
    // The text of a building dialog variable as UTF-16 in `out` (which takes
    // object::kVariableTextCapacity units); a variable with nothing to show
    // leaves `out` as it was, and a name the dialogs do not use ends the
    // program ("A script read unrecognized building variable ...").
    void GetVariableText(const char* name, char16_t* out) override;
    // The dialog's open status of the hours for "BI_BUILDING_OPEN_STATUS_<n>":
    // 1 for n not 0; for 0, 0 when broken or closed for power, else whether
    // the world's hour lies within the opening hours (hours that wrap past
    // midnight include their end hour).
    std::int32_t OpenHoursStatus(std::int32_t which) const;
    // --- end of dialog texts ---

    // The states a building has: 0-4.
    bool HasState(std::uint32_t state) override;
    // What entering a state does: 0 starts the work (loungers of a beach
    // hut, the pool's ball, the sound loop), 1 the construction (layers,
    // animation frames, the open state at the world's start-up or the
    // no-builders line, the construction job), 2 the demolition job, 3 the
    // demolition's work step and the closing of the beach area of the last
    // lifeguard post. Returns true.
    bool OnEnterState(std::uint32_t state) override;
    // Only leaving state 1 does anything: the finished building takes up its
    // beach area, closes its job dialog, runs its construction work step at
    // the world's start-up, and after a build by builders is marked built by
    // the player and files its first inspection. Returns true.
    bool OnExitState() override;
    // The test harness's entry of the same operation.
    bool OnExitStateEntry() { return Building::OnExitState(); }
    // One tick by state: 0 and 4 work, 1 places the next hoarding, 2 the
    // demolition; in every state the sound loop then follows the open state.
    // A failed Prop update ends the program.
    bool Update() override;
    // For a building that the test harness placed finished: state 1, the
    // exit from it, then state 0 without entering it; the exit's result.
    bool RunStartupExit();
    // Whether the construction manager has a construction, respectively a
    // demolition job open for the building (none: false).
    bool HasBuildJob() const;
    bool HasDemolishJob() const;
    // The lifeguard post's flag: the first animation shows whether the sea
    // area of its beach area is open (0) or closed (1); true when it changed.
    bool UpdateLifeguardFlag();
    // Raises the flag (animation 1 at frame 3) and posts message 47 to the
    // building itself; false without a beach area or a first animation.
    bool PollFlag();
    // The text of `key` formatted with the building's display name (the text
    // of "BUILDING_NAME_" and the definition's key).
    std::u16string FormatBuildingFeedback(const char* key) const;
    // Sends that text to the feedback manager with priority 4.
    void SendFeedback(const char* key) const;

    // The messages a building posts itself.
    static constexpr std::int32_t kLookAroundMessage = 84;
    static constexpr std::int32_t kAreaChangedMessage = 47;
    // Above these many visits since its cleaning a toilet plays flies, and
    // asks for a cleaner.
    static constexpr std::int32_t kFliesVisits = 20;
    static constexpr std::int32_t kCleaningVisits = 25;

    // Rolls the day of a working building (any other state: nothing): the
    // profit history moves on by one day with today's profit in front, the
    // day's takings, costs, visits and cleanings go to 0, the age grows by
    // one day and the average profit is taken over the last min(age, 64)
    // days, and every slot's intensities and price factor take their daily
    // factors. Returns whether the day was rolled.
    bool RollDay();

    // The first slot whose commodity's display name is "Beer" in any ASCII
    // letter case; -1 without one.
    std::int32_t FindBeerSlot() const;
    // Whether the catalogue commodity `commodity` is the beer: its display
    // name is "Beer" in any ASCII letter case (false outside the catalogue).
    static bool IsBeerCommodity(const content::WorldParams& params, std::int32_t commodity);
    // Serves the catalogue beer `beer` (none: -1); the beer slot's price
    // takes the beer's price and its cost the beer's cost at the strength.
    // The beer already served changes nothing.
    void SetBeerType(std::int32_t beer);
    // Sets the strength and returns the served beer's cost at it (computed
    // in double precision), which the beer slot takes; 0 without a beer.
    float SetBeerStrength(float strength);
    // The step of the queue for a rotation 0-3; any other rotation keeps it.
    void SetQueueDirectionFromRotation(std::int32_t rotation);
    void SetServePoint(object::WorldPoint point);
    void SetEntrancePoint(object::WorldPoint point);
    void SetAge(std::int32_t days) { age = days; }

    // --- Thoughts of guests about the building, newest first ---
    static constexpr std::size_t kThoughtRoom = 8;
    // Puts a copy of the text at the front; the oldest goes past 8.
    void AddThought(std::u16string_view text, std::int32_t thinker);
    // Removes every thought of the thinker; the others keep their order.
    void RemoveThoughtsOf(std::int32_t thinker);
    // The thinker of the thought at a position; 0 outside the thoughts.
    std::int32_t GetThoughtObjectId(std::int32_t index) const;

    // --- Rebuilding the show slots, queue and thoughts of a saved game ---
    // The load's callbacks call these with what the building record's
    // readers read (BuildingRecord.h); each replaces the live structure.
    // Fresh show slots (set up for id 0) restored from the record; the
    // current slot follows the time of day. False, keeping the building's
    // slots, when an event index is neither -1 nor in the catalogue.
    bool RestoreEvents(const world_save::BuildingEventsJson& saved, std::string* error = nullptr);
    // A fresh queue from the definition's max_queue, the serve point, the
    // queue direction and the id, loaded from the record (the tail and the
    // standing points are the loader's, BuildingQueue::ApplySavedPlaces).
    // False with `error` set, keeping the old queue, when the queue refuses
    // the record (BuildingQueue::Load).
    bool RestoreQueue(const world_save::BuildingQueueJson& saved, std::string& error);
    // The thoughts emptied, then each saved one appended with a copy of its
    // text, in the saved order (front first).
    void RestoreThoughts(const std::vector<world_save::BuildingThoughtJson>& saved);

    // --- Messages ---
    // The selling protocol with guests and servers and the other codes a
    // building answers: true for codes 37, 69, 76, 80, 81, 83 and 84, for 78
    // when a vehicle was boarded, the Prop handler's answer for the codes it
    // leaves to the Prop, else false. Code 50 at a building without a queue
    // ends the program ("Building queue got a message it cannot handle ...").
    bool ReceiveMessage(const object::Message& message) override;
    // How a guest that reached its server is served (code 30), by number.
    static constexpr std::int32_t kRouteOwnTables = 0;
    static constexpr std::int32_t kRouteOwnLoungers = 1;
    static constexpr std::int32_t kRouteOwnBeer = 2;
    static constexpr std::int32_t kRouteOwnEvent = 3;
    static constexpr std::int32_t kRouteOwnNow = 4;
    static constexpr std::int32_t kRouteOwnDelayed = 5;
    static constexpr std::int32_t kRouteOtherTables = 6;
    static constexpr std::int32_t kRouteOtherPlain = 7;
    static constexpr std::int32_t kRouteOtherBeer = 8;
    // Bumps the counter of a serving route (0-8; others: nothing).
    void ReceiveReadyOwnMessage(std::int32_t route);

    // --- Queries, selection and the harness's setters ---
    // False when the definition's menu is "None" (any letter case).
    bool IsSelectable() override;
    // The player's click: the building's dialog, the view left where it is.
    void OnSelect() override;
    // Opens the dialog (the job dialog while a construction or demolition
    // job is open) and records the selection level 1 or 2; centres the view
    // on the building. Nothing without a GUI.
    void OnSelect(bool open_dialog, bool centre_view);
    // The selection drops back to a hover: the selection level becomes 0.
    void ReduceSelectionToHover() override;
    bool IsOpen() const;
    // Whether the beach area of influence_area and its sea area are in the
    // access mode 0 (both open), 1 (beach open, sea closed) or 2 (both
    // closed); false without an influence area.
    bool IsAreaAccess(std::int32_t mode) const;
    // Opens and closes the two areas for the mode (another mode changes
    // nothing), then tells every guest (75) and every building (47).
    // Without an influence area nothing happens.
    void SetAreaAccess(std::int32_t mode);
    object::WorldPoint GetServePosition() const;
    // The queue's end point with z 0; the serve point without a queue.
    object::WorldPoint GetQueueTailPosition();
    std::int32_t WalkPointCount() const;
    // The walk point on the ground by the building's tile, size and
    // rotation; the serve point for an index outside the walk points.
    object::WorldPoint GetWalkPoint(std::int32_t index) const;
    void SetTopWorldPosition(object::WorldPoint point);
    // The mean intensity over the definition's slots; 0 without slots.
    double GetAverageMaleIntensity() const;
    double GetAverageFemaleIntensity() const;
    // The player's sale: closed, the queue emptied for closing, the staff
    // hidden, and the building sends itself to demolition (state 2).
    void ShutDown();
    void SetAllSlotPrices(float price);
    // The visits since the last cleaning; the cleaning order is cleared.
    void SetVisits(std::int32_t count);

private:
    // The selling protocol's steps (Building.Messages.cpp) and the beer's cost.
    struct DrawnBeer {
        std::int32_t effect = 0;
        float value = 0.0f;
    };
    // The tests of a slot's commodity (SlotCommodity).
    bool SlotIs(std::int32_t slot, std::string_view key) const;
    bool SlotFamilyIs(std::int32_t slot, std::string_view family) const;
    // The stock count of a rental slot; null for any other.
    std::int32_t* RentalStock(std::int32_t slot);
    float SlotPrice(std::int32_t slot) const;
    float EventPrice() const;
    float EventCost() const;
    void PostReady(std::int32_t guest, std::int32_t server, std::int32_t slot, float delay);
    void PostServer(std::int32_t guest, std::int32_t server);
    object::Base* FreeLounger() const;
    bool FreeServer(std::int32_t server);
    bool SeatAt(std::int32_t table, std::int32_t guest);
    void BookSale(std::int32_t slot);
    void ChanceFoodIllness(std::int32_t guest, std::int32_t slot);
    DrawnBeer DrawBeer();
    void ReceiveReady(const object::Message& message);
    void ReceiveRequest(const object::Message& message);
    void ReceivePriceOk(const object::Message& message);
    void ReceivePriceNotOk(const object::Message& message);
    void ReceiveServed(const object::Message& message);
    void ReceiveDone(const object::Message& message);
    void ReceiveLeftVehicle(const object::Message& message);
    bool ReceiveBoardVehicle(const object::Message& message);
    void ReceiveStaffReport(const object::Message& message);
    void ReceiveLookAround();
    void ReceiveBuildersLeft(const object::Message& message);
    float ServedBeerCost() const;

public:
    // Creates the queue anew from the definition's max_queue, the serve
    // point, the queue direction and the id (the end of construction, a load).
    BuildingQueue& CreateQueue();
    // Empties the queue, telling its guests why; nothing without a queue.
    void ClearQueueForClosing();
    void ClearQueueForBreakdown();

    // The decisions of UpdateOpenState.
    static constexpr std::int32_t kKeepOpenState = 0;
    static constexpr std::int32_t kReconnect = 1;
    static constexpr std::int32_t kOpenNow = 2;
    static constexpr std::int32_t kCloseNow = 3;
    // The message a closing building sends to every person.
    static constexpr std::int32_t kClosedMessage = 45;
    static constexpr std::int32_t kBroken = 3;  // the repair_state of a broken building

    // The opening-hours decision of this tick, acted on: kKeepOpenState,
    // kReconnect (the shed building is taken back on the supply and stays
    // closed this tick), kOpenNow (opens and shows its staff, every tick it
    // decides so) or kCloseNow (closes, hides its staff, tells the people).
    std::int32_t UpdateOpenState();
    // The decision alone.
    std::int32_t DecideOpenState() const;
    // The player's and the scripts' open and close.
    void Open();
    void Close();
    // Closed by the player, a script or the power supply while the time of
    // day lies within the opening hours, bounds included.
    bool IsUserOrPowerClosedDuringHours() const;
    void HideStaffAndEvents();
    void ShowStaffAndEvents();
    // Posts message 45 to every staff member and guest, class by class.
    void TellPeopleClosed();
    // The definition's opening hours; null without an entry.
    const content::OpeningHours* Hours() const;

    // The rotation 0-3: the direction its own sprite shows (0 without a
    // sprite or a drawing service).
    std::int32_t Rotation() const;
    // A stage's show slots, set up for this building (other behaviours:
    // nothing); any earlier record is freed.
    void CreateEvents();

    // The class id of a staff type's script name ("SERVE" 6, "LIFEGUARD" 7,
    // "MECHANIC" 8, "REP" 9, "BUILDER" 10, "CLEANER" 11, "SECURITYGUARD"
    // 12, ASCII case ignored); 0 for any other name.
    static std::int32_t StaffKindClass(std::string_view script);
    // The creation requests of a finished building: one member per staff
    // type (at most 10), one vehicle per vehicle place (at most 5) and one
    // table per table (at most 10), each with this building as home.
    void SpawnInitialStaff();
    void SpawnVehicles();
    void SpawnTables();
    // A beach hut's ten loungers, each on a sand tile with sand all round
    // within ten tiles (100 random tries each); how many were requested.
    std::int32_t PlaceLoungers();
    // The player's hire of one more member of the first staff type (never
    // service staff, never past the maximum): whether one was requested.
    bool HireStaff();
    // Removes a serving member from the list (the later ones move up with
    // their busy flags) and sacks it; false when it is not listed.
    bool DismissStaff(std::int32_t member);
    // The tile of a vehicle place (a, b) walked from the building's tile.
    object::TileCoord VehiclePlaceTile(std::int32_t a, std::int32_t b) const;
    // A point of the footprint at the building's tile, by its rotation (z 0).
    object::WorldPoint FootprintPoint(float offset_a, float offset_b) const;

    // The slot's commodity id; -1 for a slot the definition lacks.
    std::int32_t SlotCommodity(std::int32_t slot) const;
    // The slot_kinds of the slot's commodity (by its key, ASCII case ignored).
    std::uint32_t SlotKinds(std::int32_t slot) const;
    // The same against the catalogue's commodity count and its
    // CommodityKindTable, looked up once by a caller that asks for many slots.
    std::uint32_t SlotKindsIn(std::int32_t commodity_count, const std::vector<std::uint32_t>& kinds,
                              std::int32_t slot) const {
        if (slot < 0 || slot >= definition->commodity_count || slot >= static_cast<std::int32_t>(kCommoditySlots)) {
            return 0u;
        }
        const std::int32_t commodity = definition->commodity_ids[static_cast<std::size_t>(slot)];
        return commodity >= 0 && commodity < commodity_count && static_cast<std::size_t>(commodity) < kinds.size()
                   ? kinds[static_cast<std::size_t>(commodity)]
                   : 0u;
    }
    // Whether the slot sells a live show ("LIVEVENT").
    bool IsLiveEventSlot(std::int32_t slot) const;
    // The current show slot; null without show slots.
    const BuildingEvents::EventSlot* CurrentEventSlot() const;
    // The slot's attraction for a guest of a sex (0 male): a show's current
    // intensity or the slot's own; calls the score hook.
    double GetProviderScore(std::int32_t slot, std::int32_t sex);
    // The same for a slot whose SlotKinds the caller already has.
    double ProviderScoreOfKinds(std::int32_t slot, std::int32_t sex, std::uint32_t kinds);
    // The price charged: the current show's for a show slot, else the slot's.
    double GetSlotPrice(std::int32_t slot);
    // The price factor of the slot times its base price (the beer's for an
    // alcohol slot, the current show's event's for a show, else the
    // catalogue's); GetSlotReferencePrice bumps its counter first.
    double GetSlotReferencePrice(std::int32_t slot);
    double ComputeSlotReferencePrice(std::int32_t slot) const;

    // Wear and power. The game hours: day number x 24 + the time of day
    // truncated (0 when it is out of range).
    static std::int64_t GameHours();
    // The power a consumer demands (its definition's power, 0 or more), or
    // what a generator delivers now: nothing while closed, else its power
    // scaled by its wear (1, 0.75, 0.5, 0.25), truncated.
    std::int32_t GetPowerOutput() const;
    // The wear step of the working update (only with a failure percent and
    // breakdowns allowed): the inspection call at the repair interval and the
    // breakdown roll at the average time; returns the wear:: outcomes.
    std::uint32_t WearStep();
    // A lightning hit on a working building: 1 when it wore, 2 when it broke,
    // 0 when nothing changed.
    std::int32_t ApplyLightningDamage();
    // Broken at once (a created-broken building): the fault recorded and an
    // urgent repair filed; the open state follows at the next update.
    void SetBroken();
    // A mechanic's visit (message 39): one wear level less, 91 (more to do)
    // or 92 (done) to the mechanic; returns the repair:: outcomes.
    std::uint32_t ReceiveRepairVisit(std::int32_t mechanic);
    // When construction ends: closed for power when the supply is short
    // (never a building without demand, nor a mechanics' home while the
    // generators are below their capacity); whether it is.
    bool CheckPowerAtConstructionEnd();
    // The world's load shedding closes the building for power.
    void ShedPower();
    void RecordFault();
    // The test harness's: sound, not broken, open; and a due roll and call.
    void ClearBreakdown();
    void ArmFailure(std::int32_t hours, std::int32_t interval);
    // The broken building's feedback line.
    std::u16string ReportBroken() const;
    // Registers the weather's view of the buildings (lightning).
    static void InstallWeatherView();

    // Drawing: the burn into the island cache, the sites, lights, shadow,
    // animations and effects.
    bool Draw() override;
    // Hides the lights of the buildings before this one in the list behind
    // its pick frame, in the renderer's light map.
    void LightMask(LightMapSurface* light_map);
    // The power-shortage icon, else the spanner of a broken building.
    void DrawOverlay() override;
    // Half the main instance's animation y offset, toward zero.
    std::int32_t GetOverlayYOffset() override;
    // The screen rectangle of the current frame, stored in screen_rect.
    std::array<std::int32_t, 4> GetScreenRect();
    // The cache cells the building covers when placed at the point.
    void UpdateScreenExtents(object::WorldPoint point);
    // The lights burn: open, and past lights-on or before lights-off.
    bool LightsBurning() const;

    // The demolition step of state 2: waits, closed, while anybody uses the
    // building, then marks its vehicles, tables, loungers and service staff
    // deleted and the job started; returns the demolition:: outcomes.
    std::uint32_t DemolitionStep();
    // A vehicle or lounger in use, a guest at a table, or guests inside.
    bool InUse() const;

    const content::BuildingDefinition* definition = nullptr;  // not owned
    std::array<std::int32_t, kStaffRoom> staff{};
    std::int32_t male_staff = 0;
    std::int32_t female_staff = 0;
    std::array<std::int32_t, kStaffRoom> non_serve_staff{};
    std::int32_t non_serve_staff_count = 0;
    std::array<bool, kStaffRoom> staff_busy{};
    bool burn = true;
    bool entrance = false;
    object::WorldPoint queue_point;
    object::WorldPoint serve_point;
    object::WorldPoint entrance_point;
    object::WorldPoint queue_direction{-12.0f, 12.0f, 0.0f};  // until the rotation sets it
    object::WorldPoint top_world_pos;
    float placed = 0.0f;
    std::int32_t lilos = 0;
    std::int32_t boards = 0;
    std::int32_t snorkels = 0;
    std::int32_t current_capacity = 0;
    std::int32_t vehicle_count = 0;
    std::array<std::int32_t, kVehicleRoom> vehicles{};
    std::array<bool, kVehicleRoom> vehicle_in_use{};
    std::array<object::SpriteInstance*, content::kBuildingAnimationSlots> animation_sprites{};  // owned
    object::SpriteInstance* construction_sprite = nullptr;  // owned
    object::SpriteInstance* shortage_icon = nullptr;        // owned
    object::SpriteInstance* spanner_icon = nullptr;         // owned
    const std::vector<content::FloatPair>* walk_points = nullptr;  // the definition's, not owned
    std::int32_t walk_point_count = 0;
    float last_message_time = 0.0f;
    float lights_on = 0.0f;
    float lights_off = 0.0f;
    bool has_ball = false;
    object::WorldPoint ball_position;
    object::SpriteInstance* ball_sprite = nullptr;  // owned while has_ball is set
    std::int32_t open_status = kClosed;
    std::int32_t guests = 0;
    float satisfaction = 0.0f;
    std::array<content::FloatPair, kCommoditySlots> commodity_intensity{};  // male, female
    std::array<float, kCommoditySlots> commodity_price{};
    std::array<float, kCommoditySlots> commodity_price_factor{};
    std::array<float, kCommoditySlots> commodity_cost{};
    float beer_strength = 0.5f;
    std::int32_t beer = -1;
    float income_today = 0.0f;
    float cost_today = 0.0f;
    float profit_today = 0.0f;
    float average_profit = 0.0f;
    std::int32_t age = 0;
    std::array<float, kProfitHistoryDays> profit_history{};
    float last_fault_day_time = -1.0f;
    std::int32_t last_fault_day = 0;
    std::int32_t faults = 0;
    std::int32_t user_repair_interval = 8;
    std::int32_t repair_interval = 0;
    std::int32_t repair_state = 0;
    bool was_broken = false;
    std::int32_t last_repair_call = 0;
    float last_repair_day_time = -1.0f;
    std::int32_t last_repair_day = 0;
    std::int32_t visits_today = 0;
    std::int32_t visits_since_cleaned = 0;
    std::int32_t last_fail_time = 0;
    std::uint32_t power_consumption = 0;
    std::int32_t cleaned_today = 0;
    bool closed_for_power = false;
    bool user_closed = false;
    bool called_for_inspection = false;
    bool called_for_repair = false;
    bool built_by_user = false;
    std::uint32_t table_count = 0;
    std::array<std::int32_t, kTableRoom> tables{};
    std::int32_t lounger_count = 0;
    std::array<std::int32_t, kLoungerRoom> loungers{};
    bool burn_limbo = false;
    std::array<std::int32_t, 4> screen_extents{};
    std::array<std::int32_t, 4> screen_rect{};
    float time_in_limbo = 0.0f;
    std::int32_t shadow_offset = 0;
    std::int32_t pick_offset = 0;
    std::int32_t light_map_offset = 0;
    bool sound_playing = false;
    std::uint32_t sound_id = 0;
    std::deque<std::unique_ptr<BuildingThought>> thoughts;
    std::int32_t influence_area = -1;
    float anim_time = 0.0f;
    // The game time at which the site's last hoarding piece was placed.
    float last_hoarding_time = 0.0f;
    // A stage's show slots; null for every other building.
    std::unique_ptr<BuildingEvents, BuildingEventsDeleter> events;
    std::unique_ptr<BuildingQueue> queue;  // none before construction ends

private:
    // The steps of the operations above; each returns its outcome flags.
    std::uint32_t EnterStateStep(std::uint32_t state);
    std::uint32_t ExitStateStep();
    std::uint32_t UpdateStep();
    std::uint32_t WorkingStep();
    void StartAnimationsAtOwnFrame();
    void CloseOwnDialogs();
    void FollowOpenStateWithSound();
    void ReleaseSprites();
    void SetStaffVisibility(bool visible_now);
    void UpdateBeerCost();
    // Wear: the breakdown (fault, closing, queue, staff, feedback, repair
    // call), the urgent repair unless one is called, the closing for power.
    void Break();
    void FileUrgentRepair();
    void CloseForPower();
    // Drawing: the current frame's rectangle in map pixels; a building site.
    object::ScreenRect FrameMapRect() const;
    void DrawSite(BuildingDrawing& drawing, float progress, bool demolition, std::int32_t w, std::int32_t h);
};

// The building behind an object of class 2; null for anything else.
Building* AsBuilding(object::Base* object);
const Building* AsBuilding(const object::Base* object);

// The set-up of a building that the world has just created and placed
// (class 2's creation payload): its footprint sides and sprite direction by
// the rotation, the queue step, the entrance and serve points on the
// terrain, the power demand, the payload's prices, offered beer and age.
void SetUpCreatedBuilding(Building& building, const world::BuildingCreation& payload);

// Installs the building's object factory (class 2), the world's class-2
// creator (the set-up of a created building from its creation payload, its
// jobs and its power) and the weather's view of the buildings (lightning).
void InstallBuildingClass();
// Registers the building's answers to the object core's questions
// (object/BuildingServices.h); InstallBuildingClass calls it.
void InstallBuildingAnswers();

}  // namespace tdm::building
