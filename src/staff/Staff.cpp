/*
 * Builds a staff member's record from its creation key and keeps its pay, happiness target, name,
 * sprite and head count. Construct fills the fields first and ends with the happiness calculation,
 * which reads wage, expectation, happiness and hours. The game context is the shared state: its
 * world takes the severance costs, and its hiredStaffCount decides when the staff browser switches
 * tabs. Sacking, sprite creation and the class searches return early when a service they need is
 * null, whereas Construct ends the program without world parameters unless the key names a waiter.
 */
#include "staff/Staff.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "content/StaffDefinition.h"
#include "content/WorldParams.h"
#include "content/text/TextTable.h"
#include "context/GameContext.h"
#include "foundation/AsciiCase.h"
#include "foundation/Counter.h"
#include "foundation/Fatal.h"
#include "foundation/FatalInvariant.h"
#include "foundation/GameRandom.h"
#include "foundation/TextConversion.h"
#include "object/Manager.h"
#include "object/ObjectCounters.h"
#include "object/SpriteBankServices.h"
#include "object/SpriteInstance.h"
#include "staff/StaffCounters.h"
#include "staff/StaffServices.h"
#include "staff/Staff_internal.h"
#include "world/World.h"
#include "world/managers/FeedbackManager.h"

namespace tdm::staff {

namespace {

foundation::Counter construct_counter(counters::kStaffConstruct);
foundation::Counter sack_counter(counters::kStaffSack);
foundation::Counter happiness_counter(counters::kStaffRecalculateHappinessTarget);
foundation::Counter set_home_counter(counters::kStaffSetHome);

// The first entry of the female half in the world parameters' name table.
constexpr std::size_t kFemaleHalf = content::kFemaleNameFirstSlot;
constexpr std::size_t kHalfCapacity = content::kMaleNameCapacity;

// The widened float 0.1 by which each hour beyond ten lowers the target.
constexpr double kOverworkStep = static_cast<double>(0.1f);
// Ten hours cost nothing; the eleventh is the first to lower the target.
constexpr std::int32_t kOverworkHours = 10;

// Both lists hold class ids, and their order is the result: this one sets the sequence of the
// collected members, the next decides which class wins.
constexpr std::uint8_t kCollectOrder[] = {7, 8, 9, 10, 11, 12, 19, 6};
constexpr std::uint8_t kFirstOfAnyOrder[] = {8, 11, 7, 9, 12, 10, 6, 19};

double ClampUnit(double t) {
    if (t > 1.0) {
        return 1.0;
    }
    // The negated test also catches not-a-number, for which every comparison is false; a plain t <
    // 0.0 would let it through.
    if (!(t >= 0.0)) {
        return 0.0;
    }
    return t;
}

// The text of a wide key through the current text table ("" without one).
std::u16string LookUpWide(const std::u16string& key) {
    const char16_t* text = content::LookupTextWideKey(key.c_str());
    return text != nullptr ? std::u16string(text) : std::u16string();
}

}  // namespace

void detail::BumpDefaultMethods() {
    // One counter under one label: the object core's.
    static foundation::Counter* const counter = foundation::FindCounter(object::counters::kDefaultMethods);
    // The lookup runs once, on the first call, so a null result is kept and later calls count
    // nothing.
    if (counter != nullptr) {
        counter->Bump();
    }
}

world::FeedbackManager* detail::WorldFeedback() {
    world::World* world = game::GetWorld();
    return world != nullptr ? world->feedback() : nullptr;
}

bool IsWaiterKey(std::string_view key) {
    return key.size() == kWaiterKey.size() && foundation::EqualsIgnoringAsciiCase(key, kWaiterKey);
}

Staff* AsStaff(object::Base* object) { return dynamic_cast<Staff*>(object); }
const Staff* AsStaff(const object::Base* object) { return dynamic_cast<const Staff*>(object); }

// Construct does not run here, so definition stays null until something else sets it.
Staff::Staff(object::BareTag tag) : Person(tag) {
    // Zero where the declarations give the creating constructor's values.
    goto_object = 0;
}

Staff::Staff(const char* key) : Person(key) { Construct(key); }

void Staff::ClearSelection() { select_level = 0; }

void Staff::SetHome(std::int32_t object_id) {
    set_home_counter.Bump();
    home = object_id;
}

void Staff::Sack() {
    sack_counter.Bump();
    // Set before the early returns, so waiters and members without a world are marked too.
    sacked = 1;
    if (definition == nullptr) {
        return;
    }
    // 32-bit integer arithmetic, wrapping as the stored wage would.
    const auto severance =
        static_cast<std::int32_t>(10u * static_cast<std::uint32_t>(definition->recommended_wage));
    world::World* world = game::GetWorld();
    if (world == nullptr) {
        return;
    }
    // The world's costs are booked even without a player. With a recommended wage of 50, cash
    // falls by 500 and both cost totals rise by 500.
    if (world::Player* player = world->player(); player != nullptr) {
        player->cash -= static_cast<float>(severance);
    }
    world->finances.costs_today += static_cast<float>(severance);
    world->finances.wages_cost_today += static_cast<float>(severance);
}

bool Staff::DirectToObject(std::int32_t) {
    detail::BumpDefaultMethods();
    return false;
}

void Staff::Construct(const char* key) {
    construct_counter.Bump();
    current_message = nullptr;
    const std::string_view text = key != nullptr ? std::string_view(key) : std::string_view();
    // A null key has become an empty view, which is no waiter key and so goes on to the catalogue
    // lookup.
    if (IsWaiterKey(text)) {
        definition = nullptr;
        wage = 0;
        happiness = 0.0f;
        salary_expectation = 0.0f;
        start_time = 0;
        end_time = 0;
        scale = 0.0f;
        expectation_growth = 0.0f;
        walk_point = 0;
        found_directing = 0;
        idle_time_per_hour = 0;
    } else {
        const content::WorldParams* params = content::WorldParams::Get();
        if (params == nullptr) {
            foundation::FatalInvariant(counters::kStaffConstruct, "no world parameters to look the staff type up in");
        }
        // The address is kept in the member, so the catalogue entry must stay in place as long as
        // the member uses it.
        definition = &params->GetStaffDefinition(params->GetStaffId(text));
        wage = definition->wage;
        walk_point = 0;
        happiness = definition->initial_happiness;
        start_time = definition->start_hour;
        end_time = definition->end_hour;
        hours_in_row = 0;
        overwork_reduction = 0;
        happiness_changing = 0;
        found_directing = 0;
        idle_time_per_hour = 0;
        // The expectation starts from the recommended wage, not the wage paid. A wage of 60
        // against a recommended 80 gives a first target of 60 / 80 x 0.75 = 0.5625.
        salary_expectation = static_cast<float>(definition->recommended_wage);
        expectation_growth = definition->expectation_growth;
        scale = definition->scale;
    }
    sacked = 0;
    directed = 0;
    goto_object = -1;
    last_action = 0;
    ended_shift = 0;
    gone_past_shift = 0;
    const world::World* world = game::GetWorld();
    // Without a world the day counts as 0, which makes hired_on 1.
    hired_on = (world != nullptr ? world->clock.game_day : 0) + 1;
    feedback_messages = 0;
    for (Thought& thought : thoughts) {
        thought.fill(u'\0');
    }
    directed_feedback_pending = 0;
    cant_do_job = 0;
    debug_info = 0;
    // Must come last, as it reads the fields set above. It also turns happiness_changing to 1,
    // whatever was stored before.
    RecalculateHappinessTarget();
}

void Staff::RecalculateHappinessTarget() {
    happiness_counter.Bump();
    ApplyHappinessTarget();
}

void Staff::ApplyHappinessTarget() {
    // Pay equal to the expectation gives 0.75, and a third more reaches 1. A waiter divides 0 by
    // 0, which ClampUnit turns into 0; a positive wage over a zero expectation is infinite and
    // becomes 1.
    double t = static_cast<double>(static_cast<std::uint32_t>(wage)) / static_cast<double>(salary_expectation) * 0.75;
    // Clamping before the overwork step keeps high pay from hiding long hours: double pay gives
    // 1.5, cut to 1, and 15 hours then lower it to 0.5 instead of 1.
    t = ClampUnit(t);
    const auto hours = static_cast<std::int32_t>(hours_in_row);
    if (hours > kOverworkHours) {
        t = t - static_cast<double>(hours - kOverworkHours) * kOverworkStep;
    }
    t = ClampUnit(t);
    target_happiness = static_cast<float>(t);
    // Negative when the member is happier than the target: target 0.45 and happiness 0.65 give
    // -0.1.
    happiness_rate = static_cast<float>((t - static_cast<double>(happiness)) * 0.5);
    happiness_changing = 1;
}

void Staff::GenerateDisplayName(bool female, std::string_view prefix, std::int32_t count) {
    const content::WorldParams* params = content::WorldParams::Get();
    std::int32_t half = 0;
    if (params != nullptr) {
        // Bounding the count keeps the drawn entry inside its own half of the table.
        half = std::clamp<std::int32_t>(female ? params->female_name_count : params->male_name_count, 0,
                                        static_cast<std::int32_t>(kHalfCapacity));
    }
    // Drawn before the check for an empty half, so the number of draws, and with it the later
    // random sequence, does not depend on the name table.
    const std::int32_t r = foundation::GameRand();
    std::u16string first;
    if (half > 0) {
        const std::size_t entry = static_cast<std::size_t>(r % half) + (female ? kFemaleHalf : 0);
        const content::NameSlot& slot = params->names[entry];
        // strnlen stops at the slot's size, so a name that fills its slot needs no terminator.
        first = LookUpWide(foundation::EngineTextToWide(std::string_view(slot.data(), strnlen(slot.data(), slot.size()))));
    }
    const std::int32_t r_number = foundation::GameRand();
    // A count of 20 and a draw of 47 give 47 % 20 + 1 = 8, so the key is the prefix followed by 8.
    // A count of 0 or less gives 1 and avoids dividing by zero.
    const std::int32_t s = count > 0 ? r_number % count + 1 : 1;
    const std::string number_key = std::string(prefix) + std::to_string(s);
    const std::u16string second = LookUpWide(foundation::EngineTextToWide(number_key));
    display_name = first + u' ' + second;
}

void Staff::CreateSprite(bool copy_keyline) {
    object::SpriteBankServices* bank = object::GetSpriteBankServices();
    if (bank == nullptr || definition == nullptr) {
        return;
    }
    sprite = bank->NewInstance(definition->sprite);
    const object::Manager* objects = game::GetObjectManager();
    if (copy_keyline && sprite != nullptr && objects != nullptr) {
        sprite->SetKeyline(objects->keyline() ? 1 : 0);
    }
}

void Staff::RequireDefinition(std::uint8_t class_id) const {
    if (definition == nullptr) {
        foundation::FatalError("Staff of class %d cannot be created from the key \"Waiter\"", class_id);
    }
}

// Only reads the count; the caller adds the member afterwards. Called after that addition, it
// would no longer see 0 and the first hire would not switch the tab.
void Staff::CountHired(CountedKind kind, std::int32_t browser_kind, const char* feedback_key) {
    std::int32_t& count = game::GameContext::Get().hiredStaffCount[static_cast<std::size_t>(kind)];
    if (count != 0) {
        return;
    }
    if (StaffGui* gui = GetStaffGui(); gui != nullptr) {
        gui->SelectStaffTab(browser_kind, 1);
    }
    if (feedback_key != nullptr) {
        if (world::FeedbackManager* feedback = detail::WorldFeedback(); feedback != nullptr) {
            feedback->RemoveByText(feedback_key);
        }
    }
}

void Staff::CountReleased(CountedKind kind, std::int32_t browser_kind) {
    std::int32_t& count = game::GameContext::Get().hiredStaffCount[static_cast<std::size_t>(kind)];
    // Keeps the value from before the decrement: 1 means the last member has just gone, while
    // going from 3 to 2 leaves the browser alone.
    const std::int32_t was = count--;
    if (was == 1) {
        if (StaffGui* gui = GetStaffGui(); gui != nullptr) {
            gui->SelectStaffTab(browser_kind, 0);
        }
    }
}

std::vector<object::Base*> Staff::CollectOnePerKind() {
    std::vector<object::Base*> result;
    const object::Manager* objects = game::GetObjectManager();
    if (objects == nullptr) {
        return result;
    }
    for (const std::uint8_t class_id : kCollectOrder) {
        const std::vector<object::Base*> of_class = objects->GetObjectsOfType(class_id);
        if (!of_class.empty()) {
            result.push_back(of_class.front());
        }
    }
    return result;
}

// Stops at the first class that has a member. With one rep (9) and one cleaner (11) it returns the
// cleaner, while CollectOnePerKind lists the rep first.
object::Base* Staff::FirstOfAnyKind() {
    const object::Manager* objects = game::GetObjectManager();
    if (objects == nullptr) {
        return nullptr;
    }
    for (const std::uint8_t class_id : kFirstOfAnyOrder) {
        const std::vector<object::Base*> of_class = objects->GetObjectsOfType(class_id);
        if (!of_class.empty()) {
            return of_class.front();
        }
    }
    return nullptr;
}

}  // namespace tdm::staff
