// The guest's records in a save document: "guest" by one field table, the
// late members, and the record row of class 3.
#include <array>
#include <cstdint>

#include "context/GameContext.h"
#include "foundation/FatalInvariant.h"
#include "guest/Guest.h"
#include "guest/GuestRecords.h"
#include "guest/GuestStateReader.h"
#include "object/Manager.h"
#include "object/MoverRecord.h"
#include "object/ObjectRecordTable.h"
#include "object/ObjectRecords.h"
#include "object/ObjectStateWriter.h"
#include "object/RecordFields.h"
#include "object/SavedObjectFields.h"
#include "object/SpriteBankServices.h"
#include "save/JsonFloatCodec.h"

namespace tdm::guest {

namespace {

using object::FieldRef;
using F = object::FieldForm;

// The guest and, while reading, its reader: the table's custom rows reach
// both.
struct GuestView {
    // Not owned. When writing, the pointer comes from a const guest through a cast, so the write
    // functions of the rows must leave the guest unchanged.
    Guest* guest = nullptr;
    // Null while writing, because WriteGuestState builds the view without a reader. Only the read
    // functions of a row may use it.
    GuestStateReader* reader = nullptr;
};
using Row = object::RecordField<GuestView>;
using W = object::ObjectStateWriter;
using R = object::ObjectStateReader;

// The animation buffers of the live guest keep at most 39 bytes.
constexpr std::size_t kTextSize = kAnimationNameBytes;

// Builds a custom row for a float array. Member and N are template arguments, so the lambdas
// capture nothing and can be held as plain function pointers in a constexpr table. N must not
// exceed the array's length, since only data() and the count are passed on.
template <auto Member, std::size_t N>
constexpr Row FloatGroup(std::string_view label) {
    return {label, F::kCustom, nullptr,
            [](const GuestView& v, std::string_view l, W& w) { w.WriteFloatArray(l, (v.guest->*Member).data(), N); },
            [](GuestView& v, std::string_view l, R&) { v.reader->ReadFloatGroup(l, (v.guest->*Member).data(), N); }};
}

// The integer counterpart of FloatGroup. It reads through the shared object reader, not through
// the guest reader, so any special treatment the guest reader gives to its own values does not
// apply to these lists.
template <auto Member, std::size_t N>
constexpr Row IntList(std::string_view label) {
    return {label, F::kCustom, nullptr,
            [](const GuestView& v, std::string_view l, W& w) { w.WriteIntArray(l, (v.guest->*Member).data(), N); },
            [](GuestView& v, std::string_view l, R& r) { r.ReadIntArray(l, (v.guest->*Member).data(), N); }};
}

// Writing and reading pass the same limit, kTextSize. Keep the two in step, or a text written
// under one limit would be read back under another.
template <auto Member>
constexpr Row Text(std::string_view label) {
    return {label, F::kCustom, nullptr,
            [](const GuestView& v, std::string_view l, W& w) {
                const std::string& text = v.guest->*Member;
                w.WriteText(l, text.c_str(), kTextSize);
            },
            [](GuestView& v, std::string_view l, R&) { v.reader->ReadText(l, v.guest->*Member, kTextSize); }};
}

// An i32 member read through the guest reader (the building kinds' rule).
template <auto Member>
constexpr Row Int(std::string_view label) {
    return {label, F::kCustom, nullptr, [](const GuestView& v, std::string_view l, W& w) { w.WriteInt(l, v.guest->*Member); },
            [](GuestView& v, std::string_view l, R&) { v.guest->*Member = v.reader->ReadInt(l); }};
}

// The value is read as a signed integer and then cast, so a negative reading wraps modulo 2^32: a
// stored -1 becomes 4294967295.
template <auto Member>
constexpr Row Unsigned(std::string_view label) {
    return {label, F::kCustom, nullptr,
            [](const GuestView& v, std::string_view l, W& w) { w.WriteUnsigned(l, v.guest->*Member); },
            [](GuestView& v, std::string_view l, R&) {
                v.guest->*Member = static_cast<std::uint32_t>(v.reader->ReadInt(l));
            }};
}

// Has no write or read function of its own. The row only hands out a reference to the member, and
// the form kFloat tells the shared field code how to treat it.
template <auto Member>
constexpr Row Float(std::string_view label) {
    return {label, F::kFloat, [](GuestView& v) { return FieldRef(v.guest->*Member); }};
}

// The form is a parameter because the table stores some members as kBool and others as kFlag. It
// has to be chosen per row and is not derived from the member's type.
template <auto Member>
constexpr Row Bool(std::string_view label, F form = F::kBool) {
    return {label, form, [](GuestView& v) { return FieldRef(v.guest->*Member); }};
}

// K picks the walk point and Axis the coordinate; a letter other than 'x' or 'y' means z. The
// conditional yields the coordinate itself and not a copy, so a value read through the reference
// lands in the guest.
template <std::size_t K, char Axis>
constexpr Row WalkAxis(std::string_view label) {
    return {label, F::kFloat, [](GuestView& v) {
                object::WorldPoint& p = v.guest->walk_points_of_guest[K];
                return FieldRef(Axis == 'x' ? p.x : Axis == 'y' ? p.y : p.z);
            }};
}

// Passed to ReadAttachedSprite as the way to dispose of the sprite instance that was attached
// before. Without bank services it does nothing.
void ReleaseToBank(object::SpriteInstance* former) {
    if (object::SpriteBankServices* bank = object::GetSpriteBankServices(); bank != nullptr) {
        bank->ReleaseInstance(former);
    }
}

// Whether the guest is one of the live object manager's; a bare guest is
// nobody's, and asking the manager about it would count a query.
bool IsLive(const Guest& guest) {
    if (guest.bare) {
        return false;
    }
    const object::Manager* objects = game::GetObjectManager();
    // Compares the address and not just the id: a guest that carries the same id as a managed one
    // but is a different object does not count as live.
    return objects != nullptr && objects->FindById(guest.id) == &guest;
}

// One table drives both writing and reading, so a new row takes effect in both directions at once.
// The three walk points repeat the same three labels, so a label alone does not identify such a
// row; its position does: x, y, z of point 0, then of point 1, then of point 2. The member `worst`
// has no row here although `worst_type` and `worst_score` do, because WriteGuestExtras stores it
// with the other late members.
constexpr auto kGuestRows = std::to_array<Row>({
    FloatGroup<&Guest::tolerance, 2 * kOpinionCount>("guest.tolerance"),
    FloatGroup<&Guest::person, kPreferenceCount>("guest.person"),
    FloatGroup<&Guest::desires, kDesireCount>("guest.desires"),
    FloatGroup<&Guest::opinion, kOpinionCount>("guest.opinion"),
    {"guest.rides.last", F::kCustom, nullptr,
     [](const GuestView& v, std::string_view l, W& w) { w.WriteIntArray(l, v.guest->rides.last.data(), 5); },
     [](GuestView& v, std::string_view l, R& r) { r.ReadIntArray(l, v.guest->rides.last.data(), 5); }},
    {"guest.rides.start", F::kCustom, nullptr,
     [](const GuestView& v, std::string_view l, W& w) { w.WriteInt(l, v.guest->rides.start); },
     [](GuestView& v, std::string_view l, R&) { v.guest->rides.start = v.reader->ReadInt(l); }},
    {"guest.rides.end", F::kCustom, nullptr,
     [](const GuestView& v, std::string_view l, W& w) { w.WriteInt(l, v.guest->rides.end); },
     [](GuestView& v, std::string_view l, R&) { v.guest->rides.end = v.reader->ReadInt(l); }},
    IntList<&Guest::inventory, 5>("guest.inventory"),
    Int<&Guest::desired_commodity_slot>("guest.desired_commodity_slot"),
    Int<&Guest::vehicle>("guest.vehicle"),
    Bool<&Guest::activity>("guest.activity", F::kFlag),
    Bool<&Guest::stop_action>("guest.stop_action", F::kFlag),
    WalkAxis<0, 'x'>("guest.walk_points[].x"),
    WalkAxis<0, 'y'>("guest.walk_points[].y"),
    WalkAxis<0, 'z'>("guest.walk_points[].z"),
    WalkAxis<1, 'x'>("guest.walk_points[].x"),
    WalkAxis<1, 'y'>("guest.walk_points[].y"),
    WalkAxis<1, 'z'>("guest.walk_points[].z"),
    WalkAxis<2, 'x'>("guest.walk_points[].x"),
    WalkAxis<2, 'y'>("guest.walk_points[].y"),
    WalkAxis<2, 'z'>("guest.walk_points[].z"),
    Int<&Guest::walk_point>("guest.walk_point"),
    Float<&Guest::drunk>("guest.drunk"),
    Int<&Guest::oxygen>("guest.oxygen"),
    Float<&Guest::cash>("guest.cash"),
    {"guest.name", F::kCustom, nullptr,
     [](const GuestView& v, std::string_view l, W& w) { w.WriteWideText(l, v.guest->display_name.c_str()); },
     [](GuestView& v, std::string_view l, R&) { v.reader->ReadName(l, v.guest->display_name); }},
    Float<&Guest::happiness>("guest.happiness"),
    Text<&Guest::walk_animation>("guest.walk_animation"),
    Text<&Guest::stand_animation>("guest.stand_animation"),
    Bool<&Guest::fidget>("guest.fidget"),
    Text<&Guest::current_animation>("guest.current_animation"),
    Text<&Guest::return_animation>("guest.return_animation"),
    Int<&Guest::leave_state>("guest.leave_state"),
    {"guest.attached", F::kCustom, nullptr,
     [](const GuestView& v, std::string_view l, W& w) { object::WriteAttachedSprite(l, v.guest->attached, w); },
     [](GuestView& v, std::string_view l, R&) {
         // Only a live guest gives its former sprite back to the bank. For a bare guest, or one
         // the manager does not know under this address, the callback is null and ReleaseToBank is
         // not involved.
         v.reader->ReadAttachedSprite(l, v.guest->attached, IsLive(*v.guest) ? &ReleaseToBank : nullptr);
     }},
    Int<&Guest::event>("guest.event"),
    Int<&Guest::action_state>("guest.action_state"),
    Int<&Guest::repeat_action>("guest.repeat_action"),
    Int<&Guest::attached_offset_x>("guest.attached_offset_x"),
    Int<&Guest::attached_offset_y>("guest.attached_offset_y"),
    Int<&Guest::fight_person>("guest.fight_person"),
    Int<&Guest::activity_person>("guest.activity_person"),
    Bool<&Guest::just_littered>("guest.just_littered"),
    Float<&Guest::time_littered>("guest.time_littered"),
    Int<&Guest::staying_at>("guest.staying_at"),
    Float<&Guest::wake_time>("guest.wake_time"),
    Float<&Guest::bed_time>("guest.bed_time"),
    Int<&Guest::nights_to_stay>("guest.nights_to_stay"),
    Int<&Guest::day_arrived>("guest.day_arrived"),
    Float<&Guest::time_arrived>("guest.time_arrived"),
    Float<&Guest::time_to_leave>("guest.time_to_leave"),
    IntList<&Guest::last_ids, 2>("guest.last_ids"),
    {"guest.last_activity", F::kCustom, nullptr,
     [](const GuestView& v, std::string_view l, W& w) { w.WriteByteArray(l, v.guest->last_activity.data(), 2); },
     [](GuestView& v, std::string_view l, R&) { v.reader->ReadByteList(l, v.guest->last_activity.data(), 2); }},
    Int<&Guest::array_pos>("guest.array_pos"),
    Float<&Guest::sunburn>("guest.sunburn"),
    Int<&Guest::lotion>("guest.lotion"),
    Bool<&Guest::applied_lotion>("guest.applied_lotion", F::kFlag),
    Bool<&Guest::best_spot_opinion>("guest.best_spot_opinion", F::kFlag),
    Int<&Guest::best>("guest.best"),
    Int<&Guest::best_type>("guest.best_type"),
    Float<&Guest::best_score>("guest.best_score"),
    Bool<&Guest::worst_spot_opinion>("guest.worst_spot_opinion", F::kFlag),
    Int<&Guest::worst_type>("guest.worst_type"),
    Float<&Guest::worst_score>("guest.worst_score"),
    Int<&Guest::current>("guest.current"),
    Int<&Guest::current_type>("guest.current_type"),
    Float<&Guest::current_score>("guest.current_score"),
    Float<&Guest::price_score>("guest.price_score"),
    Float<&Guest::queue_score>("guest.queue_score"),
    Float<&Guest::safety_score>("guest.safety_score"),
    Float<&Guest::clean_score>("guest.clean_score"),
    Bool<&Guest::missed_purchase>("guest.missed_purchase"),
    Float<&Guest::food_ill>("guest.food_ill"),
    Bool<&Guest::ill>("guest.ill"),
    Bool<&Guest::last_good>("guest.last_good"),
    Bool<&Guest::last_bad>("guest.last_bad"),
    Bool<&Guest::has_sat_down>("guest.has_sat_down"),
    Bool<&Guest::leaving_early>("guest.leaving_early"),
    IntList<&Guest::thoughts, kThoughtCount>("guest.thoughts"),
    Unsigned<&Guest::offence_state>("guest.offence_state"),
    Float<&Guest::time_of_offence>("guest.time_of_offence"),
    Float<&Guest::last_update>("guest.last_update"),
});

// Turns a record row's general object into a guest. The row is chosen by class id, so an object
// that is no guest means the id and the object disagree, and that is fatal. The dereference at the
// end relies on the fatal call not returning.
Guest& GuestOf(object::Base& object) {
    Guest* guest = AsGuest(&object);
    if (guest == nullptr) {
        foundation::FatalInvariant("guest.record", "a guest class id on another object");
    }
    return *guest;
}

// Writes the table's fields first, then the moving and base parts, and last the late members.
// Those go as plain JSON keys into the child "guest" and bypass the field table.
void WriteEntry(const object::Base& object, object::ObjectStateWriter& writer) {
    // Writing only reads through the members.
    const Guest& guest = GuestOf(const_cast<object::Base&>(object));
    WriteGuestState(guest, writer);
    object::WriteMovingAndBase(guest, writer);
    WriteGuestExtras(guest, writer.Child("guest"));
}

// Reads the table's fields and then the moving and base parts, but stops after the first part if
// the reader has failed by then. The late members are not read here; ApplyGuestExtras takes them
// from a JSON record in a separate call.
void ReadEntry(object::Base& object, object::ObjectStateReader& reader) {
    Guest& guest = GuestOf(object);
    GuestStateReader guest_reader(reader);
    ReadGuestState(guest, guest_reader);
    if (!reader.Failed()) {
        object::ReadMovingAndBase(guest, reader);
    }
}

}  // namespace

void WriteGuestState(const Guest& guest, object::ObjectStateWriter& writer) {
    // Writing only reads through the view.
    const GuestView view{const_cast<Guest*>(&guest), nullptr};
    object::WriteFields<GuestView>(kGuestRows, view, writer);
}

// The view carries the guest reader for the custom rows, while the shared field code gets the
// object reader underneath it. Nothing is returned, so a caller has to ask the reader whether it
// failed, as ReadEntry does.
void ReadGuestState(Guest& guest, GuestStateReader& reader) {
    GuestView view{&guest, &reader};
    object::ReadFields<GuestView>(kGuestRows, view, reader.Reader());
}

// The keys must stay the same as those ApplyGuestExtras looks for, since a key it does not find is
// skipped without an error.
void WriteGuestExtras(const Guest& guest, nlohmann::ordered_json& record) {
    record["topless"] = static_cast<std::uint64_t>(guest.topless);
    record["times_blocked"] = static_cast<std::int64_t>(guest.times_blocked);
    record["mood_icon_time"] = save::FloatToJsonValue(guest.mood_icon_time);
    record["worst"] = static_cast<std::int64_t>(guest.worst);
}

// Each key is optional, and a missing one leaves its member as it was. Values are stored as they
// are parsed, so if "worst" has the wrong type, the other three may already be set when false
// comes back. A caller that gets false should not take the guest as unchanged.
bool ApplyGuestExtras(Guest& guest, const nlohmann::json& record, std::string& error) {
    try {
        if (const auto it = record.find("topless"); it != record.end()) {
            // Keeps only the low byte, so 257 becomes 1 and -1 becomes 255.
            guest.topless = static_cast<std::uint8_t>(it->get<std::int64_t>() & 0xFF);
        }
        if (const auto it = record.find("times_blocked"); it != record.end()) {
            guest.times_blocked = it->get<std::int32_t>();
        }
        if (const auto it = record.find("mood_icon_time"); it != record.end()) {
            guest.mood_icon_time = object::LateJsonFloat(*it);
        }
        if (const auto it = record.find("worst"); it != record.end()) {
            guest.worst = it->get<std::int32_t>();
        }
    } catch (const nlohmann::json::exception& e) {
        // Only the JSON library's own exceptions end up as an error text and false. Other
        // exceptions pass through to the caller.
        error = e.what();
        return false;
    }
    return true;
}

// The two entry functions are local to this file, so this row is how the shared record code
// reaches them. It has to be installed before guest records are written or read through the record
// table.
void InstallGuestRecordRow() { object::SetObjectRecordRow(object::kGuestClass, {&WriteEntry, &ReadEntry, nullptr}); }

}  // namespace tdm::guest
