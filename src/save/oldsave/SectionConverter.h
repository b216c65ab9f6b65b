// The generic converter of old-save records into members of a save document.
//
// For a section, or a run of an object's records, every record's label is
// looked up in a field table (FieldLookup.h), its value converted by the
// row's kind and written at the row's member path, the label's list indexes
// filling the path's "[]" markers from the left. Rows of kind Special go to
// a handler the caller supplies. The conversion is strict: a label no row
// knows, a member written twice, a list element out of order, a flag that is
// not 0 or 1, or a catalogue position the catalogue lacks stops it with one
// error text in the context, "<section>.<raw label>: ...".
//
// The output is an ordered JSON object: members keep the order in which they
// were first written. What was written before a failure stays in it (the
// caller discards the document).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "save/oldsave/ConversionContext.h"
#include "save/oldsave/FieldTable.h"
#include "save/oldsave/RecordGroup.h"

namespace tdm::convert {

// A non-owning reference to the handler of a section's Special rows: a
// callable taking (record, row) and answering whether the conversion goes
// on; on false it has set the error text (FailConversion). The callable must
// outlive the reference, which is meant to live as a parameter only. A
// default-constructed reference is no handler: Special rows are then skipped.
class SpecialFieldHandler {
public:
    SpecialFieldHandler() = default;

    template <typename Handler>
    requires(!std::is_same_v<std::remove_cvref_t<Handler>, SpecialFieldHandler> &&
             std::is_invocable_r_v<bool, Handler&, const LabelledRecord&, const FieldRow&>)
        SpecialFieldHandler(Handler&& handler)  // NOLINT: converts implicitly at the call
        : object_(const_cast<void*>(static_cast<const void*>(&handler))),
          call_([](void* object, const LabelledRecord& record, const FieldRow& row) -> bool {
              return (*static_cast<std::remove_reference_t<Handler>*>(object))(record, row);
          }) {}

    explicit operator bool() const { return call_ != nullptr; }

    [[nodiscard]] bool operator()(const LabelledRecord& record, const FieldRow& row) const {
        return call_(object_, record, row);
    }

private:
    void* object_ = nullptr;
    bool (*call_)(void*, const LabelledRecord&, const FieldRow&) = nullptr;
};

// Converts `records` in order into `output` with `table`; `section` begins
// every error text (a section's name, or the object prefix for an object's
// run). Occurrence counts start from 0 with each call. After the last record
// every AppendU32 row of the table itself that wrote nothing gives its member
// as an empty list. True when every record converted; false with the
// context's error text set. A member path that runs into a value that is not
// an object, or an AppendU32 member that is not a list, raises the JSON
// library's type error, which the caller handles.
[[nodiscard]] bool ConvertSection(ConversionContext& context, std::string_view section,
                                  std::span<const LabelledRecord> records, FieldTable table,
                                  nlohmann::ordered_json& output, SpecialFieldHandler handler = {});

// ConvertSection on the records of the first section of the context's save
// named exactly `section`; "no <section> section" when there is none.
[[nodiscard]] bool ConvertSectionByName(ConversionContext& context, std::string_view section,
                                        FieldTable table, nlohmann::ordered_json& output,
                                        SpecialFieldHandler handler = {});

// Writes `value` into `object` at the "."-separated member path, the list
// markers "[]" taking `indexes` from the left. A null value on the way
// becomes an object (or, for a list at index 0, an empty list). False when
// the place is already written, a list element comes out of order (index
// above the list's size), an index is missing or a list is not a list; the
// value is then dropped. A path through a value that is neither null nor an
// object raises the JSON library's type error 305.
[[nodiscard]] bool WriteMemberPath(nlohmann::ordered_json& object, std::string_view path,
                                   std::span<const std::uint32_t> indexes, nlohmann::ordered_json value);

}  // namespace tdm::convert
