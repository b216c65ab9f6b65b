// The guest: one holiday-maker of the resort (class id 3).
//
// A guest is a person built from a guest type of the scenario's guest set:
// its personal preferences, opinions, nights, bed and wake times and name
// are drawn from the type's ranges in a fixed order of game random numbers
// (so one seed gives the same guests), and it is counted in the game
// context's guest census from its construction to its destruction. Its 26
// desires grow from the preferences and are satisfied by purchases; its
// seven opinions of the resort give its happiness and its walking style.
//
// Two things drive a guest at once: its compiled object script
// ("GuestLogic"), which runs the entry, exit and update lists of the state it
// is in and handles its messages, and its own code here, which keeps the
// small timers of the update, the desires and opinions, the thoughts and the
// sounds. The operations that tests observe or replace are reached through
// the hook table (GuestHooks.h).
//
// The object manager creates guests through the class-3 factory with the
// guest type key as name and owns them. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "object/Person.h"
#include "object/WorldPoint.h"

namespace tdm::building {
struct Building;
struct ProviderResult;
}
namespace tdm::content {
struct GuestDefinition;
struct SoundScript;
}  // namespace tdm::content
namespace tdm::script_program {
struct ObjectScript;
}
namespace tdm::world {
struct GuestCreation;
}

namespace tdm::guest {

struct PlaceRecord;

inline constexpr std::size_t kDesireCount = 26;
inline constexpr std::size_t kOpinionCount = 7;
inline constexpr std::size_t kPreferenceCount = 13;
inline constexpr std::size_t kThoughtCount = 3;
inline constexpr std::size_t kAnimationNameBytes = 40;

// The desires, in the order of the desire table.
enum Desire : std::int32_t {
    kAccommodation = 0,
    kAlcohol = 1,
    kAmusement = 2,
    kFirstAid = 3,
    kPills = 4,
    kMeals = 5,
    kPartyFun = 6,
    kShower = 7,
    kSnacks = 8,
    kSoftDrinks = 9,
    kSouvenir = 10,
    kSportFun = 11,
    kSunbathe = 12,
    kSwimFun = 13,
    kRelief = 14,
    kWaterFun = 15,
    kStroll = 16,
    kLeave = 17,
    kVandal = 18,
    kFight = 19,
    kFlirt = 20,
    kUmbrellas = 21,
    kLotion = 22,
    kHardSex = 23,
    kSleep = 24,
    kScared = 25,
};

// The names of the desires as commodity families know them, in desire order.
extern const std::array<const char*, kDesireCount> kDesireNames;

// The opinions, in opinion order.
enum Opinion : std::int32_t {
    kBeauty = 0,
    kCrowding = 1,
    kAttractiveness = 2,
    kPrice = 3,
    kVariety = 4,
    kCleanliness = 5,
    kSafety = 6,
};

// The preferences, in the guest type's order.
enum Preference : std::int32_t {
    kPrefAlcohol = 0,
    kPrefAmusement,
    kPrefMeals,
    kPrefPartyFun,
    kPrefSnacks,
    kPrefSoftDrinks,
    kPrefSouvenirs,
    kPrefSportsFun,
    kPrefSunbathe,
    kPrefSwimming,
    kPrefWaterFun,
    kPrefStroll,
    kPrefSleep,
};

// The states the guest's own code gives a meaning.
namespace states {
inline constexpr std::uint32_t kSearchDesire = 12;
inline constexpr std::uint32_t kWalkToDesire = 13;
inline constexpr std::uint32_t kConsuming = 14;
inline constexpr std::uint32_t kOneOffAnimation = 21;
inline constexpr std::uint32_t kSunbathing = 29;
inline constexpr std::uint32_t kFighting = 32;
inline constexpr std::uint32_t kIdleWatched = 35;
inline constexpr std::uint32_t kWalkAlongPath = 58;
}  // namespace states

// Message codes of the guest's own code.
namespace codes {
inline constexpr std::int32_t kNewDay = 38;
inline constexpr std::int32_t kBuildingClosed = 45;
inline constexpr std::int32_t kSobered = 55;
inline constexpr std::int32_t kOpinionTimer = 63;
inline constexpr std::int32_t kSpotOpinion = 73;
}  // namespace codes

struct RideRing {
    std::array<std::int32_t, 5> last{};
    std::int32_t start = 0;
    std::int32_t end = 0;
};

struct Guest : object::Person {
    // Constructs a guest of the type named `key` (also its object name); an
    // unknown key ends the program in the world parameters. Draws, in order:
    // the mover's one, 13 preferences, 7 opinions, nights, bed time, wake
    // time, first name, surname. Counts the guest in the census.
    explicit Guest(const char* key);
    // A bare object (kBare): the default member values only; no counter,
    // draw, lookup or registration. Its destructor frees its own members only.
    explicit Guest(object::BareTag tag);
    // Releases the name and the three sprite instances and counts the guest
    // out of the census.
    ~Guest() override;

