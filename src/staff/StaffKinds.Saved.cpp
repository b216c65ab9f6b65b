// The kind records of the six working staff kinds: builder, cleaner,
// lifeguard, mechanic, rep and security guard, one field table each.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "foundation/FatalInvariant.h"
#include "object/ObjectRecords.h"
#include "object/ObjectStateReader.h"
#include "object/ObjectStateWriter.h"
#include "object/RecordFields.h"
#include "object/SpriteBankServices.h"
#include "staff/StaffKinds.h"
#include "staff/StaffRecords.h"

namespace tdm::staff {

namespace {

using object::FieldRef;
using object::RecordField;
using F = object::FieldForm;

// The live animation buffers keep at most 39 bytes and a NUL.
constexpr std::size_t kAnimationBytes = 40;

// The object is ignored: what gets written comes from WriteClassCount and the label alone. The
// unnamed parameter is there only so that the function fits the write slot of a RecordField, which
// is handed the object as well.
template <typename T>
void WriteCounter(const T&, std::string_view label, object::ObjectStateWriter& writer) {
    object::WriteClassCount(label, writer);
}

// Mirror of WriteCounter. The object is unnamed here too, so nothing read under this label can end
// up in a member of the staff kind; only the label and the reader are passed on.
template <typename T>
void ReadCounter(T&, std::string_view label, object::ObjectStateReader& reader) {
    object::ReadClassCount(label, reader);
}

// Builds a table row whose accessor is null, because no member stands behind the value; the two
// functions do the work instead. Custom rows in the tables below follow this shape, while plain
// rows give an accessor and leave the functions out. It is constexpr so that it can be used inside
// the constexpr tables.
template <typename T>
constexpr RecordField<T> Counter(std::string_view label) {
    return {label, F::kCustom, nullptr, &WriteCounter<T>, &ReadCounter<T>};
}

// Hands over the whole buffer with its size of 40 as the bound. ReadName keeps the last of those
// 40 bytes as a NUL, so a name that came from a record always ends inside the bound.
void WriteName(const AnimationName& name, std::string_view label, object::ObjectStateWriter& writer) {
    writer.WriteText(label, name.data(), kAnimationBytes);
}

// The buffer is cleared and takes the text, which is empty after any error.
void ReadName(AnimationName& name, std::string_view label, object::ObjectStateReader& reader) {
    // The text is read into its own string first, so the member's buffer is not touched until the
    // read is over.
    const std::string text = reader.ReadText(label, kAnimationBytes);
    // Clearing the whole buffer first does two jobs: no tail of a longer old name is left behind a
    // shorter new one, and the copy below needs no terminator of its own.
    name.fill('\0');
    // Copies at most 39 bytes. A text of 12 bytes copies 12, and the zero byte after them ends the
    // name; a text of 40 bytes copies 39, and byte 39 stays NUL. An empty text copies nothing and
    // leaves an empty name.
    std::memcpy(name.data(), text.data(), std::min(text.size(), kAnimationBytes - 1));
}

// A sprite made by the saved name replaces the member's, which goes back
// to the sprite bank (unless the owner is bare: its sprite came from no bank).
void ReadAttached(const object::Base& owner, object::SpriteInstance*& slot, std::string_view label,
                  object::ObjectStateReader& reader) {
    // Remembers the present sprite before the read, which works directly on the slot and may
    // replace what it holds. Without this copy the old sprite could be neither put back nor
    // released.
    object::SpriteInstance* former = slot;
    object::ReadAttachedSprite(label, slot, true, reader);
    if (slot == nullptr) {
        // A read that leaves the slot null does not take the member's sprite away: the former one
        // goes back in and is not released.
        slot = former;
    } else if (former != nullptr && former != slot && !owner.bare) {
        // Reached only when the slot holds a different sprite from before. If the read left the
        // same pointer in place, releasing it would give back a sprite the member still uses.
        if (object::SpriteBankServices* bank = object::GetSpriteBankServices(); bank != nullptr) {
            // The slot already points to the new sprite at this moment, so the member is not left
            // holding the released one.
            bank->ReleaseInstance(former);
        }
    }
}

// --- builder ---

constexpr std::array<RecordField<Builder>, 21> kBuilderFields = {{
    Counter<Builder>("builder.class_count"),
    {"builder.nearest_valid_tile_x", F::kInt, [](Builder& b) { return FieldRef(b.nearest_valid_tile_x); }},
    {"builder.nearest_valid_tile_y", F::kInt, [](Builder& b) { return FieldRef(b.nearest_valid_tile_y); }},
    Counter<Builder>("builder.whistling"),
    {"builder.anim_repeats", F::kInt, [](Builder& b) { return FieldRef(b.anim_repeats); }},
    {"builder.last_task_time", F::kFloat, [](Builder& b) { return FieldRef(b.last_task_time); }},
    {"builder.number", F::kInt, [](Builder& b) { return FieldRef(b.number); }},
    {"builder.home_point.x", F::kFloat, [](Builder& b) { return FieldRef(b.home_point.x); }},
    {"builder.home_point.y", F::kFloat, [](Builder& b) { return FieldRef(b.home_point.y); }},
    {"builder.home_point.z", F::kFloat, [](Builder& b) { return FieldRef(b.home_point.z); }},
    {"builder.action_state", F::kInt, [](Builder& b) { return FieldRef(b.action_state); }},
    {"builder.night", F::kInt, [](Builder& b) { return FieldRef(b.night); }},
    {"builder.in_hut", F::kInt, [](Builder& b) { return FieldRef(b.in_hut); }},
    {"builder.current_feedback", F::kInt, [](Builder& b) { return FieldRef(b.current_feedback); }},
    {"builder.feedback_status", F::kInt, [](Builder& b) { return FieldRef(b.feedback_status); }},
    {"builder.required_feedback", F::kInt, [](Builder& b) { return FieldRef(b.required_feedback); }},
    {"builder.location", F::kInt, [](Builder& b) { return FieldRef(b.location); }},
    {"builder.job_type", F::kInt, [](Builder& b) { return FieldRef(b.job_type); }},
    {"builder.last_start_time", F::kInt, [](Builder& b) { return FieldRef(b.last_start_time); }},
    {"builder.check_for_jobs", F::kBool, [](Builder& b) { return FieldRef(b.check_for_jobs); }},
    {"builder.wait_till_morning", F::kInt, [](Builder& b) { return FieldRef(b.wait_till_morning); }},
}};

// --- cleaner ---

constexpr std::array<RecordField<Cleaner>, 22> kCleanerFields = {{
    Counter<Cleaner>("cleaner.class_count"),
    {"cleaner.litter_found", F::kBool, [](Cleaner& c) { return FieldRef(c.litter_found); }},
    {"cleaner.toilet_found", F::kBool, [](Cleaner& c) { return FieldRef(c.toilet_found); }},
    {"cleaner.bin_found", F::kBool, [](Cleaner& c) { return FieldRef(c.bin_found); }},
    {"cleaner.clean_toilets", F::kBool, [](Cleaner& c) { return FieldRef(c.clean_toilets); }},
    {"cleaner.clean_litter", F::kBool, [](Cleaner& c) { return FieldRef(c.clean_litter); }},
    {"cleaner.clean_bins", F::kBool, [](Cleaner& c) { return FieldRef(c.clean_bins); }},
    {"cleaner.last_task_time", F::kFloat, [](Cleaner& c) { return FieldRef(c.last_task_time); }},
    {"cleaner.litter_distance", F::kInt, [](Cleaner& c) { return FieldRef(c.litter_distance); }},
    {"cleaner.toilets_today", F::kInt, [](Cleaner& c) { return FieldRef(c.toilets_today); }},
    {"cleaner.bins_today", F::kInt, [](Cleaner& c) { return FieldRef(c.bins_today); }},
    {"cleaner.litter_today", F::kInt, [](Cleaner& c) { return FieldRef(c.litter_today); }},
    {"cleaner.busy_toilet", F::kInt, [](Cleaner& c) { return FieldRef(c.busy_toilet); }},
    {"cleaner.feedback_status", F::kInt, [](Cleaner& c) { return FieldRef(c.feedback_status); }},
    {"cleaner.required_feedback", F::kInt, [](Cleaner& c) { return FieldRef(c.required_feedback); }},
    {"cleaner.current_feedback", F::kInt, [](Cleaner& c) { return FieldRef(c.current_feedback); }},
    {"cleaner.bin_pos.x", F::kFloat, [](Cleaner& c) { return FieldRef(c.bin_pos.x); }},
    {"cleaner.bin_pos.y", F::kFloat, [](Cleaner& c) { return FieldRef(c.bin_pos.y); }},
    {"cleaner.bin_pos.z", F::kFloat, [](Cleaner& c) { return FieldRef(c.bin_pos.z); }},
    {"cleaner.action_state", F::kInt, [](Cleaner& c) { return FieldRef(c.action_state); }},
    {"cleaner.urgent_type", F::kInt, [](Cleaner& c) { return FieldRef(c.urgent_type); }},
    {"cleaner.urgent_clean", F::kBool, [](Cleaner& c) { return FieldRef(c.urgent_clean); }},
}};

// --- lifeguard ---

void ReadBeachArea(Lifeguard& l, std::string_view label, object::ObjectStateReader& reader) {
    // Only the id is kept in the record. The writer in the table below saves beach_area and
    // nothing of beach_area_record.
    l.beach_area = reader.ReadInt(label);
    // The area record is looked up again from the id just read, so this line must come second:
    // before it, beach_area still holds the value from before the load. The reader's area callback
    // has to be set by the time a lifeguard is read.
    l.beach_area_record = reader.Callbacks().area(l.beach_area);
}

// Unlike the other five tables, this one has no class count row. The size is written by hand in
// every table: a row added without raising it fails to compile, while too large a number compiles
// and leaves blank entries at the end. Member access and label are paired within a row, so a
// renamed member needs its accessor changed, but a changed label no longer matches records saved
// under the old one.
constexpr std::array<RecordField<Lifeguard>, 29> kLifeguardFields = {{
    {"lifeguard.saving", F::kBool, [](Lifeguard& l) { return FieldRef(l.saving); }},
    {"lifeguard.rescue_then_death", F::kBool, [](Lifeguard& l) { return FieldRef(l.rescue_then_death); }},
    {"lifeguard.saving_guest", F::kInt, [](Lifeguard& l) { return FieldRef(l.saving_guest); }},
    {"lifeguard.beach_area", F::kCustom, nullptr,
     [](const Lifeguard& l, std::string_view label, object::ObjectStateWriter& w) { w.WriteInt(label, l.beach_area); },
     &ReadBeachArea},
    {"lifeguard.exit_point.x", F::kFloat, [](Lifeguard& l) { return FieldRef(l.exit_point.x); }},
    {"lifeguard.exit_point.y", F::kFloat, [](Lifeguard& l) { return FieldRef(l.exit_point.y); }},
    {"lifeguard.exit_point.z", F::kFloat, [](Lifeguard& l) { return FieldRef(l.exit_point.z); }},
    {"lifeguard.return_animation", F::kCustom, nullptr,
     [](const Lifeguard& l, std::string_view label, object::ObjectStateWriter& w) {
         // The lambda is needed because WriteName takes a bare name buffer, while a table row is
         // handed the whole lifeguard. It picks the member and passes the label through.
         WriteName(l.return_animation, label, w);
     },
     [](Lifeguard& l, std::string_view label, object::ObjectStateReader& r) { ReadName(l.return_animation, label, r); }},
    {"lifeguard.current_animation", F::kCustom, nullptr,
     [](const Lifeguard& l, std::string_view label, object::ObjectStateWriter& w) {
         WriteName(l.current_animation, label, w);
     },
     [](Lifeguard& l, std::string_view label, object::ObjectStateReader& r) {
         ReadName(l.current_animation, label, r);
     }},
    {"lifeguard.leave_state", F::kInt, [](Lifeguard& l) { return FieldRef(l.leave_state); }},
    {"lifeguard.stop_action", F::kBool, [](Lifeguard& l) { return FieldRef(l.stop_action); }},
    {"lifeguard.action_state", F::kInt, [](Lifeguard& l) { return FieldRef(l.action_state); }},
    {"lifeguard.attached", F::kCustom, nullptr,
     [](const Lifeguard& l, std::string_view label, object::ObjectStateWriter& w) {
         // Writing only looks at the sprite pointer through a const lifeguard; the exchange and
         // release of sprites happen on the reading side alone.
         object::WriteAttachedSprite(label, l.attached, w);
     },
     [](Lifeguard& l, std::string_view label, object::ObjectStateReader& r) {
         // The lifeguard goes in twice: as the owner, whose bare flag decides whether the old
         // sprite may go back to the bank, and through its attached pointer, which is taken by
         // reference so that it can be replaced.
         ReadAttached(l, l.attached, label, r);
     }},
    {"lifeguard.attached_offset_x", F::kInt, [](Lifeguard& l) { return FieldRef(l.attached_offset_x); }},
    {"lifeguard.attached_offset_y", F::kInt, [](Lifeguard& l) { return FieldRef(l.attached_offset_y); }},
    {"lifeguard.feedback_status", F::kInt, [](Lifeguard& l) { return FieldRef(l.feedback_status); }},
    {"lifeguard.required_feedback", F::kInt, [](Lifeguard& l) { return FieldRef(l.required_feedback); }},
    {"lifeguard.current_feedback", F::kInt, [](Lifeguard& l) { return FieldRef(l.current_feedback); }},
    {"lifeguard.saves", F::kInt, [](Lifeguard& l) { return FieldRef(l.saves); }},
    {"lifeguard.drowned", F::kInt, [](Lifeguard& l) { return FieldRef(l.drowned); }},
    {"lifeguard.guest_drowned", F::kBool, [](Lifeguard& l) { return FieldRef(l.guest_drowned); }},
    {"lifeguard.times_called_out", F::kInt, [](Lifeguard& l) { return FieldRef(l.times_called_out); }},
    {"lifeguard.times_path_blocked", F::kInt, [](Lifeguard& l) { return FieldRef(l.times_path_blocked); }},
    {"lifeguard.influence_area", F::kInt, [](Lifeguard& l) { return FieldRef(l.influence_area); }},
    {"lifeguard.in_my_area", F::kBool, [](Lifeguard& l) { return FieldRef(l.in_my_area); }},
    {"lifeguard.in_sea", F::kBool, [](Lifeguard& l) { return FieldRef(l.in_sea); }},
    {"lifeguard.entering_sea", F::kBool, [](Lifeguard& l) { return FieldRef(l.entering_sea); }},
    {"lifeguard.at_hotel", F::kFlag, [](Lifeguard& l) { return FieldRef(l.at_hotel); }},
    {"lifeguard.draw_guest", F::kFlag, [](Lifeguard& l) { return FieldRef(l.draw_guest); }},
}};

// --- mechanic ---

template <std::uint32_t Bit>
void WriteJobBit(const Mechanic& m, std::string_view label, object::ObjectStateWriter& writer) {
    // The masked word holds the bit's own value rather than 1, so it is compared with 0 first.
    // With jobs 6 and a Bit of 4, the mask gives 4 and the record gets 1; with jobs 3 it gives 0
    // and the record gets 0.
    writer.WriteBool(label, (m.jobs & Bit) != 0 ? 1 : 0);
}

// Bit 0 of the byte read replaces the job's bit; the word's other bits stay.
template <std::uint32_t Bit>
void ReadJobBit(Mechanic& m, std::string_view label, object::ObjectStateReader& reader) {
    // Only the lowest bit counts, so a byte of 3 reads as on and a byte of 2 as off.
    const bool on = (reader.ReadByte(label) & 1u) != 0;
    // With jobs 5 and a Bit of 2, on gives 7 and off gives 5. Setting and clearing are both
    // spelled out, so the loaded value wins over the old one either way.
    m.jobs = on ? (m.jobs | Bit) : (m.jobs & ~Bit);
}

// The mask is a template argument, not a parameter, because the row stores plain function pointers
// that cannot carry a value with them. Each mask thus gets its own pair of functions, and it has
// to be known at compile time.
template <std::uint32_t Bit>
constexpr RecordField<Mechanic> JobBit(std::string_view label) {
    return {label, F::kCustom, nullptr, &WriteJobBit<Bit>, &ReadJobBit<Bit>};
}

// Three bits of the single jobs word are saved here as three separate rows. Each reader touches
// just its own bit, so the rows do not disturb one another. Any further bit of jobs is neither
// saved nor changed by a load, so a new job kind needs its own JobBit row.
constexpr std::array<RecordField<Mechanic>, 19> kMechanicFields = {{
    Counter<Mechanic>("mechanic.class_count"),
    JobBit<kMechanicVandalism>("mechanic.vandalism"),
    JobBit<kMechanicBreakdowns>("mechanic.breakdown"),
    JobBit<kMechanicWatering>("mechanic.watering"),
    {"mechanic.found_repair", F::kBool, [](Mechanic& m) { return FieldRef(m.found_repair); }},
    {"mechanic.found_better_job", F::kBool, [](Mechanic& m) { return FieldRef(m.found_better_job); }},
    {"mechanic.last_task_time", F::kFloat, [](Mechanic& m) { return FieldRef(m.last_task_time); }},
    {"mechanic.feedback_status", F::kInt, [](Mechanic& m) { return FieldRef(m.feedback_status); }},
    {"mechanic.required_feedback", F::kInt, [](Mechanic& m) { return FieldRef(m.required_feedback); }},
    {"mechanic.current_feedback", F::kInt, [](Mechanic& m) { return FieldRef(m.current_feedback); }},
    {"mechanic.repair_type", F::kInt, [](Mechanic& m) { return FieldRef(m.repair_type); }},
    {"mechanic.watering_pos.x", F::kFloat, [](Mechanic& m) { return FieldRef(m.watering_pos.x); }},
    {"mechanic.watering_pos.y", F::kFloat, [](Mechanic& m) { return FieldRef(m.watering_pos.y); }},
    {"mechanic.watering_pos.z", F::kFloat, [](Mechanic& m) { return FieldRef(m.watering_pos.z); }},
    {"mechanic.inspections_today", F::kInt, [](Mechanic& m) { return FieldRef(m.inspections_today); }},
    {"mechanic.repairs_today", F::kInt, [](Mechanic& m) { return FieldRef(m.repairs_today); }},
    {"mechanic.vandals_today", F::kInt, [](Mechanic& m) { return FieldRef(m.vandals_today); }},
    {"mechanic.watered_today", F::kInt, [](Mechanic& m) { return FieldRef(m.watered_today); }},
    {"mechanic.action_state", F::kInt, [](Mechanic& m) { return FieldRef(m.action_state); }},
}};

// --- rep ---

constexpr std::size_t kCounterColumns = 5;
// One label serves all the rows of counters: the writer and the reader both use it again for each
// row, so the rows are told apart by their order and not by name.
constexpr const char* kCounterLabel = "rep.counters[]";

// Writes one JSON list per row, in the order of rep.counters. ReadCounters walks the rows in the
// same order, which is the only thing that ties a list to its row.
void WriteCounters(const Rep& rep, std::string_view label, object::ObjectStateWriter& writer) {
    for (const auto& row : rep.counters) {
        // A new list is made inside the loop, because the one from the previous row has been moved
        // from.
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const std::int32_t value : row) {
            list.push_back(static_cast<std::int64_t>(value));
        }
        // Child is asked once for every row under the same label, so a row is written even when
        // all its counters are 0. Skipping such a row would shift the later ones against the
        // reader.
        writer.Child(label) = std::move(list);
    }
}

// A missing row reads as zeros; a counter that is not an integer is
// reported under the list's label and reads as 0.
void ReadCounters(Rep& rep, std::string_view label, object::ObjectStateReader& reader) {
    // A list is asked for on every pass, even after an earlier one was missing, so the number of
    // requests always equals the number of rows.
    for (auto& row : rep.counters) {
        // The length asked for is 5, which is what makes the indexing below valid. If the rows of
        // rep.counters are ever widened, kCounterColumns must grow with them, since indexing a
        // const JSON array past its end is undefined.
        const nlohmann::json* list = reader.FixedList(label, kCounterColumns);
        for (std::size_t i = 0; i < row.size(); ++i) {
            // Each counter is assigned in both cases, so values the rep held before the load do
            // not survive it. The null test comes first because a missing list must not be
            // dereferenced. Only the faulty entry of a list becomes 0; its neighbours keep the
            // values read for them.
            row[i] = list != nullptr ? reader.ReadInteger(label, &(*list)[i]) : 0;
        }
    }
}

// WriteCounters and ReadCounters already take a Rep, so they go into their row directly, while the
// name and sprite helpers need lambdas to pick the member. Near the end guest_offset_y stands
// before guest_offset_x, the reverse of the other x and y pairs, so check the labels rather than
// the position when editing.
constexpr std::array<RecordField<Rep>, 22> kRepFields = {{
    Counter<Rep>("rep.class_count"),
    {"rep.talking_guest", F::kInt, [](Rep& r) { return FieldRef(r.talking_guest); }},
    {kCounterLabel, F::kCustom, nullptr, &WriteCounters, &ReadCounters},
    {"rep.return_animation", F::kCustom, nullptr,
     [](const Rep& r, std::string_view label, object::ObjectStateWriter& w) { WriteName(r.return_animation, label, w); },
     [](Rep& r, std::string_view label, object::ObjectStateReader& rd) { ReadName(r.return_animation, label, rd); }},
    {"rep.current_animation", F::kCustom, nullptr,
     [](const Rep& r, std::string_view label, object::ObjectStateWriter& w) { WriteName(r.current_animation, label, w); },
     [](Rep& r, std::string_view label, object::ObjectStateReader& rd) { ReadName(r.current_animation, label, rd); }},
    {"rep.leave_state", F::kInt, [](Rep& r) { return FieldRef(r.leave_state); }},
    {"rep.stop_action", F::kBool, [](Rep& r) { return FieldRef(r.stop_action); }},
    {"rep.action_state", F::kInt, [](Rep& r) { return FieldRef(r.action_state); }},
    {"rep.attached", F::kCustom, nullptr,
     [](const Rep& r, std::string_view label, object::ObjectStateWriter& w) {
         // The same helper saves the lifeguard's sprite, so a change to how sprites are written
         // affects both kinds.
         object::WriteAttachedSprite(label, r.attached, w);
     },
     [](Rep& r, std::string_view label, object::ObjectStateReader& rd) {
         // Follows the lifeguard's replacement rule, with the rep's own bare flag deciding about
         // the release.
         ReadAttached(r, r.attached, label, rd);
     }},
    {"rep.attached_offset_x", F::kInt, [](Rep& r) { return FieldRef(r.attached_offset_x); }},
    {"rep.attached_offset_y", F::kInt, [](Rep& r) { return FieldRef(r.attached_offset_y); }},
    {"rep.feedback_status", F::kInt, [](Rep& r) { return FieldRef(r.feedback_status); }},
    {"rep.required_feedback", F::kInt, [](Rep& r) { return FieldRef(r.required_feedback); }},
    {"rep.current_feedback", F::kInt, [](Rep& r) { return FieldRef(r.current_feedback); }},
    {"rep.guests_talked_to_today", F::kInt, [](Rep& r) { return FieldRef(r.guests_talked_to_today); }},
    {"rep.min_talk_time", F::kInt, [](Rep& r) { return FieldRef(r.min_talk_time); }},
    {"rep.max_talk_time", F::kInt, [](Rep& r) { return FieldRef(r.max_talk_time); }},
    {"rep.time_with_guests", F::kFloat, [](Rep& r) { return FieldRef(r.time_with_guests); }},
    {"rep.sent_to_guest", F::kBool, [](Rep& r) { return FieldRef(r.sent_to_guest); }},
    {"rep.guest_offset_y", F::kFloat, [](Rep& r) { return FieldRef(r.guest_offset_y); }},
    {"rep.guest_offset_x", F::kFloat, [](Rep& r) { return FieldRef(r.guest_offset_x); }},
    {"rep.guest_opinion_value", F::kInt, [](Rep& r) { return FieldRef(r.guest_opinion_value); }},
}};

// --- security guard ---

constexpr std::array<RecordField<SecurityGuard>, 32> kSecurityFields = {{
    Counter<SecurityGuard>("security.class_count"),
    {"security.offender", F::kInt, [](SecurityGuard& s) { return FieldRef(s.offender); }},
    {"security.fight_with", F::kInt, [](SecurityGuard& s) { return FieldRef(s.fight_with); }},
    {"security.tolerance", F::kFloat, [](SecurityGuard& s) { return FieldRef(s.tolerance); }},
    {"security.tolerance_level", F::kUnsigned, [](SecurityGuard& s) { return FieldRef(s.tolerance_level); }},
    {"security.severity", F::kUnsigned, [](SecurityGuard& s) { return FieldRef(s.severity); }},
    {"security.action", F::kUnsigned, [](SecurityGuard& s) { return FieldRef(s.action); }},
    {"security.double_fine", F::kBool, [](SecurityGuard& s) { return FieldRef(s.double_fine); }},
    {"security.misdemeanour_found", F::kBool, [](SecurityGuard& s) { return FieldRef(s.misdemeanour_found); }},
    {"security.should_reprimand", F::kBool, [](SecurityGuard& s) { return FieldRef(s.should_reprimand); }},
    {"security.should_detain", F::kBool, [](SecurityGuard& s) { return FieldRef(s.should_detain); }},
    {"security.not_enough_bins", F::kBool, [](SecurityGuard& s) { return FieldRef(s.not_enough_bins); }},
    {"security.misdemeanour_pos.x", F::kFloat, [](SecurityGuard& s) { return FieldRef(s.misdemeanour_pos.x); }},
    {"security.misdemeanour_pos.y", F::kFloat, [](SecurityGuard& s) { return FieldRef(s.misdemeanour_pos.y); }},
    {"security.misdemeanour_pos.z", F::kFloat, [](SecurityGuard& s) { return FieldRef(s.misdemeanour_pos.z); }},
    {"security.minor_fines_today", F::kUnsigned, [](SecurityGuard& s) { return FieldRef(s.minor_fines_today); }},
    {"security.serious_fines_today", F::kUnsigned, [](SecurityGuard& s) { return FieldRef(s.serious_fines_today); }},
    {"security.vandals", F::kUnsigned, [](SecurityGuard& s) { return FieldRef(s.vandals); }},
    {"security.fights", F::kUnsigned, [](SecurityGuard& s) { return FieldRef(s.fights); }},
    {"security.jailed", F::kUnsigned, [](SecurityGuard& s) { return FieldRef(s.jailed); }},
    {"security.feedback_status", F::kInt, [](SecurityGuard& s) { return FieldRef(s.feedback_status); }},
    {"security.required_feedback", F::kInt, [](SecurityGuard& s) { return FieldRef(s.required_feedback); }},
    {"security.current_feedback", F::kInt, [](SecurityGuard& s) { return FieldRef(s.current_feedback); }},
    {"security.action_state", F::kInt, [](SecurityGuard& s) { return FieldRef(s.action_state); }},
    {"security.minor_fine_amount", F::kFloat, [](SecurityGuard& s) { return FieldRef(s.minor_fine_amount); }},
    {"security.serious_fine_amount", F::kFloat, [](SecurityGuard& s) { return FieldRef(s.serious_fine_amount); }},
    {"security.fine_total_today", F::kFloat, [](SecurityGuard& s) { return FieldRef(s.fine_total_today); }},
    {"security.fine_offset.x", F::kFloat, [](SecurityGuard& s) { return FieldRef(s.fine_offset.x); }},
    {"security.fine_offset.y", F::kFloat, [](SecurityGuard& s) { return FieldRef(s.fine_offset.y); }},
    {"security.fine_offset.z", F::kFloat, [](SecurityGuard& s) { return FieldRef(s.fine_offset.z); }},
    {"security.fine_level", F::kInt, [](SecurityGuard& s) { return FieldRef(s.fine_level); }},
    {"security.cautioned", F::kUnsigned, [](SecurityGuard& s) { return FieldRef(s.cautioned); }},
}};

// Kind and N are both worked out from the table passed in, so a caller names only the table, and
// the table decides which class the member is tested for.
template <typename Kind, std::size_t N>
bool WriteIf(const Staff& staff, const std::array<RecordField<Kind>, N>& fields, object::ObjectStateWriter& writer) {
    // The cast looks at the real C++ class and gives null when it does not fit; staff.type plays
    // no part here.
    const auto* kind = dynamic_cast<const Kind*>(&staff);
    if (kind != nullptr) {
        object::WriteFields<Kind>(fields, *kind, writer);
    }
    // Tells whether the member was of this kind, not whether the writing went well. WriteKindState
    // relies on this to stop at the first match.
    return kind != nullptr;
}

// Counterpart of WriteIf on a member that may be changed. It fills in an existing object and
// cannot create one, so the member must already be of the right class before its record is read.
template <typename Kind, std::size_t N>
bool ReadIf(Staff& staff, const std::array<RecordField<Kind>, N>& fields, object::ObjectStateReader& reader) {
    auto* kind = dynamic_cast<Kind*>(&staff);
    if (kind != nullptr) {
        object::ReadFields<Kind>(fields, *kind, reader);
    }
    // True even if some fields could not be read, so a bad record does not make ReadKindState try
    // the same member as another kind.
    return kind != nullptr;
}

}  // namespace

