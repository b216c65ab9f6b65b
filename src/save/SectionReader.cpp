/*
 * Turns the JSON values of one section into integers, floats, texts and lists by resolving key
 * paths against a current value. A keyed read goes through Find, which counts the key in reads_
 * before Resolve walks the path, so repeated lookups step along an array. The typed reads then
 * check the kind of value and pass a mismatch to Fail. ReadList points value_ at one element at a
 * time with fresh counts and puts the outer scope back at the end. Since Fail keeps the first
 * message, a caller can issue a run of reads and test the error text once afterwards.
 */
#include "save/SectionReader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "content/EnumeratedFields.h"
#include "foundation/TextConversion.h"
#include "save/JsonFloatCodec.h"

namespace tdm::save {

namespace {

constexpr std::string_view kListMark = "[]";

// A null or non-object input gives null, so Resolve can chain steps without a check after each
// one.
const nlohmann::json* Member(const nlohmann::json* current, std::string_view name) {
    if (current == nullptr || !current->is_object()) {
        return nullptr;
    }
    const auto found = current->find(name);
    return found == current->end() ? nullptr : &*found;
}

bool HasListMark(std::string_view key) {
    return key.size() >= kListMark.size() && key.find(kListMark) != std::string_view::npos;
}

// The key's path below `current`; `index` selects the element of the key's
// first "[]".
const nlohmann::json* Resolve(const nlohmann::json* current, std::string_view key, std::size_t index) {
    for (;;) {
        // Each turn takes one member name off the front of the key. With "a.b[].c.d" the first
        // turn descends into "a" and leaves "b[].c.d"; there the mark at 1 comes before the dot at
        // 3, so the loop stops and the dots behind the mark are not split.
        const std::size_t mark = key.find(kListMark);
        const std::size_t dot = key.find('.');
        if (dot == std::string_view::npos || (mark != std::string_view::npos && mark < dot)) {
            break;
        }
        current = Member(current, key.substr(0, dot));
        key.remove_prefix(dot + 1);
    }
    if (!HasListMark(key)) {
        return Member(current, key);
    }
    const std::size_t mark = key.find(kListMark);
    const nlohmann::json* list = Member(current, key.substr(0, mark));
    if (list == nullptr || !list->is_array() || list->size() <= index) {
        return nullptr;
    }
    const nlohmann::json* element = &(*list)[index];
    // For "list[]" the mark is at 4 and the size is 6, so the element itself is the result.
    if (key.size() == mark + kListMark.size()) {
        return element;
    }
    // Whatever follows "[]." is one member name, dots and all.
    return Member(element, key.substr(mark + kListMark.size() + 1));
}

}  // namespace

SectionReader::SectionReader(const char* section, const world_save::ReadContext* context, const nlohmann::json& value,
                             std::string& error)
    : section_(section), context_(context), value_(&value), error_(&error) {}

SectionReader SectionReader::Open(const char* section, const world_save::ReadContext* context, const nlohmann::json& value,
                                  std::string& error) {
    error.clear();
    SectionReader reader(section, context, value, error);
    if (!value.is_object()) {
        reader.Fail("section is not an object");
    }
    return reader;
}

const nlohmann::json* SectionReader::Find(std::string_view key) {
    auto found = reads_.find(key);
    if (found == reads_.end()) {
        found = reads_.emplace(std::string(key), 0u).first;
    }
    const std::uint32_t earlier = found->second++;
    // A key without "[]" is counted too but keeps index 0, so looking it up twice gives the same
    // value.
    const std::size_t index = HasListMark(key) ? earlier : 0;
    return Resolve(value_, key, index);
}

void SectionReader::Fail(std::string_view message) {
    if (!error_->empty()) {
        return;
    }
    *error_ = section_;
    error_->push_back('.');
    error_->append(message);
}

std::int32_t SectionReader::ReadInteger(std::string_view label, const nlohmann::json& value) {
    // The limits join the signed and unsigned 32-bit ranges, since WriteInt stores the one and
    // WriteUnsigned the other.
    constexpr std::int64_t kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kHighest = std::numeric_limits<std::uint32_t>::max();
    if (value.is_boolean()) {
        return value.get<bool>() ? 1 : 0;
    }
    std::optional<std::int64_t> number;
    // The JSON library's is_number_integer is true for unsigned numbers as well, so the unsigned
    // case has to come first. Values above the limit become 4294967296, which the range check
    // below rejects; 18446744073709551615 cast directly would turn into -1 and pass.
    if (value.is_number_unsigned()) {
        const auto unsigned_value = value.get<std::uint64_t>();
        number = unsigned_value > static_cast<std::uint64_t>(kHighest) ? kHighest + 1
                                                                        : static_cast<std::int64_t>(unsigned_value);
    } else if (value.is_number_integer()) {
        number = value.get<std::int64_t>();
    }
    if (!number) {
        Fail(std::string(label) + ": not an integer");
        return 0;
    }
    if (*number < kLowest || *number > kHighest) {
        Fail(std::string(label) + ": not a 32-bit integer");
        return 0;
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(*number));
}

std::int32_t SectionReader::ReadIntOrState(std::string_view key) {
    const nlohmann::json* value = Find(key);
    if (value == nullptr) {
        return 0;
    }
    if (value->is_array()) {
        return static_cast<std::int32_t>(value->size());
    }
    if (value->is_string()) {
        // section_ stays the section's name inside ReadList too, so a field of a list element is
        // looked up as section plus element key, without the list's name. The writer's EnumKind
        // forms its names the same way.
        const std::int32_t kind = content::EnumKindOfField(std::string(section_) + "." + std::string(key));
        const content::EnumFieldValue state = content::EnumFieldFromJson(kind, *value, nullptr);
        if (state.present) {
            return state.value;
        }
        Fail(std::string(key) + ": no state " + value->get_ref<const std::string&>());
        return 0;
    }
    return ReadInteger(key, *value);
}

std::int32_t SectionReader::ReadIntOrState(std::string_view key, std::int32_t& target) {
    target = ReadIntOrState(key);
    return target;
}

void SectionReader::ReadList(std::string_view list, const nlohmann::json* list_value, const ElementReader& read) {
    if (list_value == nullptr) {
        return;
    }
    if (!list_value->is_array()) {
        Fail(std::string(list) + ": not a list");
        return;
    }
    // The outer scope comes back however the element reader leaves.
    struct ScopeRestore {
        // The initialiser below saves value_ and takes the outer counts with std::exchange, which
        // leaves reads_ empty. The destructor puts both back, so a "[]" key used before the list
        // goes on from its old count afterwards.
        SectionReader& reader;
        const nlohmann::json* value;
        std::map<std::string, std::uint32_t, std::less<>> reads;
        ~ScopeRestore() {
            reader.value_ = value;
            reader.reads_ = std::move(reads);
        }
    } restore{*this, value_, std::exchange(reads_, {})};
    for (const nlohmann::json& element : *list_value) {
        // Tested before the element, so an error set before this list also keeps the first element
        // from being read.
        if (!error_->empty()) {
            break;
        }
        // Without this, a "[]" key used in element 0 would start in element 1 at the index where
        // it had stopped.
        reads_.clear();
        value_ = &element;
        read(element);
    }
}

float SectionReader::ReadFloat(std::string_view label, const nlohmann::json* value) {
    if (value == nullptr) {
        return 0.0f;
    }
    // The condition tests whether a number was found, not its value, so a stored 0 is a success.
    if (const std::optional<float> number = FloatFromJson(*value)) {
        return *number;
    }
    Fail(std::string(label) + ": not a float");
    return 0.0f;
}

void SectionReader::ReadFloatArray(std::string_view label, std::span<float> target) {
    const nlohmann::json* value = Find(label);
    if (value != nullptr && (!value->is_array() || value->size() != target.size())) {
        Fail(std::string(label) + ": not a list of " + std::to_string(target.size()));
        return;
    }
    // Once the shape fits, a bad entry records the error and is stored as 0.0f, and the loop still
    // fills the entries after it.
    for (std::size_t i = 0; i < target.size(); ++i) {
        target[i] = value == nullptr ? 0.0f : ReadFloat(label, &(*value)[i]);
    }
}

void SectionReader::ReadIntArray(std::string_view label, std::span<std::int32_t> target) {
    const nlohmann::json* value = Find(label);
    if (value != nullptr && (!value->is_array() || value->size() != target.size())) {
        Fail(std::string(label) + ": not a list of " + std::to_string(target.size()));
        return;
    }
    for (std::size_t i = 0; i < target.size(); ++i) {
        target[i] = value == nullptr ? 0 : ReadInteger(label, (*value)[i]);
    }
}

std::string SectionReader::ReadText(std::string_view label, const nlohmann::json* value) {
    if (value == nullptr) {
        return {};
    }
    if (!value->is_string()) {
        Fail(std::string(label) + ": not a text");
        return {};
    }
    return value->get<std::string>();
}

bool SectionReader::ToEngineText(std::string_view label, std::string_view utf8, std::string& out) {
    out.clear();
    if (context_ == nullptr || !context_->to_engine_text || !context_->to_engine_text(utf8, out)) {
        Fail(std::string(label) + ": text outside the pack's code page");
        return false;
    }
    return true;
}

void SectionReader::ReadFixedText(std::string_view label, char* buffer) {
    constexpr std::size_t kSize = 64;
    const nlohmann::json* value = Find(label);
    if (value != nullptr && !value->is_string()) {
        ReadText(label, value);  // records the error; the buffer stays
        return;
    }
    // A missing label gives the empty text here and still goes through the converter, so it needs
    // a context like other text.
    const std::string text = ReadText(label, value);
    std::string engine;
    if (!ToEngineText(label, text, engine)) {
        return;
    }
    // The NUL takes one of the 64 bytes: 63 fit, 64 do not. Copying starts only after this last
    // check, which keeps the buffer intact on failure.
    if (engine.size() >= kSize) {
        Fail(std::string(label) + ": text of " + std::to_string(engine.size()) + " bytes");
        return;
    }
    std::copy(engine.begin(), engine.end(), buffer);
    buffer[engine.size()] = '\0';
}

void SectionReader::Close() {
    reads_.clear();
}

std::uint32_t SectionReader::ReadCount(std::string_view key) const {
    const auto found = reads_.find(key);
    return found == reads_.end() ? 0 : found->second;
}

void ReadWideOrNarrowText(SectionReader& reader, std::uint8_t& wide, std::u16string& wide_text, std::string& text) {
    constexpr std::size_t kWideUnits = 512;
    constexpr std::size_t kNarrowBytes = 128;
    wide = 0;
    wide_text.clear();
    text.clear();
    // Only the low byte decides: 256 gives 0 and 257 gives 1.
    wide = (static_cast<std::uint32_t>(reader.ReadIntOrState("wide")) & 0xFFu) != 0 ? 1 : 0;
    const std::string utf8 = reader.ReadText("text", reader.Find("text"));
    if (wide != 0) {
        std::u16string units = foundation::Utf8ToWide(utf8);
        // The limit applies before the cut at the first NUL unit, so units behind a NUL count
        // towards it.
        if (units.size() >= kWideUnits) {
            reader.Fail("text: text of " + std::to_string(units.size()) + " units");
            return;
        }
        wide_text = units.substr(0, units.find(u'\0'));
        return;
    }
    std::string engine;
    if (!reader.ToEngineText("text", utf8, engine)) {
        return;
    }
    if (engine.size() >= kNarrowBytes) {
        reader.Fail("text: text of " + std::to_string(engine.size()) + " bytes");
        return;
    }
    text = engine.substr(0, engine.find('\0'));
}

bool ReadSectionRecord(const char* record, const world_save::ReadContext* context, const nlohmann::json& section,
                       std::string& error, const std::function<void(SectionReader&)>& reads) {
    SectionReader reader = SectionReader::Open(record, context, section, error);
    // A failed Open has already set error, so the callback does not run on a value that is not an
    // object.
    if (error.empty()) {
        reads(reader);
    }
    reader.Close();
    return error.empty();
}

}  // namespace tdm::save
