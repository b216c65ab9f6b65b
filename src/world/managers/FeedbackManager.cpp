/*
 * Shows messages one at a time, queues those that must wait and keeps a short history. AddKey and
 * AddText wrap their input in a FeedbackMessage and meet in Add, which drops, shows or queues it;
 * Update later takes the front of the queue through the same Show and Append pair.
 * CheckMissedDesires, run at the end of Update, sends its own report through Add as well. The GUI,
 * world and providers are looked up at each use and may be null. Scenario words and commodity keys
 * resolve only against the installed vocabulary, so LoadVocabulary has to come first.
 */
#include "world/managers/FeedbackManager.h"

#include <algorithm>
#include <utility>

#include "content/text/TextTable.h"
#include "content/tuning/FeedbackVocabulary.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/DataPack.h"
#include "foundation/FileRead.h"
#include "foundation/GameRandom.h"
#include "foundation/Log.h"
#include "foundation/TextConversion.h"
#include "world/managers/ManagerCounters.h"
#include "world/managers/ManagerGui.h"
#include "world/managers/ManagerProviders.h"
#include "world/managers/ManagerWorld.h"

namespace tdm::world {

namespace {

using foundation::Counter;

// The counted operations bump their counter on entry, before any early exit. The private Add and
// Append bump nothing, so a missed-desire report does not count as an AddKey call.
Counter g_construct{counters::kFeedbackConstruct};
Counter g_destruct{counters::kFeedbackDestruct};
Counter g_add_key{counters::kFeedbackAddKey};
Counter g_add_text{counters::kFeedbackAddText};
Counter g_append_history_key{counters::kFeedbackAppendHistoryKey};
Counter g_append_history_text{counters::kFeedbackAppendHistoryText};
Counter g_update{counters::kFeedbackUpdate};
Counter g_invalidate_object{counters::kFeedbackInvalidateObject};
Counter g_remove_by_object{counters::kFeedbackRemoveByObject};
Counter g_remove_by_text{counters::kFeedbackRemoveByText};
Counter g_add_scenario_message{counters::kFeedbackAddScenarioMessage};
Counter g_mark_staff_message{counters::kFeedbackMarkStaffMessage};
Counter g_clear_staff_messages{counters::kFeedbackClearStaffMessages};
Counter g_staff_messages{counters::kFeedbackStaffMessages};
Counter g_commodity_message_key{counters::kFeedbackCommodityMessageKey};
Counter g_begin_history{counters::kFeedbackBeginHistory};
Counter g_next_history{counters::kFeedbackNextHistory};

constexpr std::int32_t kWorldObject = -2;
// Compared with a strict "greater than", so 6 missed desires is the first count that qualifies.
constexpr std::int32_t kReportThreshold = 5;
// Sunbathing and swimming are never reported.
constexpr std::int32_t kSunbathing = 12;
constexpr std::int32_t kSwimming = 13;

FeedbackMessage KeyMessage(std::string_view key) {
    FeedbackMessage message;
    message.key = std::string(key);
    return message;
}

FeedbackMessage TextMessage(std::u16string_view text) {
    FeedbackMessage message;
    message.wide = true;
    message.text = std::u16string(text);
    return message;
}

}  // namespace

// The default constructor is private, which std::make_unique cannot reach, hence the plain new.
// Bare can use make_unique because the tagged constructor is public.
std::unique_ptr<FeedbackManager> FeedbackManager::Construct() {
    g_construct.Bump();
    return std::unique_ptr<FeedbackManager>(new FeedbackManager());
}

std::unique_ptr<FeedbackManager> FeedbackManager::Bare() { return std::make_unique<FeedbackManager>(object::kBare); }

void FeedbackManager::Destruct(std::unique_ptr<FeedbackManager> manager) {
    g_destruct.Bump();
    manager.reset();
}

void FeedbackManager::AddKey(std::string_view key, std::int32_t object, std::int32_t type) {
    g_add_key.Bump();
    Add(KeyMessage(key), object, type);
}

void FeedbackManager::AddText(std::u16string_view text, std::int32_t object, std::int32_t type) {
    g_add_text.Bump();
    Add(TextMessage(text), object, type);
}

void FeedbackManager::AppendHistoryKey(std::string_view key, std::int32_t object) {
    g_append_history_key.Bump();
    Append(KeyMessage(key), object);
}

void FeedbackManager::AppendHistoryText(std::u16string_view text, std::int32_t object) {
    g_append_history_text.Bump();
    Append(TextMessage(text), object);
}

// Suppression is tested first, so a suppressed message reaches neither the notice, the queue nor
// the history. A queued message enters the history only once Update shows it.
void FeedbackManager::Add(FeedbackMessage message, std::int32_t object, std::int32_t type) {
    // Only the low byte takes part in the match: type 261 (0x105) gives 5 and is dropped when 5 is
    // in the list.
    const std::uint32_t low = static_cast<std::uint32_t>(type) & 0xFFu;
    // suppressed_count is a public field, so it is capped at the array size to keep the search
    // inside the array.
    const std::size_t in_use = std::min<std::size_t>(suppressed_count, kFeedbackSuppressedLimit);
    if (std::find(suppressed.begin(), suppressed.begin() + static_cast<std::ptrdiff_t>(in_use), low) !=
        suppressed.begin() + static_cast<std::ptrdiff_t>(in_use)) {
        return;
    }
    const ManagerGui* gui = GetManagerGui();
    if (gui != nullptr && gui->CanShowNewMessage()) {
        // Show must run before Append, because Append takes the message by move and leaves nothing
        // to display.
        Show(message, 2);
        Append(std::move(message), object);
        return;
    }
    // Making room before the push keeps the queue at 16 or fewer: with 16 waiting, the oldest goes
    // and the new one becomes the sixteenth.
    if (pending.size() >= kFeedbackPendingLimit) pending.pop_front();
    pending.push_back({object, std::move(message)});
}

void FeedbackManager::Show(const FeedbackMessage& message, std::int32_t passes) {
    ManagerGui* gui = GetManagerGui();
    if (gui == nullptr) return;
    if (message.wide) {
        gui->ShowNewMessage(message.text, passes);
    } else {
        gui->ShowNewMessageByKey(message.key.c_str(), passes);
    }
}

// Day and hour are read here, not when the message was handed in, so one queued at 10.0 and shown
// at 12.0 is recorded with 12.0. Without a world both are 0.
void FeedbackManager::Append(FeedbackMessage message, std::int32_t object) {
    const ManagerWorld* world = GetManagerWorld();
    FeedbackHistoryEntry entry;
    entry.object = object;
    entry.day = world != nullptr ? static_cast<std::int32_t>(world->GameDay()) : 0;
    entry.hour = world != nullptr ? world->DayTime() : 0.0f;
    entry.message = std::move(message);
    history.push_back(std::move(entry));
    // The entry is already in, so a seventh pushes out the oldest and six remain.
    if (history.size() > kFeedbackHistoryLimit) history.pop_front();
}

void FeedbackManager::Update() {
    g_update.Bump();
    const ManagerGui* gui = GetManagerGui();
    if (gui != nullptr && gui->CanShowNewMessage() && !pending.empty()) {
        // Counted before the pop, so the entry about to be shown is included: 5 waiting gives two
        // passes, 6 gives one, which drains a long queue faster.
        const std::size_t waiting = pending.size();
        // The entry is moved out first because pop_front destroys the front element.
        FeedbackPendingEntry entry = std::move(pending.front());
        pending.pop_front();
        Show(entry.message, waiting < 6 ? 2 : 1);
        Append(std::move(entry.message), entry.object);
    }
    CheckMissedDesires();
}

// Picks one over-threshold family at random, reports it and clears the counts of all families over
// the threshold.
void FeedbackManager::CheckMissedDesires() {
    const ManagerWorld* world = GetManagerWorld();
    const float hour = world != nullptr ? world->DayTime() : 0.0f;
    const float last = last_missed_desires_check;
    // The second test handles the clock passing midnight: last 23.75 and hour 0.5 give 0.5 + 24 -
    // 23.75 = 0.75, so the check is due. With the initial 25.0, hour 8.0 gives 7.0 and is due,
    // while hour 1.0 gives 0 and is not.
    const bool due = hour - last > 0.5f || (hour < last && hour + 24.0f - last > 0.5f);
    if (!due) return;
    if (ManagerProviders* providers = GetManagerProviders()) {
        std::int32_t reportable = 0;
        for (std::int32_t family = 0; family < kCommodityFamilies; ++family) {
            if (family == kSunbathing || family == kSwimming) continue;
            if (providers->MissedDesires(family) > kReportThreshold) ++reportable;
        }
        // Also keeps the modulo below from dividing by zero. When only sunbathing or swimming are
        // over the threshold, their counts stay as they are.
        if (reportable > 0) {
            // n is the position of the chosen family among the reportable ones. With families 3, 7
            // and 9 reportable and n = 1, family 3 lowers n to 0, family 7 is reported, and n then
            // turns negative so family 9 is not.
            std::int32_t n = foundation::GameRand() % reportable;
            const content::FeedbackVocabulary& vocabulary = content::FeedbackVocabulary::Get();
            for (std::int32_t family = 0; family < kCommodityFamilies; ++family) {
                if (providers->MissedDesires(family) <= kReportThreshold) continue;
                if (family != kSunbathing && family != kSwimming) {
                    // The vocabulary may list fewer keys than there are families; a chosen family
                    // without a key is not reported, yet its count is still cleared.
                    if (n == 0 && static_cast<std::size_t>(family) < vocabulary.commodity_keys.size()) {
                        Add(KeyMessage(vocabulary.commodity_keys[static_cast<std::size_t>(family)]), kWorldObject,
                            kFeedbackGuestType);
                    }
                    --n;
                }
                // Reached for sunbathing and swimming too, so they are cleared along with the rest
                // though they never use up a step of n.
                providers->SetMissedDesires(family, 0);
            }
        }
    }
    // Stored even when nothing was reported or there are no providers, so the next check again
    // waits more than half an hour.
    last_missed_desires_check = hour;
}

// The messages themselves stay and can still be shown. RemoveByObject no longer finds them under
// the old id, so to discard waiting ones it has to be called first.
void FeedbackManager::InvalidateObject(std::int32_t object) {
    g_invalidate_object.Bump();
    for (FeedbackHistoryEntry& entry : history) {
        if (entry.object == object) entry.object = -1;
    }
    for (FeedbackPendingEntry& entry : pending) {
        if (entry.object == object) entry.object = -1;
    }
}

// Touches the queue alone; messages already in the history remain.
std::int32_t FeedbackManager::RemoveByObject(std::int32_t object) {
    g_remove_by_object.Bump();
    return static_cast<std::int32_t>(
        std::erase_if(pending, [object](const FeedbackPendingEntry& entry) { return entry.object == object; }));
}

// Ready texts are never removed here, even when their wording equals the key.
std::int32_t FeedbackManager::RemoveByText(std::string_view key) {
    g_remove_by_text.Bump();
    return static_cast<std::int32_t>(std::erase_if(pending, [key](const FeedbackPendingEntry& entry) {
        return !entry.message.wide && entry.message.key == key;
    }));
}

// The scan stops at the first matching row, and within it the world flag outranks the object flag,
// which outranks the type.
void FeedbackManager::AddScenarioMessage(std::string_view word) {
    g_add_scenario_message.Bump();
    for (const content::FeedbackMessageType& row : content::FeedbackVocabulary::Get().message_types) {
        if (row.word != word) continue;
        if (row.silences_world) {
            suppress_world = true;
        } else if (row.silences_objects) {
            suppress_objects = true;
        } else if (suppressed_count < kFeedbackSuppressedLimit) {
            // There is no duplicate test, so repeating a word takes another slot; once 100 are
            // used, further types are ignored.
            suppressed[suppressed_count++] = static_cast<std::uint32_t>(row.type);
        }
        return;
    }
}

// The one place that maps class ids to fields. The pointer refers into this manager and is null
// for ids outside 6 to 12, which the callers test.
std::uint32_t* FeedbackManager::StaffWord(std::int32_t staff_class) {
    switch (staff_class) {
    case 6: return &staff_messages;
    case 7: return &lifeguard_messages;
    case 8: return &mechanic_messages;
    case 9: return &rep_messages;
    case 10: return &builder_messages;
    case 11: return &cleaner_messages;
    case 12: return &security_guard_messages;
    default: return nullptr;
    }
}

// Bits are OR-ed in, so earlier marks last until ClearStaffMessages zeroes the whole word.
void FeedbackManager::MarkStaffMessage(std::uint32_t bits, std::int32_t staff_class) {
    g_mark_staff_message.Bump();
    if (std::uint32_t* word = StaffWord(staff_class)) *word |= bits;
}

void FeedbackManager::ClearStaffMessages(std::int32_t staff_class) {
    g_clear_staff_messages.Bump();
    if (std::uint32_t* word = StaffWord(staff_class)) *word = 0;
}

std::uint32_t FeedbackManager::StaffMessages(std::int32_t staff_class) {
    g_staff_messages.Bump();
    const std::uint32_t* word = StaffWord(staff_class);
    return word != nullptr ? *word : 0;
}

std::optional<std::string> FeedbackManager::CommodityMessageKey(std::int32_t family) {
    g_commodity_message_key.Bump();
    const std::vector<std::string>& keys = content::FeedbackVocabulary::Get().commodity_keys;
    if (family < 0 || static_cast<std::size_t>(family) >= keys.size()) return std::nullopt;
    return keys[static_cast<std::size_t>(family)];
}

// Restarts the walk at the oldest entry. The position is an index, so finish the walk before
// anything is appended: a full history shifts its entries down by one.
std::optional<std::u16string> FeedbackManager::BeginHistory(float& hour, std::int32_t& day, std::int32_t& object) {
    g_begin_history.Bump();
    walk_ = 0;
    return WalkEntry(hour, day, object);
}

std::optional<std::u16string> FeedbackManager::NextHistory(float& hour, std::int32_t& day, std::int32_t& object) {
    g_next_history.Bump();
    // Stopping at size() keeps repeated calls at the end from running the index further.
    if (walk_ < history.size()) ++walk_;
    return WalkEntry(hour, day, object);
}

std::optional<std::u16string> FeedbackManager::WalkEntry(float& hour, std::int32_t& day, std::int32_t& object) const {
    if (walk_ >= history.size()) {
        hour = 0.0f;
        day = 0;
        return std::nullopt;
    }
    const FeedbackHistoryEntry& entry = history[walk_];
    hour = entry.hour;
    day = entry.day;
    object = entry.object;
    if (entry.message.wide) return entry.message.text;
    return std::u16string(content::LookupText(entry.message.key.c_str()));
}

bool FeedbackManager::LoadVocabulary(const std::filesystem::path& game_directory) {
    const std::filesystem::path path =
        foundation::ResolvePackPath(game_directory / foundation::ActivePackRoot(), kFeedbackVocabularyFile);
    const std::optional<std::string> text = foundation::ReadTextFile(path);
    if (!text.has_value()) {
        foundation::LogPrint("feedback vocabulary %s (%s)", "unavailable", "cannot open");
        return false;
    }
    // Parsed into a local object and installed only on success, so a bad file cannot leave a
    // half-read vocabulary in use.
    content::FeedbackVocabulary vocabulary;
    std::string error;
    if (!content::ReadFeedbackVocabulary(*text, vocabulary, error)) {
        foundation::LogPrint("feedback vocabulary %s (%s)", "unavailable", error.c_str());
        return false;
    }
    content::FeedbackVocabulary::Install(std::move(vocabulary));
    foundation::LogPrint("feedback vocabulary %s (%s)", "loaded", "");
    return true;
}

FeedbackManager* GetFeedbackManager() { return game::GameContext::Get().managerServices.feedback; }
// The slot holds a plain pointer and nothing is freed here; the returned manager still has to be
// released by its owner.
FeedbackManager* SetFeedbackManager(FeedbackManager* manager) {
    return std::exchange(game::GameContext::Get().managerServices.feedback, manager);
}

}  // namespace tdm::world