    // A newly built display name of the type: a first name of the type's
    // gender pool, one space, a surname (two draws). An empty pool gives an
    // empty part; the draw is made all the same.
    static std::u16string BuildName(const content::GuestDefinition& type);

    // --- object slots --------------------------------------------------
    bool HasState(std::uint32_t state) override;
    bool OnEnterState(std::uint32_t state) override;
    bool Update() override;
    bool OnExitState() override;
    bool ReceiveMessage(const object::Message& message) override;
    void SendMessage(object::Message message) override;
    void SendMessageDelayed(object::Message message, float delay) override;
    // The script's PlayAnimation: (name, reverse -> loop, exit state -> state,
    // looped -> keep, finish -> return name), in the slot's argument order.
    float PlayAnimation(const char* name, const object::AnimationOptions& options) override;

    // --- the guest's own animation call --------------------------------
    // Plays `name` (resolved through the guest's animation names); the
    // length in game seconds, 1 when the sprite reports 0. A one-off (keep
    // clear) moves the guest into state 21 and back into `state` (-1: the
    // current one) after the length.
    float PlayGuestAnimation(const char* name, bool loop, std::int32_t state, bool keep, const char* return_name);

    // --- needs, desires and moods ---------------------------------------
    void UpdateDesires();
    void ApplyWeatherModifiers(const float* modifiers);
    void UpdateOpinions();
    bool AlterDesires();
    bool MissedDesire();
    bool SetupStartValues();
    void AddFoodIll(float amount);
    float GetFoodIllness();
    float GetSunburnSeverity();
    float GetPaletteTone();
    bool IsApproachable();

    // --- movement targets and places (Guest.Targets.cpp, Guest.Places.cpp) ---
    // Each computes where the guest goes and posts the movement message from
    // the guest to itself (GuestPlaces.h); a call in the wrong situation is a
    // broken invariant named by the operation's counter.
    bool GetSeaEntry();
    bool HeadForEntryPoint();
    bool GotoWorldUnloadPoint();
    bool HeadForBin();
    bool WalkToWindSurf();
    bool WanderBeach();
    bool GotoDancePoint();
    bool GetonPath();
    bool SurfToBeach();
    bool WalkAlongPath();
    bool WindSurfStraight();
    bool SetSurfacePoint();
    bool FindSomeWhereToStay();
    bool IsEntryPointClear();
    bool GetConsumePoint();
    bool CreateLitter();
    bool LookForTotty();
    bool MoveActionPerson();
    bool LookForBench();
    bool LookForIllPoint();
    bool HuddleComplaintsOffice();
    bool HuddleWharf();
    // The consumption repeat count for desire `desire` scaled by `factor`; 1.
    std::int32_t SetRepeatAction(std::int32_t desire, float factor);
    // A place on the beach near the guest; its process-wide record.
    const PlaceRecord* FindSunbathePoint();
    // The nearest sea point to (x, y) over every sea area, and a swimming
    // place near it over the open areas only (null when every area is closed).
    const PlaceRecord* FindNearestSeaPoint(float x, float y);
    const PlaceRecord* FindSwimPoint(float x, float y);
    // A bench near the guest for consuming, with one chance in ten.
    bool TryBenchToConsume();
    // Posts a message of the code with flags, data and extra from the guest
    // to `receiver`, at once.
    void PostMove(std::int32_t code, std::int32_t flags, std::int32_t data, std::int32_t receiver = -1,
                  std::int32_t extra = 0);
    // --- end of movement targets and places ---

