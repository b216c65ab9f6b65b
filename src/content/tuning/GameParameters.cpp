/*
 * Turns the "parameters" object of a checked document into a linked chain of slots in document
 * order. ReadGameParameters works in two passes: the first validates every member and collects it
 * in a temporary Entry, the second allocates and appends the slots. A refused document therefore
 * leaves a null table and nothing allocated. The JSON type of a value picks the letter that starts
 * its engine name, so ReadValue has to run before MakeEngineName. Slots and text buffers are
 * separate blocks from the caller's allocator.
 */
#include "content/tuning/GameParameters.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace tdm::content {

namespace {

constexpr const char* kFormat = "tdm.game_parameters";
constexpr const char* kDocumentError = "not an tdm.game_parameters version 1 document";

// The largest finite 32-bit float as a double: the bound of the catalogue's
// float reader, both signs included.
constexpr double kFloatLimit = static_cast<double>(std::numeric_limits<float>::max());

// One member that passed every check, waiting for its slot.
struct Entry {
    // Type letter included, as in "iNAME". Of the value fields below, only the one belonging to
    // that letter is set; the others keep their defaults and are copied into the slot as such.
    std::string engine_name;
    bool flag = false;
    std::int32_t integer = 0;
    float real = 0.0f;
    std::optional<std::string_view> text;  // points into the document
};

// A "version" converts to 1 when it is true or a number whose value truncated
// toward zero is 1; the comparison stays in double so that no huge value is
// cast to an integer.
bool IsVersionOne(const nlohmann::ordered_json& version) {
    if (version.is_boolean()) {
        return version.get<bool>();
    }
    // Asked before is_number_integer, which is also true for unsigned values; the signed read
    // below thus never sees a number too large for it.
    if (version.is_number_unsigned()) {
        return version.get<std::uint64_t>() == 1;
    }
    if (version.is_number_integer()) {
        return version.get<std::int64_t>() == 1;
    }
    if (version.is_number_float()) {
        const double value = version.get<double>();
        // The range stands for truncation to 1: 1.9 passes, 0.99 and 2.0 do not, and NaN fails
        // both comparisons.
        return value >= 1.0 && value < 2.0;
    }
    return false;
}

bool IsDocument(const nlohmann::ordered_json& document) {
    if (!document.is_object()) {
        return false;
    }
    const auto format = document.find("format");
    if (format == document.end() || !format->is_string() || format->get_ref<const std::string&>() != kFormat) {
        return false;
    }
    const auto version = document.find("version");
    if (version == document.end() || !IsVersionOne(*version)) {
        return false;
    }
    const auto parameters = document.find("parameters");
    return parameters != document.end() && parameters->is_object();
}

// The value's type letter and value; false with the message for a value that
// has no slot form.
bool ReadValue(const std::string& name, const nlohmann::ordered_json& value, char& letter, Entry& entry,
               std::string& error) {
    // The stored JSON type decides, not the numeric value: 1 becomes an 'i' parameter but 1.0 an
    // 'f' one, so the way a number is written changes its engine name.
    switch (value.type()) {
        case nlohmann::ordered_json::value_t::boolean:
            letter = 'b';
            entry.flag = value.get<bool>();
            return true;
        case nlohmann::ordered_json::value_t::number_unsigned: {
            letter = 'i';
            const std::uint64_t number = value.get<std::uint64_t>();
            // Compared as unsigned 64-bit before the cast, so 2147483648 is refused rather than
            // wrapping to a negative integer.
            if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
                error = "parameter '" + name + "' does not fit an integer";
                return false;
            }
            entry.integer = static_cast<std::int32_t>(number);
            return true;
        }
        case nlohmann::ordered_json::value_t::number_integer: {
            letter = 'i';
            const std::int64_t number = value.get<std::int64_t>();
            if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max()) {
                error = "parameter '" + name + "' does not fit an integer";
                return false;
            }
            entry.integer = static_cast<std::int32_t>(number);
            return true;
        }
        case nlohmann::ordered_json::value_t::number_float: {
            letter = 'f';
            const double number = value.get<double>();
            // Written as a negated <= so that NaN, for which every ordered comparison is false, is
            // refused along with values that are too large.
            if (!(std::fabs(number) <= kFloatLimit)) {
                error = "parameter '" + name + "': number outside engine range: " + value.dump();
                return false;
            }
            entry.real = static_cast<float>(number);
            return true;
        }
        case nlohmann::ordered_json::value_t::string: {
            letter = 's';
            const std::string& text = value.get_ref<const std::string&>();
            // A text as long as the slot is refused too, since the terminating NUL needs the last
            // byte.
            if (text.size() >= kGameParameterTextSize) {
                error = "string of parameter '" + name + "' does not fit the engine's value slot";
                return false;
            }
            // Stores a view of the string inside the document, not a copy. This works because text
            // is a reference; a local copy would leave the view dangling after the return.
            entry.text = text;
            return true;
        }
        default:
            error = "parameter '" + name + "' is not a boolean, integer, float or string";
            return false;
    }
}

