/*
 * Turns a control keyword and a float into the matching alternative of ObjectControlCommand, and
 * such a control into a GameCommand. One index links everything: the row of the keyword in
 * kControlKeywords is also the variant alternative and the slot in kAlternativeMakers, so the rows
 * must keep the order of the variant. The compile-time checks tie the variant to the tail of the
 * GameCommand kinds, while a keyword is tied to its record by row position alone.
 */
#include "context/commands/ObjectControl.h"

#include <array>
#include <cmath>
#include <type_traits>
#include <utility>

namespace tdm::game {

namespace {

// Selects the checks in MakeControlCommand: kFloat skips them all, kInteger needs a whole int32,
// and kByte needs that and 0..255 as well.
enum class ControlValue { kFloat, kInteger, kByte };

struct ControlKeyword {
    std::string_view keyword;
    ControlValue value;
};

// In alternative order.
constexpr std::array<ControlKeyword, std::variant_size_v<ObjectControlCommand>> kControlKeywords{{
    {"BUILDING_REPAIRINTERVAL", ControlValue::kInteger},
    {"BEER_STRENGTH", ControlValue::kFloat},
    {"BUILDING_BEERPRICE", ControlValue::kFloat},
    {"BI_BUILDING_OPEN", ControlValue::kInteger},
    {"STAFF_BEACH_OPEN", ControlValue::kInteger},
    {"CLEANER_TOILETS", ControlValue::kByte},
    {"CLEANER_BINS", ControlValue::kByte},
    {"CLEANER_LITTER", ControlValue::kByte},
    {"MECHANIC_REPAIR", ControlValue::kByte},
    {"MECHANIC_VANDALS", ControlValue::kByte},
    {"MECHANIC_WATER", ControlValue::kByte},
    {"REP_GUEST_TIME", ControlValue::kFloat},
    {"SECURITY_HARSHNESS", ControlValue::kFloat},
}};

template <std::size_t... I>
constexpr bool ControlsMatchCommands(std::index_sequence<I...>) {
    return (std::is_same_v<std::variant_alternative_t<I, ObjectControlCommand>,
                           std::variant_alternative_t<kFirstObjectControlKind + I, GameCommand>> &&
            ...);
}
static_assert(kFirstObjectControlKind + std::variant_size_v<ObjectControlCommand> == kCommandKindCount);
static_assert(ControlsMatchCommands(std::make_index_sequence<std::variant_size_v<ObjectControlCommand>>{}));

// Builds alternative I; the value that its record does not hold is ignored.
template <std::size_t I>
ObjectControlCommand MakeAlternative(CommandObjectId object, float value, std::int32_t whole) {
    using Record = std::variant_alternative_t<I, ObjectControlCommand>;
    // The type of the record's own value member decides which argument is used, so each maker can
    // share one signature and sit in one table.
    if constexpr (std::is_same_v<decltype(Record::value), float>) {
        return ObjectControlCommand(std::in_place_index<I>, Record{object, value});
    } else {
        return ObjectControlCommand(std::in_place_index<I>, Record{object, whole});
    }
}

using AlternativeMaker = ObjectControlCommand (*)(CommandObjectId, float, std::int32_t);

template <std::size_t... I>
constexpr std::array<AlternativeMaker, sizeof...(I)> AlternativeMakers(std::index_sequence<I...>) {
    return {&MakeAlternative<I>...};
}

// Built at compile time; it turns the run-time row index into a call of the template instance for
// that alternative.
constexpr auto kAlternativeMakers =
    AlternativeMakers(std::make_index_sequence<std::variant_size_v<ObjectControlCommand>>{});

std::optional<ObjectControlCommand> Fail(const char** error, const char* message) {
    if (error != nullptr) {
        *error = message;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ObjectControlCommand> MakeControlCommand(std::int32_t object, std::string_view keyword, float value,
                                                       const char** error) {
    std::size_t index = 0;
    while (index < kControlKeywords.size() && kControlKeywords[index].keyword != keyword) {
        ++index;
    }
    if (index == kControlKeywords.size()) {
        return Fail(error, "no such object control");
    }
    const ControlValue kind = kControlKeywords[index].value;
    std::int32_t whole = 0;
    if (kind != ControlValue::kFloat) {
        // The finite test is needed because truncating an infinity gives the same infinity, which
        // would otherwise pass as whole.
        if (!std::isfinite(value) || std::trunc(value) != value) {
            return Fail(error, "keyword takes a whole number");
        }
        // A float cannot hold 2147483647 and rounds it to 2147483648, so the bounds are compared
        // as doubles. That value is rejected here, before the cast, which would be undefined for
        // it; -2147483648 passes.
        const double wide = value;
        if (wide < -2147483648.0 || wide > 2147483647.0) {
            return Fail(error, "value outside int32");
        }
        whole = static_cast<std::int32_t>(wide);
        // Runs after the int32 test, so 256 gets the 0..255 message but 3000000000 gets the int32
        // one.
        if (kind == ControlValue::kByte && (whole < 0 || whole > 255)) {
            return Fail(error, "keyword takes 0..255");
        }
    }
    return kAlternativeMakers[index](CommandObjectId::FromObject(object), value, whole);
}

GameCommand ToGameCommand(const ObjectControlCommand& control) {
    // The alternative of GameCommand is chosen by the record's type, which works because each
    // record type occurs there once.
    return std::visit([](const auto& record) { return GameCommand(record); }, control);
}

}  // namespace tdm::game