    // --- swimming, drowning, fights, vandalism; fun slide and pool ---------
    // (Guest.Swimming.cpp, Guest.Fights.cpp, Guest.FunPool.cpp.) Each counts
    // its call; a call in the wrong situation is a broken invariant named by
    // the operation's counter. True when the operation did its work.
    // A swim on to a random point of open sea near the guest; false (nothing
    // posted) when the draws never meet open sea.
    bool DecideSwimAction();
    // One step of drowning: oxygen down by one, the nearest lifeguard
    // alarmed, and at 0 the death notices, counts and spot opinions.
    bool UpdateDrowning();
    // The death counted (drowned, or eaten in state 54), the player told and
    // the guests within 5 tiles sent a spot opinion.
    bool SendOutDeathMessage();
    // Food illness breaking out: false for a healthy guest; an ill one goes
    // to state 56 with a walk point somewhere walkable.
    bool StartBadGuts();
    // A fight partner within 2 tiles, stopped and sent fighting.
    bool FindFightPerson();
    // A place to fight near the nearest open bar (state 12 without a fight
    // urge or without any building).
    bool FindFightPoint();
    // Spot opinions of a fight to the guests within a tile, a look round 2 s
    // later.
    bool SendOutFightingMsgs();
    // Spot opinions of a topless guest to the men within a tile.
    bool SendOutToplessMessages();
    // The nearest bin, bench or street lamp within 10 tiles as a target;
    // without one the vandal urge turns into a fight urge.
    bool LookForVandalItem();
    // The target damaged: vandalised, its animation played, the offence
    // recorded.
    bool VandaliseBin();
    // The kissing partner placed beside the guest by the guest's direction.
    bool SetupSnogOffset();
    // The guest and its partner turned towards each other.
    bool FaceEachOther();
    // The fun slide: one of four runs drawn, the guest in its slide costume
    // at the top; the run 1-4.
    std::int32_t ChooseFunSlideAction();
    // The end of a slide run (action_state 1-4) or the pool exit and side
    // (5, 6); other states do nothing.
    bool SetupFunPoolSwim();
    // The pool's fixed points by action_state (0, 40, 41, 42, 100), else a
    // swim along the shallow water round the guest.
    bool GetNextPoolPoint();
    // --- end of swimming, drowning, fights, vandalism; fun slide and pool ---

    // --- script variables and functions (Guest.Script*.cpp, GuestScript.h) ---
    // The guest's script variables 0-105; every other number, and the
    // directions a variable leaves to it, go to the person. Counted.
    object::ScriptValue GetValue(std::uint32_t variable, object::ScriptOperand operand) override;
    void SetValue(std::uint32_t variable, object::ScriptOperand target, std::uint32_t tag,
                  std::uint32_t payload) override;
    // Runs script function `function`: an operation of the script function
    // table, one carried out here, or, for a number guests do not have, the
    // end of the program (FatalError "A script called a function guests do
    // not have").
    void CallFunction(std::uint32_t function) override;
    // Fills the script function table from its 58 numbers; true. Start-up,
    // main thread; again is harmless.
    static bool RegisterScriptFunctions();
    // Gives the place in the building `staying_at` back: its `guests` one
    // lower, only while the guest holds the place (staying_at names a
    // building and the place was not given back since FindSomeWhereToStay
    // gave it); `staying_at` unchanged. True when it lowered the count.
    bool ReleaseHotelPlace();
    // Whether the hotel place was given back (saved as "guest.hotel_released";
    // absent: 0). Cleared when FindSomeWhereToStay gives a place.
    bool hotel_released = false;
    // --- end of script variables and functions ---