// The engine name: the letter, then the name with a-z upper-cased; digits and
// '_' are kept and every other byte is refused.
bool MakeEngineName(const std::string& name, char letter, std::string& engine_name, std::string& error) {
    // With letter 'i', "max_2" becomes "iMAX_2". Upper-case input is refused instead of passed
    // through, so two different accepted names never give the same engine name.
    engine_name.assign(1, letter);
    for (const char c : name) {
        if (c >= 'a' && c <= 'z') {
            engine_name.push_back(static_cast<char>(c - 'a' + 'A'));
        } else if ((c >= '0' && c <= '9') || c == '_') {
            engine_name.push_back(c);
        } else {
            error = "parameter name '" + name + "' is not lowercase snake_case";
            return false;
        }
    }
    // The size already counts the letter, and >= reserves the NUL, so a name may have at most
    // kGameParameterNameSize - 2 characters. The empty name needs its own test because the letter
    // alone would fit.
    if (name.empty() || engine_name.size() >= kGameParameterNameSize) {
        error = "parameter name '" + name + "' does not fit the engine's name slot";
        return false;
    }
    return true;
}

// A block from the caller's allocator; a null block is a fatal end there,
// never a write through null here.
void* Allocate(const ParameterAllocator& allocator, std::size_t bytes) {
    void* block = allocator.allocate(bytes);
    if (block == nullptr) {
        allocator.fatal("game parameters: cannot allocate %zu bytes", bytes);
        // Reached only if the fatal handler returns; it lets callers use the block without a null
        // check.
        std::abort();
    }
    return block;
}

}  // namespace

bool ReadGameParameters(GameParameterSlot*& table, const nlohmann::ordered_json& document,
                        const ParameterAllocator& allocator, std::string& error) {
    // Only resets the pointer: a chain it still heads is not freed, so the caller has to release
    // that first.
    table = nullptr;
    if (!IsDocument(document)) {
        error = kDocumentError;
        return false;
    }
    const nlohmann::ordered_json& parameters = document.at("parameters");
    std::vector<Entry> entries;
    entries.reserve(parameters.size());
    for (const auto& [name, value] : parameters.items()) {
        Entry entry;
        char letter = 0;
        if (!ReadValue(name, value, letter, entry, error) || !MakeEngineName(name, letter, entry.engine_name, error)) {
            return false;
        }
        entries.push_back(std::move(entry));
    }
    // Nothing in this pass can be refused any more, so no half-built chain has to be undone. With
    // no parameters the result is true and a null table.
    for (const Entry& entry : entries) {
        AppendGameParameterSlot(table, entry.engine_name, entry.flag, entry.integer, entry.real, entry.text,
                                allocator);
    }
    return true;
}

void AppendGameParameterSlot(GameParameterSlot*& table, std::string_view engine_name, bool flag,
                             std::int32_t integer, float real, std::optional<std::string_view> text,
                             const ParameterAllocator& allocator) {
    // construct_at value-initializes the raw block. The code below never writes next, and writes
    // text only when one is given, so both depend on that starting state.
    GameParameterSlot* slot = std::construct_at(static_cast<GameParameterSlot*>(Allocate(allocator, sizeof(GameParameterSlot))));
    // Over-long names and texts are cut here without an error. Entries from ReadGameParameters
    // have passed the size checks and are never shortened; this concerns direct callers.
    const std::size_t name_length = std::min(engine_name.size(), kGameParameterNameSize - 1);
    std::memcpy(slot->name, engine_name.data(), name_length);
    slot->name[name_length] = '\0';
    slot->flag = flag;
    slot->integer = integer;
    slot->real = real;
    if (text) {
        char* buffer = static_cast<char*>(Allocate(allocator, kGameParameterTextSize));
        // Zeroing the whole buffer supplies the terminator, as the copy leaves at least the last
        // byte alone.
        std::memset(buffer, 0, kGameParameterTextSize);
        std::memcpy(buffer, text->data(), std::min(text->size(), kGameParameterTextSize - 1));
        slot->text = buffer;
    }
    // Pointing at the link instead of the slot lets an empty table and a tail share one path: with
    // no slots, link is the table pointer itself. Appending at the end keeps document order, which
    // matters because lookups take the first match. Each append walks the whole chain, and the
    // slot is linked only once it is complete.
    GameParameterSlot** link = &table;
    while (*link != nullptr) {
        link = &(*link)->next;
    }
    *link = slot;
}

}  // namespace tdm::content
