// The kind table of the gameplay commands: for each of the 36 kinds, in kind
// order, its text name and its field list (field name and record member, in
// record order).
//
// This one table drives everything that walks a command's fields: writing its
// text form, reading it back field by field, and any other visitor of a
// record. Writing and reading follow the same list, so the order of the
// written items and the order in which fields are read are always the record
// order. A kind without fields ("resume-game") has an empty list.
//
// Field names are the names of the text form and are matched byte for byte.
// The same name can mean different types in different kinds ("x" is a tile
// column in "place-building" and a float in "send-staff"), so a field is
// always read with the type of its member.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

#include "context/commands/GameCommand.h"

namespace tdm::game {

// One field of a kind: its text name and the record member holding it.
template <class Record, class Member>
struct CommandField {
    std::string_view name;
    Member Record::*member;
};

// One kind: its text name and its fields in record order.
template <class Record, class... Members>
struct CommandKind {
    using RecordType = Record;
    std::string_view name;
    std::tuple<CommandField<Record, Members>...> fields;
};

namespace detail {

template <class Record, class... Members>
constexpr CommandKind<Record, Members...> Kind(std::string_view name, CommandField<Record, Members>... fields) {
    return CommandKind<Record, Members...>{name, {fields...}};
}

template <class Record, class Member>
constexpr CommandField<Record, Member> Field(std::string_view name, Member Record::*member) {
    return CommandField<Record, Member>{name, member};
}

}  // namespace detail

// The kind table, in kind order (the order of the GameCommand alternatives).
inline constexpr auto kCommandKinds = [] {
    using namespace commands;
    using detail::Field;
    using detail::Kind;
    return std::make_tuple(
        Kind("place-building", Field("key", &PlaceBuilding::key), Field("x", &PlaceBuilding::x),
             Field("y", &PlaceBuilding::y), Field("dir", &PlaceBuilding::dir)),
        Kind("place-scenery", Field("key", &PlaceScenery::key), Field("x", &PlaceScenery::x),
             Field("y", &PlaceScenery::y), Field("dir", &PlaceScenery::dir)),
        Kind("paint-surface", Field("key", &PaintSurface::key), Field("x", &PaintSurface::x),
             Field("y", &PaintSurface::y)),
        Kind("dozer", Field("x", &Dozer::x), Field("y", &Dozer::y)),
        Kind("demolish", Field("object", &Demolish::object)),
        Kind("hire-staff", Field("profession", &HireStaff::profession)),
        Kind("dismiss-staff", Field("staff", &DismissStaff::staff)),
        Kind("set-staff-wage", Field("staff", &SetStaffWage::staff), Field("wage", &SetStaffWage::wage)),
        Kind("copy-staff-wage", Field("staff", &CopyStaffWage::staff), Field("wage", &CopyStaffWage::wage)),
        Kind("set-staff-shift", Field("staff", &SetStaffShift::staff), Field("start", &SetStaffShift::start),
             Field("end", &SetStaffShift::end)),
        Kind("send-staff", Field("staff", &SendStaff::staff), Field("x", &SendStaff::x), Field("y", &SendStaff::y),
             Field("z", &SendStaff::z)),
        Kind("send-staff-to", Field("staff", &SendStaffTo::staff), Field("target", &SendStaffTo::target)),
        Kind("set-building-open", Field("building", &SetBuildingOpen::building),
             Field("open", &SetBuildingOpen::open)),
        Kind("call-repair", Field("building", &CallRepair::building)),
        Kind("call-cleaner", Field("building", &CallCleaner::building)),
        Kind("set-price", Field("building", &SetPrice::building), Field("slot", &SetPrice::slot),
             Field("price", &SetPrice::price)),
        Kind("set-event-price", Field("building", &SetEventPrice::building), Field("slot", &SetEventPrice::slot),
             Field("price", &SetEventPrice::price)),
        Kind("set-beer", Field("building", &SetBeer::building), Field("key", &SetBeer::key)),
        Kind("set-show", Field("building", &SetShow::building), Field("slot", &SetShow::slot),
             Field("key", &SetShow::key)),
        Kind<ResumeGame>("resume-game"),
        Kind("break-object", Field("object", &BreakObject::object)),
        Kind("set-game-speed", Field("level", &SetGameSpeed::level)),
        Kind("set-paused", Field("paused", &SetPaused::paused)),
        Kind("set-repair-interval", Field("object", &SetRepairInterval::object),
             Field("value", &SetRepairInterval::value)),
        Kind("set-beer-strength", Field("object", &SetBeerStrength::object), Field("value", &SetBeerStrength::value)),
        Kind("set-beer-price", Field("object", &SetBeerPrice::object), Field("value", &SetBeerPrice::value)),
        Kind("set-building-open-policy", Field("object", &SetBuildingOpenPolicy::object),
             Field("value", &SetBuildingOpenPolicy::value)),
        Kind("set-beach-open-policy", Field("object", &SetBeachOpenPolicy::object),
             Field("value", &SetBeachOpenPolicy::value)),
        Kind("set-cleaner-toilets", Field("object", &SetCleanerToilets::object),
             Field("value", &SetCleanerToilets::value)),
        Kind("set-cleaner-bins", Field("object", &SetCleanerBins::object), Field("value", &SetCleanerBins::value)),
        Kind("set-cleaner-litter", Field("object", &SetCleanerLitter::object),
             Field("value", &SetCleanerLitter::value)),
        Kind("set-mechanic-repair", Field("object", &SetMechanicRepair::object),
             Field("value", &SetMechanicRepair::value)),
        Kind("set-mechanic-vandals", Field("object", &SetMechanicVandals::object),
             Field("value", &SetMechanicVandals::value)),
        Kind("set-mechanic-water", Field("object", &SetMechanicWater::object),
             Field("value", &SetMechanicWater::value)),
        Kind("set-rep-guest-time", Field("object", &SetRepGuestTime::object), Field("value", &SetRepGuestTime::value)),
        Kind("set-security-harshness", Field("object", &SetSecurityHarshness::object),
             Field("value", &SetSecurityHarshness::value)));
}();

namespace detail {

template <std::size_t... I>
constexpr bool KindTableMatchesVariant(std::index_sequence<I...>) {
    return (std::is_same_v<typename std::tuple_element_t<I, std::remove_const_t<decltype(kCommandKinds)>>::RecordType,
                           std::variant_alternative_t<I, GameCommand>> &&
            ...);
}

template <class Record, std::size_t I = 0>
constexpr std::size_t KindIndexOf() {
    static_assert(I < kCommandKindCount, "not a gameplay command record");
    if constexpr (std::is_same_v<std::variant_alternative_t<I, GameCommand>, Record>) {
        return I;
    } else {
        return KindIndexOf<Record, I + 1>();
    }
}

template <std::size_t... I>
constexpr std::array<std::string_view, sizeof...(I)> KindNames(std::index_sequence<I...>) {
    return {std::get<I>(kCommandKinds).name...};
}

}  // namespace detail

static_assert(std::tuple_size_v<std::remove_const_t<decltype(kCommandKinds)>> == kCommandKindCount);
static_assert(detail::KindTableMatchesVariant(std::make_index_sequence<kCommandKindCount>{}),
              "the kind table must list the records in the order of GameCommand");

// The kind index of a record type.
template <class Record>
inline constexpr std::size_t kCommandKindIndex = detail::KindIndexOf<std::remove_const_t<Record>>();

// The kind table's entry of a record type.
template <class Record>
constexpr const auto& CommandKindOf() {
    return std::get<kCommandKindIndex<Record>>(kCommandKinds);
}

// The constant text name of a record type's kind.
template <class Record>
constexpr std::string_view CommandKindName() {
    return CommandKindOf<Record>().name;
}

// The 36 kind names in kind order.
inline constexpr std::array<std::string_view, kCommandKindCount> kCommandKindNames =
    detail::KindNames(std::make_index_sequence<kCommandKindCount>{});

// Calls visit(name, member) for each field of the record in record order; the
// member is a reference into `record` (const when the record is).
template <class Record, class Visitor>
constexpr void ForEachField(Record& record, Visitor&& visit) {
    std::apply([&](const auto&... field) { (visit(field.name, record.*(field.member)), ...); },
               CommandKindOf<Record>().fields);
}

}  // namespace tdm::game