// For callers that already know the class, so there is no cast and no test of the type. The table
// is the same one WriteKindState uses, so both ways give the same fields. Its accessors take a
// non-const Builder although writing starts from a const one, so an accessor must only refer to
// its member and never change anything.
void WriteBuilderState(const Builder& b, object::ObjectStateWriter& w) { object::WriteFields<Builder>(kBuilderFields, b, w); }
// Reads through the table used for writing, so one new row is enough to have a member both saved
// and loaded.
void ReadBuilderState(Builder& b, object::ObjectStateReader& r) { object::ReadFields<Builder>(kBuilderFields, b, r); }
void WriteCleanerState(const Cleaner& c, object::ObjectStateWriter& w) { object::WriteFields<Cleaner>(kCleanerFields, c, w); }
void ReadCleanerState(Cleaner& c, object::ObjectStateReader& r) { object::ReadFields<Cleaner>(kCleanerFields, c, r); }
void WriteLifeguardState(const Lifeguard& l, object::ObjectStateWriter& w) {
    object::WriteFields<Lifeguard>(kLifeguardFields, l, w);
}
// Does more than fill in values: it looks up beach_area_record through the reader's callback and
// may exchange the attached sprite. The bare flag must be right beforehand, because it decides
// whether the old sprite is released.
void ReadLifeguardState(Lifeguard& l, object::ObjectStateReader& r) { object::ReadFields<Lifeguard>(kLifeguardFields, l, r); }
void WriteMechanicState(const Mechanic& m, object::ObjectStateWriter& w) {
    object::WriteFields<Mechanic>(kMechanicFields, m, w);
}
// Changes the jobs word bit by bit, so any bit without a row keeps the value it had before this
// call.
void ReadMechanicState(Mechanic& m, object::ObjectStateReader& r) { object::ReadFields<Mechanic>(kMechanicFields, m, r); }
void WriteRepState(const Rep& rep, object::ObjectStateWriter& w) { object::WriteFields<Rep>(kRepFields, rep, w); }
// As with the lifeguard, the bare flag must be set before this call, since the attached sprite may
// be replaced during it.
void ReadRepState(Rep& rep, object::ObjectStateReader& r) { object::ReadFields<Rep>(kRepFields, rep, r); }
void WriteSecurityState(const SecurityGuard& s, object::ObjectStateWriter& w) {
    object::WriteFields<SecurityGuard>(kSecurityFields, s, w);
}
void ReadSecurityState(SecurityGuard& s, object::ObjectStateReader& r) {
    object::ReadFields<SecurityGuard>(kSecurityFields, s, r);
}