    // --- drawing, palettes and selection (Guest.Drawing.cpp,
    // Guest.DrawingDrivers.cpp, Guest.Palettes.cpp, Guest.Selection.cpp;
    // services in object/PersonDrawingServices.h, the skip switch in
    // GuestDrawingServices.h; the anchor is the person's ScreenAnchor) ---
    // The carried sprite (facing as the body, clamped to its directions, at
    // the position less the signed offsets) and the body (palette tone, food
    // illness, topless flag) on the world's clock; nothing inside a building.
    // Whether the body drew.
    bool Draw() override;
    // The selection marker (hovered or selected), the stat bar (bar switch
    // on) and the mood icon (while its time runs) at the figure's anchor;
    // nothing in state 43, nor in state 41 with action_state 14.
    void DrawOverlay() override;
    // The smiley's frame for the happiness, then the staff's bracket round
    // the anchor with the smiley inside. Nothing without a smiley.
    void DrawSelectionMarker(std::int32_t x, std::int32_t y, float value, object::SpriteInstance* smiley);
    // The stat bar of the GUI's bar mode under the anchor (a 35-pixel bar
    // from red to green), or the smiley for a mode without a value.
    void DrawStatBar(std::int32_t x, std::int32_t y);
    // The script functions: a random colour variant of the body (groups of
    // ten palettes) and of the carried sprite (the last luggage palette kept
    // for the last body palette). A guest without what they need is a broken
    // invariant. True.
    bool RandomisePallete();
    bool RandomiseAttachedPallete();
    // The picking's selection: select set, centre clear.
    void OnSelect() override { OnSelect(true, false); }
    // Selecting toggles between selected (2, "GuestPanel" open, every other
    // guest cleared, the camera centred on an unselected guest with
    // `centre`) and none; a hover (select clear) of an unselected guest makes
    // it hovered (1). The sprite's keyline follows unless the object
    // manager's keyline setting is on. A guest without a sprite is a broken
    // invariant.
    void OnSelect(bool select, bool centre);
    void ReduceSelectionToHover() override;
    void ClearSelection() override;
    // OnSelect(1, 0) when the point lies in the figure's click box round the
    // anchor; whether it did. A guest without a sprite is a broken invariant.
    bool TrySelectAtScreenPoint(std::int32_t x, std::int32_t y);
    // The four drawing drivers (count steps over varied records; drawing
    // skipped, everything put back) and the selection self-test.
    static void DrawDriver(std::int32_t count);
    static void DrawOverlayDriver(std::int32_t count);
    static void DrawStatBarDriver(std::int32_t count);
    static void DrawSelectionMarkerDriver(std::int32_t count);
    static void SelectionSelfTest();
    // The harness's accessor drives on the first guest of the object manager
    // (nothing without one), each putting back what it set: the illness and
    // mood queries (MoodQueriesSelfTest), the sprite's facing (every
    // direction, the turns towards eight points round the guest, the
    // clamped directions past both ends), the selection self-test and the
    // dialog variables (VariableTextFixture).
    static void DriveIllnessAccessors();
    static void DriveFacingAccessors();
    static void DriveSelection();
    static void DriveVariableTexts();
    // --- end of drawing, palettes and selection ---

    // --- thoughts ------------------------------------------------------
    // Adds one of the prefix's three variants; the text-table index, -1 when
    // the variant is missing (nothing added). Always one draw.
    std::int32_t AddThought(const char* prefix);
    bool GenerateBlockedMessage();
    bool DemolishedAsleep();
    bool AddDrowningThought();
    bool NoPathToAccomadation();
    bool AddBuildingFullThought();
    bool AddThoughtIDidnt();
    bool AddThoughtIDidIt();
    bool AddCommodBeachClosed();
    bool AddIllPurchaseThought();

    // The shared steps of the purchase opinions.
    // Shows a pending thumbs-up (first) or thumbs-down for 2 seconds when no
    // icon is up, clearing the pending flag it takes.
    void ShowThumbsOverlay();
    // A thumbs-down for 2 seconds, whether or not an icon is up.
    void ShowThumbsDown();
    void MarkGood();
    void MarkBad();
    // The good or bad purchase sound of the guest's gender.
    void PlayPurchaseSound(bool good);
    // A purchase given up at a crowded or full building: the missed purchase
    // marked bad with its sound, thought `thought_index` passed on to the
    // building, the score and the crowding and variety opinions lowered by
    // the falls (the opinions not below 0), the desire missed and the guest
    // back to searching.
    void GiveUpCrowdedPurchase(building::Building& building, std::int32_t thought_index, float crowding_fall,
                               float variety_fall);
    // AddThought of the prefix followed by the commodity's key, passed on to
    // the building; the index.
    std::int32_t AddBuildingThought(building::Building& building, const std::string& prefix);
    // The key of the commodity in slot `slot` of the building; empty when
    // there is no such slot or commodity.
    static std::string CommodityKeyOf(const object::Base& building, std::int32_t slot);

    // Plays one random sound of the named list at the position; nothing when
    // the list is missing or empty (no draw then).
    static void PlayRandomSound(const content::SoundScript* script, const char* list, const object::WorldPoint* position);
    void PlayRandomSound(const char* list);

    // The guest type and the object script behind the person's links.
    const content::GuestDefinition& Type() const;
    const script_program::ObjectScript* Script() const;
    // The census cell of the guest's type: gender x 3 + attractiveness band.
    std::int32_t CensusCell() const;

