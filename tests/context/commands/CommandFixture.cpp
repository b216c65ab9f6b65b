/*
 * Turns a tab-separated text of commands into values, one per line, and writes a command as one
 * exact string. The kind index of a line picks a function from a table that constructs this
 * alternative with default values; the items of the line then fill its fields in the order in
 * which ForEachField visits them. Names, type letters and values have to match in full, and the
 * first bad line ends the read. DescribeCommand visits the fields in the same order, but leaves
 * out the type letters, so its result is for comparing and not for reading back.
 */
#include "context/commands/CommandFixture.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string_view>
#include <type_traits>
#include <utility>

#include "context/commands/CommandKinds.h"
#include "foundation/NumberText.h"

namespace tdm::test {

namespace {

using game::CommandObjectId;
using game::GameCommand;

// One function per index: std::in_place_index needs a constant, while the kind is known only at
// run time.
template <std::size_t... I>
std::array<GameCommand (*)(), sizeof...(I)> KindMakers(std::index_sequence<I...>) {
    // The unary plus turns each lambda into a plain function pointer, so that lambdas of different
    // types fit one array.
    return {+[]() { return GameCommand(std::in_place_index<I>); }...};
}

template <class Value>
constexpr char TypeLetter() {
    // A field type outside these five stops the build at the static_assert instead of passing as a
    // bool.
    if constexpr (std::is_same_v<Value, std::int32_t>) {
        return 'i';
    } else if constexpr (std::is_same_v<Value, CommandObjectId>) {
        return 'u';
    } else if constexpr (std::is_same_v<Value, float>) {
        return 'f';
    } else if constexpr (std::is_same_v<Value, std::string>) {
        return 's';
    } else {
        static_assert(std::is_same_v<Value, bool>);
        return 'b';
    }
}

template <class Number>
bool ReadNumber(std::string_view text, Number& value, int base = 10) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The end check refuses trailing text: from_chars alone would take "12x" as 12. Empty text, a
    // leading space and a plus sign fail too.
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool ReadHexBytes(std::string_view text, std::string& bytes) {
    bytes.clear();
    // Empty text is valid and gives no bytes. After a bad digit, the bytes decoded before it stay
    // in the output.
    if (text.size() % 2 != 0) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = foundation::HexDigitValue(text[i]);
        const int low = foundation::HexDigitValue(text[i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        bytes += static_cast<char>(high * 16 + low);
    }
    return true;
}

bool ReadRaw(std::string_view text, std::int32_t& value) { return ReadNumber(text, value); }
bool ReadRaw(std::string_view text, CommandObjectId& value) { return ReadNumber(text, value.bits); }
bool ReadRaw(std::string_view text, float& value) {
    std::uint32_t bits = 0;
    // A float is its bit pattern in exactly eight digits, so "3f800000" is 1.0f and NaN payloads
    // survive.
    if (text.size() != 8 || !ReadNumber(text, bits, 16)) {
        return false;
    }
    value = std::bit_cast<float>(bits);
    return true;
}
bool ReadRaw(std::string_view text, std::string& value) { return ReadHexBytes(text, value); }
bool ReadRaw(std::string_view text, bool& value) {
    value = text == "1";
    return text == "0" || text == "1";
}

// Without a separator the whole text is the head and nothing remains. "a:b:c" gives "a" and leaves
// "b:c".
std::string_view Cut(std::string_view& rest, char separator) {
    const std::size_t at = rest.find(separator);
    const std::string_view head = rest.substr(0, at);
    rest = at == std::string_view::npos ? std::string_view() : rest.substr(at + 1);
    return head;
}

// Fills the command's fields, in record order, from "name:type:value" items.
bool ReadFields(GameCommand& command, std::string_view items, std::string& reason) {
    bool ok = true;
    std::visit(
        [&](auto& record) {
            // The visit goes on after a failure; ok then keeps the first reason from being
            // overwritten.
            game::ForEachField(record, [&](std::string_view name, auto& value) {
                const std::string_view item = Cut(items, ' ');
                std::string_view parts = item;
                const std::string_view item_name = Cut(parts, ':');
                const std::string_view type = Cut(parts, ':');
                using Value = std::remove_reference_t<decltype(value)>;
                // The size test has to come before type[0], since a missing type leaves an empty
                // view.
                if (ok && (item_name != name || type.size() != 1 || type[0] != TypeLetter<Value>() ||
                           !ReadRaw(parts, value))) {
                    reason = "field '" + std::string(item) + "' is not " + std::string(name) + ":" +
                             TypeLetter<Value>();
                    ok = false;
                }
            });
        },
        command);
    if (ok && !items.empty()) {
        reason = "items left over: " + std::string(items);
        ok = false;
    }
    return ok;
}

}  // namespace

bool ReadFixtureCommands(const std::string& path, std::vector<FixtureCommand>& commands, std::string& error) {
    static const auto kMakers = KindMakers(std::make_index_sequence<game::kCommandKindCount>{});
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::string line;
    for (std::size_t number = 1; std::getline(in, line); ++number) {
        std::string_view rest = line;
        FixtureCommand entry;
        const std::string_view kind = Cut(rest, '\t');
        entry.name = std::string(Cut(rest, '\t'));
        const std::string_view fields = Cut(rest, '\t');
        entry.text = std::string(rest);
        std::string reason = "bad kind index";
        // The bound is tested before kMakers is indexed; a minus sign already fails in ReadNumber,
        // as the kind is unsigned.
        const bool known = ReadNumber(kind, entry.kind) && entry.kind < game::kCommandKindCount;
        if (known) {
            entry.command = kMakers[entry.kind]();
        }
        if (!known || !ReadFields(entry.command, fields, reason)) {
            error = path + ":" + std::to_string(number) + ": " + reason;
            return false;
        }
        // Entries are appended: the vector isn't cleared, and lines before a bad one stay in it.
        commands.push_back(std::move(entry));
    }
    return true;
}

std::string DescribeCommand(const GameCommand& command) {
    std::string text = std::to_string(command.index());
    std::visit(
        [&](const auto& record) {
            game::ForEachField(record, [&](std::string_view name, const auto& value) {
                using Value = std::remove_cvref_t<decltype(value)>;
                text += ' ';
                text += name;
                text += ':';
                if constexpr (std::is_same_v<Value, float>) {
                    char hex[9];
                    // to_chars writes no leading zeros and no terminator: 0.0f becomes "0", and
                    // result.ptr marks the end.
                    const auto result = std::to_chars(hex, hex + 8, std::bit_cast<std::uint32_t>(value), 16);
                    text += std::isnan(value) ? std::string("nan") : std::string(hex, result.ptr);
                } else if constexpr (std::is_same_v<Value, std::string>) {
                    constexpr char kHex[] = "0123456789abcdef";
                    for (const char c : value) {
                        // Without the cast, a char above 127 could be negative and index before
                        // the table.
                        text += kHex[static_cast<unsigned char>(c) >> 4];
                        text += kHex[static_cast<unsigned char>(c) & 15];
                    }
                } else if constexpr (std::is_same_v<Value, CommandObjectId>) {
                    text += std::to_string(value.bits);
                } else {
                    text += std::to_string(value);
                }
            });
        },
        command);
    return text;
}

}  // namespace tdm::test