// Picks the field table for a member whose class the caller does not know. The chain at the end
// stops at the first match: for a mechanic the builder, cleaner and lifeguard casts fail, the
// mechanic's fields are written, and rep and guard are not tried. A member that fits none of the
// six writes nothing, and no error is raised here.
void WriteKindState(const Staff& staff, object::ObjectStateWriter& writer) {
    // The two service classes are told apart by type code, not by a cast, and are tested first, so
    // they never reach the chain below.
    if (staff.type == kServiceStaffClass || staff.type == kSnootyStaffClass) {
        WriteServiceState(staff, writer);
        return;
    }
    (void)(WriteIf(staff, kBuilderFields, writer) || WriteIf(staff, kCleanerFields, writer) ||
           WriteIf(staff, kLifeguardFields, writer) || WriteIf(staff, kMechanicFields, writer) ||
           WriteIf(staff, kRepFields, writer) || WriteIf(staff, kSecurityFields, writer));
}

// Makes the same choice in the same order as WriteKindState, so a member reads back the fields it
// wrote. The two must be changed together: a kind added to one alone would be saved and not
// loaded, or the other way round.
void ReadKindState(Staff& staff, object::ObjectStateReader& reader) {
    // The type must already be set on the member when this runs, as nothing before this test reads
    // it from the record. With another type code the member would go to the casts below instead of
    // ReadServiceState.
    if (staff.type == kServiceStaffClass || staff.type == kSnootyStaffClass) {
        ReadServiceState(staff, reader);
        return;
    }
    (void)(ReadIf(staff, kBuilderFields, reader) || ReadIf(staff, kCleanerFields, reader) ||
           ReadIf(staff, kLifeguardFields, reader) || ReadIf(staff, kMechanicFields, reader) ||
           ReadIf(staff, kRepFields, reader) || ReadIf(staff, kSecurityFields, reader));
}

}  // namespace tdm::staff
