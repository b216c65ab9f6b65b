// The staff's script functions: the common ones of every member, the ones
// the six working kinds share, and each kind's own, with the builder's
// routines behind its functions 93 and 96.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

#include "building/Building.h"
#include "building/Scenery.h"
#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/Fatal.h"
#include "foundation/GameRandom.h"
#include "guest/Guest.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "object/Prop.h"
#include "object/SpriteInstance.h"
#include "object/TileFlags.h"
#include "staff/ConstructionManager.h"
#include "staff/StaffCounters.h"
#include "staff/StaffKinds.h"
#include "staff/StaffScript_internal.h"
#include "staff/StaffServices.h"
#include "staff/Staff_internal.h"
#include "world/World.h"
#include "world/managers/CleaningManager.h"
#include "world/managers/FeedbackManager.h"
#include "world/managers/RepairManager.h"

namespace tdm::staff {

namespace {

using namespace script_detail;

// Calls are counted per class, and staff_call_function goes up as well when a kind passes a number
// on to Staff::CallFunction. A kind that runs function 173 itself calls RunCommonFunction directly
// and leaves the staff counter alone.
foundation::Counter staff_call_function(counters::kStaffCallFunction);
foundation::Counter builder_call_function(counters::kBuilderScript.call_function);
foundation::Counter cleaner_call_function(counters::kCleanerScript.call_function);
foundation::Counter lifeguard_call_function(counters::kLifeguardScript.call_function);
foundation::Counter mechanic_call_function(counters::kMechanicScript.call_function);
foundation::Counter rep_call_function(counters::kRepScript.call_function);
foundation::Counter security_call_function(counters::kSecurityGuardScript.call_function);

// The thoughts the functions push.
namespace thought {
// Thoughts are single bits whose meaning depends on the kind: 0x20 is whistling for the builder,
// but the mechanic pushes the same bit after a watering job.
constexpr std::uint32_t kWhistling = 0x20;
constexpr std::uint32_t kEmptyBin = 0x8;
constexpr std::uint32_t kCleanToilet = 0x10;
constexpr std::uint32_t kCleanLitter = 0x40;
constexpr std::uint32_t kGuestRescued = 0x80;
constexpr std::uint32_t kPatrolling = 0x20000;
}  // namespace thought

// The player messages and icons of the five kinds that draw attention.
struct Attention {
    std::uint8_t class_id;
    const char* icon_on;   // lit by function 175
    const char* icon_off;  // put out by the closing step of 176 and 177
    const char* dialog;
    std::int32_t category;
};
// Builders and service staff have no row, so functions 175 to 177 are refused for them and end in
// the fatal error of Staff::CallFunction.
constexpr std::array<Attention, 5> kAttention = {{
    {kCleanerClass, "CleanerIcon", "CleanerIcon", "CleanerDialog", 12},
    {kLifeguardClass, "LifeguardIcon", "LifeguardIcon", "LifeguardDialog", 8},
    {kMechanicClass, "MechanicIcon", "MechanicIcon", "MechanicDialog", 9},
    {kRepClass, "RepIcon", "RepIcon", "RepDialog", 10},
    // The guard's icon is "SecurityGuardIcon" throughout, the name its
    // feedback update lights.
    {kSecurityGuardClass, "SecurityGuardIcon", "SecurityGuardIcon", "SecurityDialog", 13},
}};

// Null tells the caller that the class has no icon, dialog or message category.
const Attention* AttentionOf(std::uint8_t class_id) {
    for (const Attention& entry : kAttention) {
        if (entry.class_id == class_id) {
            return &entry;
        }
    }
    return nullptr;
}

// With no staff GUI present the change is dropped and not remembered for later.
void SetButton(const char* icon, std::int32_t value) {
    if (StaffGui* gui = GetStaffGui(); gui != nullptr) {
        gui->SetButtonValue(icon, value);
    }
}

void AddPlayerMessage(const char* key, std::int32_t object, std::int32_t category) {
    if (world::FeedbackManager* feedback = detail::WorldFeedback(); feedback != nullptr) {
        feedback->AddKey(key, object, category);
    }
}

// Null while there is no world. The functions using it then skip the manager's part but still
// report the number as handled, so the script goes on.
world::CleaningManager* Cleaning() {
    const world::World* world = game::GetWorld();
    return world != nullptr ? world->cleaning() : nullptr;
}

world::RepairManager* Repairs() {
    const world::World* world = game::GetWorld();
    return world != nullptr ? world->repair() : nullptr;
}

// Clears the four call flags of a prop.
void ClearCallFlags(object::Prop& prop) {
    prop.called_cleaning = false;
    prop.called_repairing = false;
    prop.urgent_cleaning = false;
    prop.urgent_repairing = false;
}

// The cleaning bookkeeping of a cleaned bin or toilet: no longer assigned,
// called or ordered.
void ClearCleaningMarks(object::Base* target) {
    // Other objects, such as a target that is no prop, are passed over without any change.
    if (object::Prop* prop = object::AsProp(target); prop != nullptr) {
        prop->SetCleaningAssigned(false);
        ClearCallFlags(*prop);
        prop->SetCleaningOrdered(false);
    }
}

// The words are reached through pointers, so writing through the const copy changes the staff
// member itself. The required feedback is dropped along with the status bit.
void ClearFeedbackBit(Staff& staff, std::uint32_t bit) {
    const FeedbackWords words = staff.Feedback();
    if (words.present()) {
        *words.status &= ~bit;
        *words.required = 0;
    }
}

// A fine of the catalogue collected: the player's cash and the day's
// income, fine income and fine total grow by its cost.
void CollectFine(const char* name) {
    // The cost comes from the world parameters by name; without them nothing is booked. Without a
    // player the finances still grow. A fine of 50 adds 50 to the cash and 50 to each of the three
    // totals.
    world::World* world = game::GetWorld();
    const content::WorldParams* params = world != nullptr ? world->params() : nullptr;
    if (params == nullptr) {
        return;
    }
    const float cost = params->GetFineRecord(params->GetFineId(name)).cost;
    if (world::Player* player = world->player(); player != nullptr) {
        player->cash += cost;
    }
    world->finances.income_today += cost;
    world->finances.fine_income_today += cost;
    world->finances.total_fines += cost;
}

// The carry offsets (x, y) of the lifeguard and of the guest by the
// lifeguard's direction.
constexpr std::array<std::array<float, 2>, 8> kCarryLifeguard = {
    {{-9, -80}, {49, -68}, {77, -12}, {61, 48}, {9, 80}, {-49, 68}, {-77, 12}, {-61, -48}}};
// In both tables entry d + 4 is the negative of entry d, as opposite directions need: the guest's
// (6, -66) for direction 0 becomes (-6, 66) for direction 4. An entry changed alone would break
// that symmetry.
constexpr std::array<std::array<float, 2>, 8> kCarryGuest = {
    {{6, -66}, {52, -44}, {67, 4}, {43, 52}, {-6, 66}, {-52, 44}, {-67, -4}, {-43, -52}}};

// An object without a sprite reports 0, which callers can't tell from a real direction 0.
std::int32_t Facing(const object::Base& object) {
    return object.sprite != nullptr ? object.sprite->FacingDirection() : 0;
}

void SetFacing(object::Base& object, std::int32_t direction) {
    if (object.sprite != nullptr) {
        object.sprite->SetDirectionClamped(direction);
    }
}

// The float nearest to 1/32767.
constexpr double kInverseRandMax = 3.0518509447574615e-05;

}  // namespace

// --- Common staff functions ---

void Staff::FaceDirectionOrLast(std::int32_t direction) { SetFacing(*this, direction); }

// The last stage of the lookup. False means the number is unknown here, and the caller decides
// whether that is fatal.
bool Staff::RunCommonFunction(std::uint32_t function) {
    switch (function) {
        case 118:
            FindWanderPos();
            return true;
        case 121:
            PushThought(feedback_bits::kStandIdle);
            return true;
        case 122:
            PushThought(feedback_bits::kDirected);
            return true;
        case 168:
            // The count stops at 0. The builder's function 104 subtracts it from the length of an
            // hour, so each step down makes that wait longer.
            if (idle_time_per_hour != 0) {
                --idle_time_per_hour;
            }
            return true;
        case 169:
            // -1 is the mark for no object. Function 171 reads goto_object, so it has to run
            // before this one clears it.
            directed = 0;
            goto_object = -1;
            return true;
        case 170:
            FaceDirectionOrLast(4);
            return true;
        case 171:
            DirectToObject(goto_object);
            return true;
        case 172:
            PushThought(feedback_bits::kStartWork);
            return true;
        case 173:
            // The cleaner, the lifeguard and the mechanic clear a feedback bit of their own first
            // and then come here for the thought and the shift flag.
            PushThought(feedback_bits::kEndWork);
            ended_shift = 1;
            return true;
        default:
            return false;
    }
}

// Each kind tries its own numbers and the shared ones before it gets here, so a number still
// unknown at this point belongs to nobody and stops the game.
void Staff::CallFunction(std::uint32_t function) {
    staff_call_function.Bump();
    if (!RunCommonFunction(function)) {
        foundation::FatalError("A script called a function staff members do not have");
    }
}

// Called from the default case of each working kind. False passes the number on to the common
// functions; it doesn't yet mean an error.
bool Staff::RunSharedKindFunction(std::uint32_t function) {
    const Attention* attention = AttentionOf(type);
    switch (function) {
        case 11:
            visible = false;
            return true;
        case 12:
            visible = true;
            return true;
        case 123:
            // A builder is refused here, and since the common functions have no 123 either, the
            // call ends in the fatal error.
            if (type == kBuilderClass) {
                return false;
            }
            PushThought(feedback_bits::kStandIdle);
            return true;
        case 174:
            // The object is only marked, not destroyed, because its own script function is still
            // running at this point.
            waiting_for_death = true;
            return true;
        case 175:
            if (attention == nullptr) {
                return false;
            }
            SetButton(attention->icon_on, 1);
            return true;
        case 176:
        case 177: {
            // Both numbers settle a pending feedback: the required one becomes current, and the
            // request is cleared. The copy must come before the clearing, or current would be 0
            // and the text and thought taken from it below would be wrong. Without feedback words
            // the number is refused.
            const FeedbackWords words = Feedback();
            if (attention == nullptr || !words.present()) {
                return false;
            }
            *words.current = *words.required;
            *words.required = 0;
            // 176 selects the staff member and sends to its dialog, while 177 only leaves a player
            // message, and that only if the feedback has a text. Both then push the thought and
            // put the icon out.
            if (function == 176) {
                OnSelect(true, true);
                if (StaffGui* gui = GetStaffGui(); gui != nullptr) {
                    gui->SendToDialog(attention->dialog, 2);
                }
            } else if (const char* key = GetFeedbackText(*words.current); key != nullptr) {
                AddPlayerMessage(key, id, attention->category);
            }
            PushThought(*words.current);
            SetButton(attention->icon_off, 0);
            return true;
        }
        default:
            return false;
    }
}

// --- Builder ---

void Builder::CallFunction(std::uint32_t function) {
    // Counts the call, then tries the builder's own and shared numbers before the common ones. The
    // other five kinds follow the same pattern.
    builder_call_function.Bump();
    if (!RunKindFunction(function)) {
        Staff::CallFunction(function);
    }
}

bool Builder::RunKindFunction(std::uint32_t function) {
    // Either may be null. The cases that need them then do nothing but still return true, which
    // keeps the script away from the fatal error.
    ConstructionManager* manager = ConstructionManager::Get();
    BuilderRoll* roll = GetBuilderRoll();
    switch (function) {
        case 92:
            last_task_time = HourOfDay();
            return true;
        case 93:
            FindNearestValidTile();
            return true;
        case 94:
        // Accepted without effect, so a script may call these two numbers without reaching the
        // fatal error.
        case 95:
            return true;
        case 96:
            WhistleAtGuests();
            return true;
        case 97:
            // The count is shared by all builders, so clearing it lets each of them whistle again,
            // not just this one.
            game::GameContext::Get().whistleCount = 0;
            return true;
        case 98:
            PushThought(thought::kWhistling);
            return true;
        case 100:
            if (manager != nullptr) {
                manager->AdvanceWork(destination_object);
            }
            return true;
        case 101:
            if (roll != nullptr) {
                roll->BuilderFreeBuilderOfJob(id);
            }
            return true;
        case 102:
            if (manager != nullptr) {
                manager->ReleaseBuilder(id);
            }
            return true;
        case 103:
        // 103 is also the number that WhistleAtGuests puts in the extra field of its messages.
        case 106:
            if (roll != nullptr) {
                roll->AssignBuilders();
            }
            return true;
        case 104: {
            const world::World* world = game::GetWorld();
            // Without a world the day length is 0, and the lower limit of 0 keeps the wait from
            // turning negative. A day of 2400 gives 100 per hour; with 20 idle that leaves 80.
            const std::int32_t day_length = world != nullptr ? world->day_length : 0;
            const std::int32_t minutes = std::max(day_length / 24 - idle_time_per_hour, 0);
            const object::Base* target = FindObject(destination_object);
            // With the building site gone no message is posted at all.
            if (target == nullptr) {
                return true;
            }
            const building::Building* site = building::AsBuilding(target);
            object::Message message = ToSelf(id, 57);
            // A site with a demolish job gets 100 in place of 99.
            message.extra = 99 + (site != nullptr && site->HasDemolishJob() ? 1 : 0);
            // Spreads the wait at random between the full time and about nothing: with 80, a draw
            // of 0 waits 80 and a draw of 32767 waits close to 0. The sum is done in double and
            // narrowed once at the end.
            const double m = minutes;
            const double r = foundation::GameRand();
            PostDelayed(message, static_cast<float>(m - r * m * kInverseRandMax));
            return true;
        }
        case 105:
            feedback_status &= ~0x2u;
            required_feedback = 0;
            return true;
        case 178:
            // Drops delayed messages still waiting for this builder, such as the one posted by
            // function 104.
            if (object::MessageHandler* handler = game::GetMessageHandler(); handler != nullptr) {
                handler->ClearDelayedForReceiver(id);
            }
            return true;
        default:
            return RunSharedKindFunction(function);
    }
}

// Looks for guests within two tiles and posts message 54 to the builder itself for each one it
// whistles at. If there was none, it posts a single message 60, so at least one message goes out
// on each call.
void Builder::WhistleAtGuests() {
    const object::Manager* objects = game::GetObjectManager();
    const object::TileCoord own = GetTile();
    // A reference into the game context, so whistles by other builders count too. At 2 or more the
    // guests are skipped until function 97 resets it, and the call ends with message 60.
    std::int32_t& count = game::GameContext::Get().whistleCount;
    bool whistled = false;
    if (objects != nullptr) {
        for (object::Base* object : objects->GetObjectsOfType(object::kGuestClass)) {
            const guest::Guest* guest = guest::AsGuest(object);
            // Guests without a linked script are skipped, as are those whose type has a gender
            // other than 1. The limit is tested for each guest, so one call can't take the count
            // past 2.
            if (guest == nullptr || count >= 2 || guest->link0 == nullptr || guest->Type().gender != 1) {
                continue;
            }
            const object::TileCoord tile = guest->GetTile();
            // Widened to signed 64 bits before subtracting, so the difference can go below zero
            // ahead of abs. Column 3 against 5 gives 2 and is near enough; 3 against 6 gives 3 and
            // is not.
            const auto columns = std::abs(static_cast<std::int64_t>(tile.column) - own.column);
            const auto rows = std::abs(static_cast<std::int64_t>(tile.row) - own.row);
            if (columns > 2 || rows > 2) {
                continue;
            }
            ++count;
            whistled = true;
            object::Message message = ToSelf(id, 54);
            message.extra = 103;
            Post(message);
        }
    }
    if (!whistled) {
        object::Message message = ToSelf(id, 60);
        message.extra = 103;
        Post(message);
    }
}

// Searches only the builder's own column, from its own row onwards, and stores the first free tile
// without a building. If there is none, the stored position stays as it was.
void Builder::FindNearestValidTile() {
    const object::Grid* grid = game::GameContext::Get().grid;
    if (grid == nullptr || grid->height() == 0) {
        return;
    }
    const object::TileCoord own = GetTile();
    const auto s = static_cast<std::int32_t>(grid->cell_size());
    for (std::uint32_t step = 0; step < grid->height(); ++step) {
        // The remainder wraps the search to the top: with 50 rows and a start at 48 it visits 48,
        // 49, 0, 1 and so on, each row once.
        const std::uint32_t row = (own.row + step) % grid->height();
        const std::uint32_t flags = grid->GetTileFlags(own.column, row);
        if ((flags & object::tile_flags::kFreeLand) == 0 || (flags & object::tile_flags::kBuilding) != 0) {
            continue;
        }
        const auto column = static_cast<std::int32_t>(own.column);
        // Columns are half a cell apart and even columns sit half a cell higher. With a cell size
        // of 64, row 5 of column 3 gives (96, 320), and row 5 of column 4 gives (128, 288).
        nearest_valid_tile_x = s / 2 * column;
        nearest_valid_tile_y = s * static_cast<std::int32_t>(row) - (column % 2 == 0 ? s / 2 : 0);
        return;
    }
}

// --- Cleaner ---

void Cleaner::CallFunction(std::uint32_t function) {
    cleaner_call_function.Bump();
    if (!RunKindFunction(function)) {
        Staff::CallFunction(function);
    }
}

bool Cleaner::RunKindFunction(std::uint32_t function) {
    world::CleaningManager* cleaning = Cleaning();
    // Looked up once, before the switch. Functions 110 and 125 replace destination_object
    // afterwards, so target must not be used there as the new job's object. It may be null.
    object::Base* target = FindObject(destination_object);
    switch (function) {
        case 110: {
            if (cleaning == nullptr) {
                return true;
            }
            std::int32_t kind = 0;
            // The manager fills in the kind through the reference, limited to the jobs this
            // cleaner is allowed. Finding nothing sets the destination to -1 but leaves
            // urgent_type and urgent_clean as they were.
            destination_object = cleaning->FindUrgentJob(kind, clean_bins != 0, clean_litter != 0, clean_toilets != 0);
            if (destination_object != -1) {
                urgent_type = kind;
                urgent_clean = 1;
            }
            return true;
        }
        case 111:
            // The job is cancelled by id and the day's count rises even if the litter object has
            // already gone; only the steps on the object itself need the pointer.
            if (cleaning != nullptr) {
                cleaning->CancelJob(destination_object);
            }
            if (target != nullptr) {
                object::Message change = ToSelf(target->id, object::kChangeState);
                change.data = 3;
                Post(change);
                if (object::Prop* prop = object::AsProp(target); prop != nullptr) {
                    ClearCallFlags(*prop);
                    prop->SetCleaningOrdered(false);
                }
                // The litter is marked for removal rather than deleted here, after its change to
                // state 3 has been posted.
                target->waiting_for_death = true;
            }
            ++litter_today;
            PushThought(thought::kCleanLitter);
            return true;
        case 112: {
            // The point goes in with the old position and comes back changed; it is stored only
            // when the walk call succeeds.
            float point[2] = {bin_pos.x, bin_pos.y};
            if (WalkToObjectFront(destination_object, point)) {
                bin_pos.x = point[0];
                bin_pos.y = point[1];
            }
            return true;
        }
        case 113:
            if (target != nullptr) {
                // Takes over the target's own direction. Function 117 differs: it turns the
                // cleaner towards the target's position.
                SetFacing(*this, Facing(*target));
            }
            return true;
        case 114:
            // The marks come off before the job is cancelled. The thought, the cancelled job and
            // the day's count follow even if the bin no longer exists.
            ClearCleaningMarks(target);
            if (building::Scenery* bin = building::AsScenery(target); bin != nullptr) {
                bin->SetBinLitter(0);
            }
            PushThought(thought::kEmptyBin);
            if (cleaning != nullptr) {
                cleaning->CancelJob(destination_object);
            }
            ++bins_today;
            return true;
        case 115: {
            if (building::Building* toilet = building::AsBuilding(target); toilet != nullptr) {
                toilet->visits_since_cleaned = 0;
                ++toilet->cleaned_today;
                // From the third cleaning of the same toilet in a day it is remembered as the busy
                // one, and status bit 0x2 and the required feedback are cleared.
                if (toilet->cleaned_today > 2) {
                    busy_toilet = toilet->id;
                    feedback_status &= ~0x2u;
                    required_feedback = 0;
                }
            }
            ClearCleaningMarks(target);
            PushThought(thought::kCleanToilet);
            if (cleaning != nullptr) {
                cleaning->CancelJob(destination_object);
            }
            ++toilets_today;
            return true;
        }
        case 116:
            last_task_time = HourOfDay();
            return true;
        case 117:
            if (target != nullptr && sprite != nullptr) {
                sprite->FaceTowards(target->GetPosition(), GetPosition());
            }
            return true;
        case 119:
            if (cleaning != nullptr) {
                cleaning->DidNotClean(destination_object);
            }
            return true;
        case 120:
            if (cleaning != nullptr) {
                cleaning->StartedCleaning(destination_object);
            }
            return true;
        case 124:
            if (const building::Building* toilet = building::AsBuilding(target); toilet != nullptr) {
                // Half the visits since the last cleaning, kept between 2 and 15: 3 visits give 1,
                // raised to 2; 20 give 10; 50 give 25, cut to 15. Function 115 sets the visits to
                // 0, so the time must be worked out before it runs.
                const std::int32_t seconds = std::clamp(toilet->visits_since_cleaned / 2, 2, 15);
                object::Message done = ToSelf(id, 57);
                // 115 is the number of the function above that books the toilet as cleaned.
                done.extra = 115;
                PostDelayed(done, static_cast<float>(seconds));
            }
            return true;
        case 125: {
            // Cleared before the search, so that afterwards at most one is set and a failed search
            // leaves none from last time.
            litter_found = 0;
            toilet_found = 0;
            bin_found = 0;
            if (cleaning == nullptr) {
                return true;
            }
            std::int32_t kind = 0;
            // Kinds come back as 0 for litter, 1 for a bin and 2 for a toilet. With no job the
            // destination becomes -1 and the time of the last task stays.
            destination_object = cleaning->FindBestScoredJob(pos.x, pos.y, kind, clean_bins != 0, clean_litter != 0,
                                                             clean_toilets != 0);
            if (destination_object != -1) {
                last_task_time = HourOfDay();
                litter_found = kind == 0 ? 1 : 0;
                bin_found = kind == 1 ? 1 : 0;
                toilet_found = kind == 2 ? 1 : 0;
            }
            return true;
        }
        case 173:
            // Returning the common function's result here is what ends the shift; a plain true
            // would skip the thought and ended_shift.
            ClearFeedbackBit(*this, 0x4);
            return RunCommonFunction(173);
        default:
            return RunSharedKindFunction(function);
    }
}

// --- Lifeguard ---

void Lifeguard::CallFunction(std::uint32_t function) {
    lifeguard_call_function.Bump();
    if (!RunKindFunction(function)) {
        Staff::CallFunction(function);
    }
}

bool Lifeguard::RunKindFunction(std::uint32_t function) {
    // Null when the id finds no guest. The cases that use it then change nothing but still count
    // as handled.
    guest::Guest* guest = guest::AsGuest(FindObject(saving_guest));
    switch (function) {
        case 47:
            // The action numbers don't follow the function numbers: 143 runs action 1, 144 runs 2
            // and 145 runs 0.
            PerformAction(6, *this);
            return true;
        case 137:
            PerformAction(4, *this);
            return true;
        case 138:
            PerformAction(3, *this);
            return true;
        case 139:
            PerformAction(5, *this);
            return true;
        case 143:
            PerformAction(1, *this);
            return true;
        case 144:
            PerformAction(2, *this);
            return true;
        case 145:
            PerformAction(0, *this);
            return true;
        case 136: {
            const object::Manager* objects = game::GetObjectManager();
            // The first building of the list is taken without comparing distances, and no walk
            // message is sent when the list is empty.
            const std::vector<object::Base*> hotels =
                objects != nullptr ? objects->GetBuildingsOfKind(1) : std::vector<object::Base*>{};
            if (!hotels.empty()) {
                object::Message walk = ToSelf(id, 9);
                walk.data = hotels.front()->id;
                Post(walk);
            }
            return true;
        }
        case 140:
        case 152:
            return true;
        case 141:
            if (guest != nullptr) {
                // Puts the guest exactly where the lifeguard is and turns it the same way.
                guest->Teleport(pos.x, pos.y, pos.z);
                SetFacing(*guest, Facing(*this));
            }
            return true;
        case 142:
            if (const building::Building* tower = FindBuilding(home); tower != nullptr) {
                // Turns the tower's direction into the lifeguard's: 0 gives 7, 1 gives 5 and 3
                // gives 1. From 4 on the result is negative and is replaced by the largest
                // integer, so the clamping setter gets a value that is too high, not too low.
                const std::int32_t direction = 7 - 2 * Facing(*tower);
                SetFacing(*this, direction < 0 ? INT32_MAX : direction);
            }
            return true;
        case 146:
            ++drowned;
            ++times_called_out;
            feedback_status &= ~0x2u;
            required_feedback = 0;
            guest_drowned = 1;
            return true;
        case 147:
            ++times_called_out;
            ++saves;
            PushThought(thought::kGuestRescued);
            return true;
        case 148:
            if (const object::Grid* grid = game::GameContext::Get().grid; guest != nullptr && grid != nullptr) {
                // Compares the sea area under the guest with the lifeguard's own. Without a guest
                // or a grid the earlier answer stands.
                in_my_area = grid->GetSeaAreaOfPoint(guest->GetPosition()) == influence_area ? 1 : 0;
            }
            return true;
        case 149:
            if (guest != nullptr) {
                // Direction and position are read before anything moves, because both offsets
                // count from the same starting point. Taking the position again after the first
                // teleport would shift the guest by the lifeguard's offset too.
                const std::int32_t d = Facing(*this);
                // A direction outside 0 to 7 uses zero offsets, and the index falls back to 0 so
                // that the tables aren't read out of bounds.
                const bool known = d >= 0 && d < 8;
                const auto index = static_cast<std::size_t>(known ? d : 0);
                const object::WorldPoint from = GetPosition();
                const float lx = known ? kCarryLifeguard[index][0] : 0.0f;
                const float ly = known ? kCarryLifeguard[index][1] : 0.0f;
                const float gx = known ? kCarryGuest[index][0] : 0.0f;
                const float gy = known ? kCarryGuest[index][1] : 0.0f;
                // Facing 0 at (100, 200), the lifeguard goes to (91, 120) and the guest to (106,
                // 134). The guest keeps its own height.
                Teleport(from.x + lx, from.y + ly, from.z);
                guest->Teleport(from.x + gx, from.y + gy, guest->pos.z);
                // The two turn opposite ways by two steps. The guest's -2 is written as +6 because
                // the remainder of a negative number would be negative: from 1 it goes to 7, and
                // the lifeguard from 7 goes to 1.
                SetFacing(*this, (d + 2) % 8);
                SetFacing(*guest, (Facing(*guest) + 6) % 8);
            }
            return true;
        case 150:
        case 151:
            if (guest != nullptr) {
                // 150 hides the guest and 151 shows it.
                guest->visible = function == 151;
            }
            return true;
        case 173:
            ClearFeedbackBit(*this, 0x4);
            return RunCommonFunction(173);
        default:
            return RunSharedKindFunction(function);
    }
}

// --- Mechanic ---

void Mechanic::CallFunction(std::uint32_t function) {
    mechanic_call_function.Bump();
    if (!RunKindFunction(function)) {
        Staff::CallFunction(function);
    }
}

bool Mechanic::RunKindFunction(std::uint32_t function) {
    world::RepairManager* repairs = Repairs();
    const object::Base* target = FindObject(destination_object);
    switch (function) {
        case 116:
            last_task_time = HourOfDay();
            return true;
        case 153: {
            // These defaults are what remains when the search finds nothing: type 2 and no
            // destination.
            repair_type = 2;
            destination_object = -1;
            bool found = false;
            const object::WorldPoint at = GetPosition();
            // Does nothing once a job is found, so the calls below simply form an order of
            // preference. The manager may report a kind other than the one asked for, and it is
            // the reported one that is kept.
            const auto find = [&](std::int32_t asked) {
                if (found || repairs == nullptr) {
                    return;
                }
                std::int32_t kind = asked;
                const std::int32_t object = repairs->FindJob(at, asked, kind);
                if (object != -1) {
                    destination_object = object;
                    repair_type = kind;
                    found = true;
                }
            };
            const bool breakdowns = (jobs & kMechanicBreakdowns) != 0;
            const bool vandalism = (jobs & kMechanicVandalism) != 0;
            // Watering comes first for remainders 81 to 99, that is 19 of 100. The random number
            // is drawn only if this mechanic may water. When the draw or the search fails, the
            // other jobs follow.
            if ((jobs & kMechanicWatering) != 0 && foundation::GameRand() % 100 > 80) {
                find(3);
            }
            if (!found) {
                if (breakdowns && vandalism) {
                    // A mechanic with both jobs starts with vandalism for remainders 0 to 50 and
                    // with breakdowns for 51 to 99; the other kind is tried if the first finds
                    // nothing.
                    if (foundation::GameRand() % 100 < 51) {
                        find(1);
                        find(2);
                    } else {
                        find(2);
                        find(1);
                    }
                } else if (breakdowns) {
                    find(2);
                } else if (vandalism) {
                    find(1);
                }
                // Inspections, kind 0, come last and belong to the breakdown job, so a mechanic
                // with vandalism alone doesn't get them.
                if (breakdowns) {
                    find(0);
                }
            }
            found_repair = found ? 1 : 0;
            if (found) {
                last_task_time = HourOfDay();
            }
            return true;
        }
        case 154: {
            std::int32_t kind = repair_type;
            const std::int32_t better =
                repairs != nullptr ? repairs->LookForBetterJob(GetPosition(), destination_object, kind) : -1;
            // -1 means that nothing better was found, and the present destination is kept.
            found_better_job = better != -1 ? 1 : 0;
            if (better != -1) {
                destination_object = better;
            }
            return true;
        }
        case 155: {
            // Unlike the search in 153 this has no random draw: a mechanic allowed to water asks
            // each time. If no plant is found, the destination and repair type are left alone.
            const std::int32_t plant = (jobs & kMechanicWatering) != 0 && repairs != nullptr
                                           ? repairs->FindWateringJob(GetPosition())
                                           : -1;
            found_repair = plant != -1 ? 1 : 0;
            if (plant != -1) {
                destination_object = plant;
                last_task_time = HourOfDay();
                repair_type = 3;
            }
            return true;
        }
        case 157:
            if (repairs != nullptr) {
                // The second argument is 2 for a building and 1 for anything else, including a
                // target that no longer exists.
                repairs->ReturnJob(destination_object,
                                   target != nullptr && target->type == object::kBuildingClass ? 2 : 1);
            }
            return true;
        case 158: {
            static constexpr std::array<std::uint32_t, 4> kDone = {0x4, 0x10, 0x8, 0x20};
            // The table is indexed by repair type, so a type outside 0 to 3 pushes no thought.
            // Type 2, a repair, gives 0x8.
            if (repair_type >= 0 && repair_type < 4) {
                PushThought(kDone[static_cast<std::size_t>(repair_type)]);
            }
            if (repairs != nullptr) {
                // The job has to be released before the destination is cleared, since the manager
                // finds it by that id.
                repairs->ReleaseJob(destination_object);
            }
            destination_object = -1;
            return true;
        }
        case 159:
            if (repairs != nullptr) {
                repairs->StartedJob(destination_object);
            }
            // The day's counts go up when a job is started, not when it is done: 0 inspection, 1
            // vandalism, 2 repair, 3 watering.
            switch (repair_type) {
                case 0:
                    ++inspections_today;
                    break;
                case 1:
                    ++vandals_today;
                    break;
                case 2:
                    ++repairs_today;
                    break;
                case 3:
                    ++watered_today;
                    break;
                default:
                    break;
            }
            return true;
        case 160:
            if (target != nullptr) {
                // A fixed spot beside the plant: for a plant at (100, 200) it is (134, 178). A
                // vanished target leaves the old spot.
                watering_pos.x = static_cast<float>(static_cast<double>(target->pos.x) + 34.0);
                watering_pos.y = static_cast<float>(static_cast<double>(target->pos.y) - 22.0);
            }
            return true;
        case 161:
            FaceDirectionOrLast(5);
            return true;
        case 173:
            ClearFeedbackBit(*this, 0x2);
            return RunCommonFunction(173);
        default:
            return RunSharedKindFunction(function);
    }
}

// --- Rep ---

void Rep::CallFunction(std::uint32_t function) {
    rep_call_function.Bump();
    if (!RunKindFunction(function)) {
        Staff::CallFunction(function);
    }
}

bool Rep::RunKindFunction(std::uint32_t function) {
    switch (function) {
        case 162:
            PerformRepSecurityAction(2, *this);
            return true;
        case 163:
            PerformRepSecurityAction(0, *this);
            return true;
        case 164:
            PerformRepSecurityAction(1, *this);
            return true;
        case 165: {
            ++guests_talked_to_today;
            // Eight points for each unit of time spent, and at least 1: a time of 3 gives 24,
            // while a time of 0 gives 0 and is raised to 1.
            const double boost = static_cast<double>(time_with_guests) * static_cast<double>(0.8f) * 10.0;
            std::int32_t n = FloatAsInt(boost);
            if (n < 2) {
                n = 1;
            }
            happiness_boost_today += static_cast<float>(n);
            return true;
        }
        case 166:
            PushThought(thought::kPatrolling);
            return true;
        case 167:
            // The answer is read from the message being handled; with none there is nothing to
            // record.
            if (current_message != nullptr) {
                RecordAnswer(current_message->data, current_message->flags);
            }
            return true;
        default:
            return RunSharedKindFunction(function);
    }
}

// --- Security guard ---

void SecurityGuard::CallFunction(std::uint32_t function) {
    security_call_function.Bump();
    if (!RunKindFunction(function)) {
        Staff::CallFunction(function);
    }
}

bool SecurityGuard::RunKindFunction(std::uint32_t function) {
    switch (function) {
        case 126:
            // The action's result becomes a 0 or 1 member that stays readable after the call.
            misdemeanour_found = PerformRepSecurityAction(3, *this) ? 1 : 0;
            return true;
        case 127:
            // The guard's own total grows by the amount set on the guard, while CollectFine books
            // the catalogue's cost. The two figures are separate sources and needn't agree.
            fine_total_today += serious_fine_amount;
            ++serious_fines_today;
            CollectFine("SERIOUS");
            return true;
        case 128:
            fine_total_today += minor_fine_amount;
            ++minor_fines_today;
            CollectFine("MINOR");
            return true;
        case 129:
            ++jailed;
            return true;
        case 130:
            ++cautioned;
            return true;
        case 131:
            if (const building::Building* hut = FindBuilding(home); hut != nullptr) {
                const object::WorldPoint serve = hut->GetServePosition();
                // Places the fine 22 to the right of the hut's serving point, at the same height:
                // (100, 50) gives (122, 50). Without a hut the old offset stays.
                fine_offset.x = static_cast<float>(static_cast<double>(serve.x) + 22.0);
                fine_offset.y = serve.y;
            }
            return true;
        case 133:
            // Both the offender and the guard's sprite must exist; otherwise the guard keeps its
            // direction.
            if (const object::Base* culprit = FindObject(offender); culprit != nullptr && sprite != nullptr) {
                sprite->FaceTowards(culprit->GetPosition(), GetPosition());
            }
            return true;
        case 134:
            PerformRepSecurityAction(4, *this);
            return true;
        case 135:
            // The guard's own category (13), as its other reports.
            AddPlayerMessage("SECURITY_GUARD_HAS_DETAINED", id, 13);
            return true;
        default:
            return RunSharedKindFunction(function);
    }
}

}  // namespace tdm::staff
