/*
 * Translates between a command line and a GameCommand. Parsing cuts the line into name and value
 * views, gathers them in a FieldPairList, looks the kind up by name and lets that kind's parser
 * build the record; writing visits the variant and emits the name and fields. The views point into
 * the caller's line, which must outlive the parse. Name table, parser table and variant share one
 * index order.
 */
#include "context/commands/CommandText.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "context/commands/CommandKinds.h"

namespace tdm::game {

namespace {

constexpr bool IsSeparator(char c) { return c == ' ' || c == '\t'; }

// The items of one line: a handful in place, more on the heap. The names
// of a long line are also kept in a set, so that a line of n items costs
// O(n) and not O(n^2) name comparisons.
class FieldPairList {
public:
    // Appends the item; false (and nothing added) when its name is taken.
    bool Add(FieldPair pair) {
        if (count_ < inline_.size()) {
            for (std::size_t i = 0; i < count_; ++i) {
                if (inline_[i].name == pair.name) {
                    return false;
                }
            }
            inline_[count_++] = pair;
            return true;
        }
        // The ninth distinct name brings the move to the heap: the eight inline items are copied
        // and their names entered in the set, and from then on the set alone decides on
        // duplicates.
        if (heap_.empty()) {
            heap_.assign(inline_.begin(), inline_.end());
            names_.reserve(2 * inline_.size());
            for (const FieldPair& earlier : inline_) {
                names_.insert(earlier.name);
            }
        }
        if (!names_.insert(pair.name).second) {
            return false;
        }
        heap_.push_back(pair);
        ++count_;
        return true;
    }

    // The span points into this object, so it must not be used after a further Add or after the
    // list is gone.
    std::span<FieldPair> Pairs() {
        return heap_.empty() ? std::span<FieldPair>(inline_.data(), count_) : std::span<FieldPair>(heap_);
    }

private:
    std::array<FieldPair, 8> inline_{};
    std::vector<FieldPair> heap_;
    std::unordered_set<std::string_view> names_;
    std::size_t count_ = 0;
};

// Cuts the next token from the front of `rest`; empty when none is left.
std::string_view NextToken(std::string_view& rest) {
    std::size_t first = 0;
    while (first < rest.size() && IsSeparator(rest[first])) {
        ++first;
    }
    std::size_t last = first;
    while (last < rest.size() && !IsSeparator(rest[last])) {
        ++last;
    }
    // At the end of the line first equals last, giving the empty token that ends the caller's
    // loop.
    const std::string_view token = rest.substr(first, last - first);
    rest.remove_prefix(last);
    return token;
}

void SetError(std::string* error, std::string_view head, std::string_view middle, std::string_view tail = {}) {
    if (error != nullptr) {
        error->assign(head);
        error->append(middle);
        error->append(tail);
    }
}

// Reads one kind's fields; every item must have been read by a field.
template <class Record>
std::optional<GameCommand> ParseCommandFields(std::span<FieldPair> pairs, std::string* error) {
    constexpr std::string_view kind = CommandKindName<Record>();
    Record record{};
    FieldReader reader(kind, pairs, error);
    ForEachField(record, reader);
    if (!reader.ok()) {
        return std::nullopt;
    }
    // Runs only after all fields were read successfully, so a missing field or bad value is
    // reported in preference to a surplus item.
    for (const FieldPair& pair : pairs) {
        if (!pair.used) {
            if (error != nullptr) {
                error->assign(kind);
                error->append(": no such field ");
                error->append(pair.name);
            }
            return std::nullopt;
        }
    }
    return GameCommand(std::in_place_type<Record>, std::move(record));
}

// Writes one kind's name and fields.
template <class Record>
void CommandKindText(std::string& out, const Record& record) {
    out += CommandKindName<Record>();
    ForEachField(record, FieldWriter{out});
}

using FieldsParser = std::optional<GameCommand> (*)(std::span<FieldPair>, std::string*);

template <std::size_t... I>
constexpr std::array<FieldsParser, sizeof...(I)> FieldsParsers(std::index_sequence<I...>) {
    return {&ParseCommandFields<std::variant_alternative_t<I, GameCommand>>...};
}

constexpr auto kFieldsParsers = FieldsParsers(std::make_index_sequence<kCommandKindCount>{});

}  // namespace

std::optional<GameCommand> ParseCommandText(std::string_view line, std::string* error) {
    std::string_view rest = line;
    const std::string_view name = NextToken(rest);
    if (name.empty()) {
        SetError(error, "empty command", {});
        return std::nullopt;
    }
    FieldPairList pairs;
    for (std::string_view token = NextToken(rest); !token.empty(); token = NextToken(rest)) {
        // Only the first '=' splits: "a=b=c" has the field "a" and the value "b=c", and "a=" has
        // an empty value, which the field's type then accepts or refuses.
        const std::size_t equals = token.find('=');
        if (equals == std::string_view::npos || equals == 0) {
            SetError(error, "expected field=value, got '", token, "'");
            return std::nullopt;
        }
        const std::string_view field = token.substr(0, equals);
        if (!pairs.Add(FieldPair{field, token.substr(equals + 1), false})) {
            SetError(error, "duplicate field ", field);
            return std::nullopt;
        }
    }
    // The kind is looked up last, so a malformed or duplicate item is reported even when the kind
    // name is unknown too.
    return FindCommandByName(name, pairs.Pairs(), error);
}

std::optional<GameCommand> FindCommandByName(std::string_view name, std::span<FieldPair> pairs, std::string* error) {
    for (std::size_t kind = 0; kind < kCommandKindCount; ++kind) {
        if (kCommandKindNames[kind] == name) {
            // The position in the name table selects the parser, so a kind added to one list must
            // take the same place in the others.
            return kFieldsParsers[kind](pairs, error);
        }
    }
    SetError(error, "no such command '", name, "'");
    return std::nullopt;
}

void AppendCommandText(std::string& out, const GameCommand& command) {
    std::visit([&out](const auto& record) { CommandKindText(out, record); }, command);
}

std::string FormatCommand(const GameCommand& command) {
    std::string text;
    text.reserve(64);
    AppendCommandText(text, command);
    return text;
}

// Relies on the name table following the variant's order, as the lookup above does.
std::string_view CommandName(const GameCommand& command) { return kCommandKindNames[command.index()]; }

}  // namespace tdm::game
