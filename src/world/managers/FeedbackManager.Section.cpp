// The feedback manager's save section "FeedbackManager": the waiting and
// shown messages, the staff message words, the suppressions and the time of
// the last missed-desires check.
#include <deque>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "save/SectionRecordFields.h"
#include "world/managers/FeedbackManager.h"

namespace tdm::world {

namespace {

// Reading and writing share this name, so that a written section is found again under the same
// record.
constexpr const char* kRecord = "FeedbackManager";

// The counters in their saved order (in memory the lifeguard's comes first).
constexpr save::RecordField<FeedbackManager> kCounterFields[] = {
    save::IntField("cleaner_messages", &FeedbackManager::cleaner_messages),
    save::IntField("lifeguard_messages", &FeedbackManager::lifeguard_messages),
    save::IntField("security_guard_messages", &FeedbackManager::security_guard_messages),
    save::IntField("mechanic_messages", &FeedbackManager::mechanic_messages),
    save::IntField("rep_messages", &FeedbackManager::rep_messages),
    save::IntField("builder_messages", &FeedbackManager::builder_messages),
    save::IntField("staff_messages", &FeedbackManager::staff_messages),
    save::IntField("suppressed_count", &FeedbackManager::suppressed_count),
    save::FlagField("suppress_world", &FeedbackManager::suppress_world),
    save::FlagField("suppress_objects", &FeedbackManager::suppress_objects),
};

// Holds the plain fields alone; the message is written separately by WriteMessage because it is
// either a wide text or a key.
constexpr save::RecordField<FeedbackPendingEntry> kPendingFields[] = {
    save::IntField("object", &FeedbackPendingEntry::object),
};

constexpr save::RecordField<FeedbackHistoryEntry> kHistoryFields[] = {
    save::IntField("object", &FeedbackHistoryEntry::object),
    save::IntField("day", &FeedbackHistoryEntry::day),
    save::FloatField("hour", &FeedbackHistoryEntry::hour),
};

// Hands over the flag with both texts; ReadMessage is its counterpart, and the two must stay in
// step.
void WriteMessage(save::SectionWriter& writer, const FeedbackMessage& message) {
    writer.WriteWideOrNarrowText(message.wide ? 1 : 0, message.text, message.key);
}

void ReadMessage(save::SectionReader& reader, FeedbackMessage& message) {
    // The helper fills a byte while the message keeps a bool, hence the local; any value other
    // than 0 means wide.
    std::uint8_t wide = 0;
    save::ReadWideOrNarrowText(reader, wide, message.text, message.key);
    message.wide = wide != 0;
}

template <typename Entry, std::size_t N>
void WriteEntries(save::SectionWriter& writer, const char* label, const save::RecordField<Entry> (&fields)[N],
                  const std::deque<Entry>& entries) {
    // The iterator lives outside the callback and moves on once per call, so this relies on
    // WriteList calling back exactly entries.size() times, in order.
    auto it = entries.begin();
    writer.WriteList(label, entries.size(), [&](std::size_t) {
        save::WriteRecordFields(writer, fields, *it);
        WriteMessage(writer, it->message);
        ++it;
    });
}

// Appends to entries, so the caller passes an empty list. The element argument is ignored: the
// fields are read through the reader, which has to stand on the current element during the
// callback.
template <typename Entry, std::size_t N>
void ReadEntries(save::SectionReader& reader, const char* label, const save::RecordField<Entry> (&fields)[N],
                 std::size_t limit, std::deque<Entry>& entries) {
    reader.ReadList(label, reader.Find(label), [&](const nlohmann::json&) {
        Entry entry;
        save::ReadRecordFields(reader, fields, entry);
        ReadMessage(reader, entry.message);
        entries.push_back(std::move(entry));
        // An overlong list keeps its newest entries: with a limit of 3, a list of five ends up
        // with the third, fourth and fifth. Dropping one per step means that the list never holds
        // more than one above the limit.
        if (entries.size() > limit) entries.pop_front();
    });
}

}  // namespace

bool WriteFeedbackManagerSection(const FeedbackManager& manager, const world_save::WriteContext* context,
                                 nlohmann::ordered_json& target, std::string& error) {
    return save::WriteSectionRecord(kRecord, context, target, error, [&](save::SectionWriter& writer) {
        WriteEntries(writer, "pending", kPendingFields, manager.pending);
        WriteEntries(writer, "history", kHistoryFields, manager.history);
        save::WriteRecordFields(writer, kCounterFields, manager);
        // The ids are unsigned in memory but the writer takes signed numbers, so they go through a
        // converted copy. The whole array is written, including places beyond suppressed_count.
        std::array<std::int32_t, kFeedbackSuppressedLimit> suppressed{};
        for (std::size_t i = 0; i < suppressed.size(); ++i) {
            suppressed[i] = static_cast<std::int32_t>(manager.suppressed[i]);
        }
        writer.WriteIntArray("suppressed", suppressed.data(), suppressed.size());
        writer.WriteFloat("last_missed_desires_check", manager.last_missed_desires_check);
    });
}

// Everything is read into locals first: the two lists on their own, the counters and flags into a
// spare manager, the ids as signed numbers. The live manager changes only after the section has
// read without error, so a failure cannot leave it half loaded.
bool FeedbackManager::Load(const nlohmann::json& section, const world_save::ReadContext* context, std::string& error) {
    std::deque<FeedbackPendingEntry> loaded_pending;
    std::deque<FeedbackHistoryEntry> loaded_history;
    FeedbackManager loaded;
    std::array<std::int32_t, kFeedbackSuppressedLimit> suppressed_ids{};
    const bool read = save::ReadSectionRecord(kRecord, context, section, error, [&](save::SectionReader& reader) {
        ReadEntries(reader, "pending", kPendingFields, kFeedbackPendingLimit, loaded_pending);
        ReadEntries(reader, "history", kHistoryFields, kFeedbackHistoryLimit, loaded_history);
        save::ReadRecordFields(reader, kCounterFields, loaded);
        reader.ReadIntArray("suppressed", suppressed_ids);
        loaded.last_missed_desires_check =
            reader.ReadFloat("last_missed_desires_check", reader.Find("last_missed_desires_check"));
        // Makes sure the count does not exceed the length of the suppressed array. An earlier
        // error is kept rather than replaced by this one.
        if (error.empty() && loaded.suppressed_count > kFeedbackSuppressedLimit) {
            reader.Fail("suppressed_count: more than 100");
        }
    });
    if (!read) return false;  // the manager stays as it was
    pending = std::move(loaded_pending);
    history = std::move(loaded_history);
    // The walk position is not part of the section, so it starts again at 0 with the new lists.
    walk_ = 0;
    // Copied one by one, so members that the section does not hold keep their values. A field
    // added to kCounterFields must be copied here too; otherwise it is read and then lost.
    lifeguard_messages = loaded.lifeguard_messages;
    cleaner_messages = loaded.cleaner_messages;
    security_guard_messages = loaded.security_guard_messages;
    mechanic_messages = loaded.mechanic_messages;
    rep_messages = loaded.rep_messages;
    builder_messages = loaded.builder_messages;
    staff_messages = loaded.staff_messages;
    suppressed_count = loaded.suppressed_count;
    for (std::size_t i = 0; i < suppressed.size(); ++i) {
        // Undoes the signed conversion of the writer: an id of 4294967295 is saved as -1 and comes
        // back unchanged.
        suppressed[i] = static_cast<std::uint32_t>(suppressed_ids[i]);
    }
    suppress_world = loaded.suppress_world;
    suppress_objects = loaded.suppress_objects;
    last_missed_desires_check = loaded.last_missed_desires_check;
    return true;
}

// Loads straight into the given manager, which is replaced on success and stays as it was on
// failure.
bool ReadFeedbackManagerSection(const nlohmann::json& section, const world_save::ReadContext* context,
                                FeedbackManager& manager, std::string& error) {
    return manager.Load(section, context, error);
}

}  // namespace tdm::world