    // --- the record ----------------------------------------------------
    std::array<float, 2 * kOpinionCount> tolerance{};
    std::array<float, kPreferenceCount> person{};
    std::array<float, kDesireCount> desires{};
    std::array<float, kOpinionCount> opinion{};
    RideRing rides;
    std::array<std::int32_t, 5> inventory{};
    std::int32_t desired_commodity_slot = 0;
    std::int32_t vehicle = 0;
    bool activity = false;
    bool stop_action = false;
    std::array<object::WorldPoint, 3> walk_points_of_guest{};
    std::int32_t walk_point = 0;
    float drunk = 0.0f;
    std::int32_t oxygen = 100;
    float cash = 0.0f;
    std::u16string display_name;
    float happiness = 0.0f;
    std::string walk_animation;
    std::string stand_animation;
    bool fidget = false;
    std::string current_animation;
    std::string return_animation;
    std::int32_t leave_state = 0;
    object::SpriteInstance* attached = nullptr;  // owned
    std::int32_t event = 0;
    std::int32_t action_state = 0;
    std::int32_t repeat_action = 0;
    std::int32_t attached_offset_x = 0;
    std::int32_t attached_offset_y = 0;
    std::int32_t fight_person = -1;
    std::int32_t activity_person = 0;
    bool just_littered = false;
    float time_littered = 0.0f;
    std::int32_t staying_at = -1;
    float wake_time = 0.0f;
    float bed_time = 0.0f;
    std::int32_t nights_to_stay = 0;
    float time_to_leave = 0.0f;
    float sunburn = 0.0f;
    std::int32_t lotion = 0;
    std::int32_t day_arrived = 0;
    float time_arrived = 0.0f;
    bool applied_lotion = false;
    float food_ill = 0.0f;
    bool ill = false;
    bool best_spot_opinion = false;
    std::int32_t best = -2;
    std::int32_t best_type = -1;
    float best_score = 0.0f;
    bool worst_spot_opinion = false;
    std::int32_t worst = -2;
    std::int32_t worst_type = -1;
    float worst_score = 0.0f;
    bool last_good = false;
    bool last_bad = false;
    std::int32_t current = -1;
    std::int32_t current_type = 0;
    float current_score = 0.0f;
    float price_score = 0.0f;
    float queue_score = 0.0f;
    float safety_score = 0.0f;
    float clean_score = 0.0f;
    bool missed_purchase = true;
    std::array<std::int32_t, 2> last_ids{};
    std::array<std::uint8_t, 2> last_activity{};
    std::int32_t array_pos = 0;
    bool has_sat_down = false;
    object::SpriteInstance* smile_icon = nullptr;  // owned; not saved
    object::SpriteInstance* mood_icon = nullptr;   // owned; frame 0 thumbs-up, 1 thumbs-down; not saved
    float mood_icon_time = 0.0f;
    bool leaving_early = false;
    std::uint8_t topless = 0;
    bool said_go_home = false;          // not saved
    bool retrying_desire = false;       // not saved
    bool retry_missed_desire = false;   // not saved
    std::int32_t times_blocked = 0;
    std::uint32_t offence_state = 0;
    float time_of_offence = 0.0f;
    float last_update = 0.0f;
    std::array<std::int32_t, kThoughtCount> thoughts{-1, -1, -1};
    // The frame the mood icon shows (its instance carries it too).
    std::int32_t mood_icon_frame = 0;

private:
    // Steps 2-16 of the construction; the Person part is built already.
    void Construct(const char* key);
    void ReleaseSprites();
    void SetWalkingStyle();
    void SetMoodIconFrame(std::int32_t frame);

public:
    // Posts a message of the code from the guest to itself through the
    // message handler, at once or after `delay` game seconds.
    void PostToSelf(std::int32_t code, std::int32_t data, float delay, bool delayed);

    // --- dialog texts (Guest.DialogText.cpp) ---
    // The text of a guest dialog variable as UTF-16 in `out` (which takes
    // object::kVariableTextCapacity units), counted on
    // "objects.guest-get-variable-text"; a name the dialogs do not use ends
    // the program ("A script read unrecognized guest variable ...").
    void GetVariableText(const char* name, char16_t* out) override;
    // Reads every guest variable once for the first guest of the object
    // manager, as a fresh guest would show it (state 12, no outdoor activity,
    // no best or worst, no thoughts); the guest is left as it was and the
    // texts are dropped. Nothing without guests.
    static void VariableTextFixture();
    // The 53 names that VariableTextFixture reads, in its order.
    static const std::array<const char*, 53>& DialogVariableNames();
    // --- end of dialog texts ---

