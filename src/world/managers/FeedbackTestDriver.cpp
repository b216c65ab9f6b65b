// The feedback manager's automatic-test driver: random steps over every
// operation on the world's manager, drawn from the driver's own generator so
// that a run repeats exactly, with the notice freed now and then.
#include <array>
#include <string>
#include <vector>

#include "content/tuning/FeedbackVocabulary.h"
#include "foundation/Counter.h"
#include "foundation/Log.h"
#include "world/managers/DriverRandom.h"
#include "world/managers/FeedbackManager.h"
#include "world/managers/ManagerCounters.h"
#include "world/managers/ManagerGui.h"
#include "world/managers/ManagerProviders.h"
#include "world/managers/ManagerWorld.h"

namespace tdm::world {

namespace {

constexpr const char* kDriver = "feedback.manager-add-key";

constexpr std::array<const char16_t*, 4> kNotices = {u"Notice one", u"Notice two", u"Notice three", u"Notice four"};

// Commodity keys, missing-staff keys and scenario words share one list, so a step may pass
// AddScenarioMessage a word that has no row, or AddKey a scenario word.
std::vector<std::string> VocabularyWords() {
    const content::FeedbackVocabulary& vocabulary = content::FeedbackVocabulary::Get();
    std::vector<std::string> words(vocabulary.commodity_keys.begin(), vocabulary.commodity_keys.end());
    for (const content::MissingStaffRow& row : vocabulary.missing_staff) words.push_back(row.key);
    for (const content::FeedbackMessageType& row : vocabulary.message_types) words.push_back(row.word);
    return words;
}

// Gives 0 to 11, or -2 for the world. The small range makes ids repeat, so the invalidate and
// remove steps have a chance of hitting stored entries.
std::int32_t Object(DriverRandom& random) {
    const std::uint32_t pick = random.Below(13);
    return pick == 12 ? -2 : static_cast<std::int32_t>(pick);
}

// Yields 3 to 13, or 256 to 267, whose low bytes are 0 to 11. The second group exercises the
// masking in Add: 261 is treated as type 5.
std::int32_t Type(DriverRandom& random) {
    const std::int32_t low = 3 + static_cast<std::int32_t>(random.Below(11));
    return random.Below(2) == 0 ? low : 256 + static_cast<std::int32_t>(random.Below(12));
}

// Adapts the driver to the counter's callback form. The result is dropped, so a failure shows only
// in the log.
void DriveAddKey(std::int32_t repeat) { RunFeedbackDriver(repeat, nullptr, 0, nullptr); }

}  // namespace

// Works on the live world: it changes the clock, the missed-desire counts and the manager, and
// restores none of them, so a second run starts from what the first left behind.
bool RunFeedbackDriver(std::int32_t steps, FeedbackDriverObserver observe, std::int32_t every, void* context) {
    ManagerWorld* world = GetManagerWorld();
    FeedbackManager* manager = GetFeedbackManager();
    ManagerProviders* providers = GetManagerProviders();
    ManagerGui* gui = GetManagerGui();
    if (world == nullptr || manager == nullptr || providers == nullptr || gui == nullptr) {
        foundation::LogPrint("autotest: FAILED call-drive %s: no world", kDriver);
        return false;
    }
    const std::vector<std::string> words = VocabularyWords();
    if (words.empty()) {
        foundation::LogPrint("autotest: FAILED call-drive %s: no feedback vocabulary", kDriver);
        return false;
    }
    DriverRandom random;
    // Needs a non-empty list, which the check above ensures. It returns a copy that lives until
    // the call using it ends, long enough because the manager stores its own string.
    auto word = [&] { return words[random.Below(static_cast<std::uint32_t>(words.size()))]; };
    for (std::int32_t step = 1; step <= steps; ++step) {
        // Frees the notice on about one step in four, so Add and Update meet it both free and
        // busy.
        if (random.Below(4) == 0) gui->DismissNewMessage();
        // Draws 0 to 16. AddKey, AddText and Update own two values each and so come up twice as
        // often; 16 falls to the default case.
        switch (random.Below(17)) {
        case 0:
        case 1:
            manager->AddKey(word(), Object(random), Type(random));
            break;
        case 2:
        case 3:
            manager->AddText(kNotices[random.Below(4)], Object(random), Type(random));
            break;
        case 4:
            manager->AppendHistoryKey(word(), Object(random));
            break;
        case 5:
            manager->AppendHistoryText(kNotices[random.Below(4)], Object(random));
            break;
        case 6:
        case 7: {
            for (std::int32_t family = 0; family < kCommodityFamilies; ++family) {
                // Counts run from 0 to 8, so 6, 7 and 8 pass the report threshold of 5 and the
                // others do not.
                providers->SetMissedDesires(family, static_cast<std::int32_t>(random.Below(9)));
            }
            if (random.Below(5) == 0) manager->last_missed_desires_check = 25.0f;
            // Moves the clock on by 0 to 0.875 hours. A step of 0.5 alone is not enough for the
            // missed-desire check, 0.625 is.
            float hour = world->DayTime() + static_cast<float>(random.Below(8)) * 0.125f;
            // Wraps past midnight, for example 23.75 + 0.5 to 0.25, which leads the check into its
            // next-day branch.
            if (hour >= 24.0f) hour -= 24.0f;
            world->SetDayTime(hour);
            manager->Update();
            break;
        }
        case 8:
            manager->InvalidateObject(Object(random));
            break;
        case 9:
            manager->RemoveByObject(Object(random));
            break;
        case 10:
            manager->RemoveByText(random.Below(4) == 0 ? std::string("FEEDBACK_NOT_THERE") : word());
            break;
        case 11: {
            const std::uint32_t pick = random.Below(6);
            // Words are matched exactly, so the lower-case spelling counts as a different word
            // from an upper-case one.
            manager->AddScenarioMessage(pick == 0   ? std::string("mess_type_guest")
                                        : pick == 1 ? std::string("MESS_TYPE_NOTHING")
                                                    : word());
            break;
        }
        case 12:
            // Classes 3 to 13 reach past both ends of the valid 6 to 12, so the null result of
            // StaffWord is covered too.
            manager->MarkStaffMessage(1u << random.Below(32), 3 + static_cast<std::int32_t>(random.Below(11)));
            break;
        case 13:
            manager->ClearStaffMessages(3 + static_cast<std::int32_t>(random.Below(11)));
            break;
        case 14:
            manager->StaffMessages(3 + static_cast<std::int32_t>(random.Below(11)));
            break;
        case 15:
            FeedbackManager::CommodityMessageKey(static_cast<std::int32_t>(random.Below(28)));
            break;
        default: {
            float hour = 0.0f;
            std::int32_t day = 0;
            std::int32_t object = -1;
            // Walks the whole history and discards the texts. Nothing is appended meanwhile, so
            // NextHistory reaches the end and the loop stops.
            for (auto text = manager->BeginHistory(hour, day, object); text.has_value();
                 text = manager->NextHistory(hour, day, object)) {
            }
            break;
        }
        }
        // Steps count from 1, so every = 10 reports after steps 10, 20 and so on. The test for
        // every > 0 comes before the modulo because DriveAddKey passes 0.
        if (observe != nullptr && every > 0 && step % every == 0) observe(step, *manager, context);
    }
    return true;
}

bool FeedbackManager::InstallTestDrivers() {
    // Registered under the AddKey counter alone, although one run goes through the other
    // operations as well.
    foundation::SetCounterDriver(counters::kFeedbackAddKey, &DriveAddKey);
    return true;
}

}  // namespace tdm::world