    // --- the desire choice ---------------------------------------------
    // The choice behind the script's SearchDesire: bed time and leaving
    // first, then the strongest desire that can be had, as a target (an
    // activity's point or a provider building) with its state, walk and
    // thought. True when the guest has something to do; false only while the
    // world stands still. A guest without a desire whose type never strolls
    // is a content error.
    bool ChooseDesire();
    // The script function: a guest without a type, sprite or mood icon stops
    // the program (invariant "objects.guest-search-desire"); otherwise counted
    // and the choice's answer.
    bool SearchDesire();
    // The thought of a desire that could not be had, from the pick's counts.
    void AddMissedThought(std::int32_t desire, const building::ProviderResult& pick);
    // A missed purchase: a walk along the path, the thumbs, the bad sound.
    void MissedPurchaseReaction();
    // "GUEST_THOUGHT_GO_HOME" and state 41.
    void GoHome();

    // --- purchase and spot opinions, bed time and leaving ----------------
    // Effect `index` of the guest type's opinion effects: 2k the rise and
    // 2k + 1 the fall of opinion k.
    float OpinionEffect(std::int32_t index) const;
    // The judgements of a visit to the destination building (nothing
    // without one): the price paid (the float of the message being
    // received), the price asked, the queue and the building's safety.
    void AlterPriceOpinion();
    void UpdatePriceScore();
    void AlterQueueOpinion();
    void AlterSafetyOpinion();
    // The end of a visit: its scores summed into the best or worst spot.
    void UpdatePurchaseOpinion();
    // A sight on the way, its kind the data of the message being received.
    void DoSpotOpinion();
    // Sends the guest to its hotel (home without one) at bed time, counting
    // its nights down; true when it did.
    bool CheckBedTime();
    // Sends an unhappy guest home, and a happy one after its departure hour
    // (the first call after it arms a last souvenir wish); true when it did.
    bool CheckLeaveResort();
    // When the building the guest stays at is being demolished: the place is
    // given back (the demolition waits for its last guest) and the guest
    // looks for another (FindSomeWhereToStay; when that gives the same
    // building, the first hotel, the first accommodation block with room);
    // without one it leaves at the hour a guest without a room leaves. A
    // guest asleep in the building has the thought of it (DemolishedAsleep)
    // and leaves as it wakes. True when the guest gave its place back.
    bool LeaveStayBeingDemolished();
    // AddThought of the key, passed on to the building when it still stands.
    void AddThoughtFor(std::int32_t building, const std::string& key);
    // Writes the building id or activity kind into the two-entry history.
    void RecordInHistory(std::int32_t value, bool is_activity);
};

// The guest behind an object of class 3; null for anything else.
Guest* AsGuest(object::Base* object);
const Guest* AsGuest(const object::Base* object);

// A copy of the message whose float value, when a signalling NaN, is made
// quiet (bit 22 set, the other bits kept); every other field unchanged.
object::Message QuietenedMessage(const object::Message& message);

// The attractiveness band of an `attractive` value: 0 below 0.26, 1 up to
// 0.74 inclusive, 2 above.
std::int32_t AttractivenessBand(float attractive);

// The desire strength above which RELIEF takes part in the choice.
inline constexpr float kReliefThreshold = 0.6f;
// The strongest desire of the working list (ties to the lower index, none at
// 0 or below, RELIEF only above the threshold); -1 for none.
std::int32_t SelectDesire(const std::array<float, kDesireCount>& working);

// Whether it is bed time at the hour for a guest sleeping from `bed` to
// `wake` (which may pass midnight); never on the first game day before
// waking, never when the two are equal.
bool IsBedTime(float bed, float wake, float hour, bool first_day);

// The building of an object id, when it exists, is of class 2 and has a
// definition; null otherwise.
building::Building* LiveBuilding(std::int32_t id);
// The first accommodation block in list order with room, no open build or
// demolition job, and open; null without one.
building::Building* FirstAccomBlockWithRoom();

// The thought key of a weather kind; empty for a kind without one.
const char* WeatherThoughtKey(std::int32_t kind);

// The world's class-3 set-up of a guest it has just created: the guest
// stands at the payload's point with a new instance of its type's sprite,
// switched to the type's default variant when the sprite shows another, and
// the object manager's keyline setting.
void SetUpCreatedGuest(Guest& guest, const world::GuestCreation& payload);

// Installs the guest class: the object manager's factory of class 3, the
// world's class-3 creator, the weather's guest calls and the buildings' sale
// calls (food illness), and fills the script function table. Start-up, main thread.
void InstallGuestClass();

}  // namespace tdm::guest
