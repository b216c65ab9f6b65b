/*
 * Reads typed members out of one JSON object for flat save records. Find looks a member up, the
 * Read methods turn the value into a number or text, and each mismatch goes through Fail, which
 * keeps the first message in the caller's error text. A null pointer from Find or PairElement can
 * be passed straight to ReadInteger or ReadFloat, which answer zero for it.
 */
#include "save/RecordReader.h"

#include "save/JsonFloatCodec.h"

namespace tdm::save {

// Only the record name is owned; the value and the error text are held by reference and must
// outlive the reader.
RecordReader::RecordReader(std::string record, const nlohmann::json& value, std::string& error)
    : record_(std::move(record)), value_(value), error_(error) {}

const nlohmann::json* RecordReader::Find(std::string_view member) const {
    if (!value_.is_object()) {
        return nullptr;
    }
    const auto it = value_.find(member);
    return it != value_.end() ? &*it : nullptr;
}

// An empty error text is the "no failure yet" flag, so later failures are dropped.
void RecordReader::Fail(std::string_view member, std::string_view message) {
    if (error_.empty()) {
        error_.append(record_).append(".").append(member).append(": ").append(message);
    }
}

std::int32_t RecordReader::ReadInteger(std::string_view member, const nlohmann::json* value) {
    if (value == nullptr || value->is_null()) {
        return 0;
    }
    if (const std::optional<std::int32_t> number = IntegerLow32(*value)) {
        return *number;
    }
    Fail(member, "not an integer");
    return 0;
}

std::optional<std::int32_t> IntegerLow32(const nlohmann::json& value) {
    if (value.is_boolean()) {
        return value.get<bool>() ? 1 : 0;
    }
    // Tested before the signed case because is_number_integer is also true for unsigned numbers;
    // 4294967296 becomes 0 and 2147483648 becomes -2147483648.
    if (value.is_number_unsigned()) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value.get<std::uint64_t>()));
    }
    if (value.is_number_integer()) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value.get<std::int64_t>()));
    }
    return std::nullopt;
}

float RecordReader::ReadFloat(std::string_view member, const nlohmann::json* value) {
    if (value == nullptr || value->is_null()) {
        return 0.0f;
    }
    if (const std::optional<float> number = FloatFromJson(*value)) {
        return *number;
    }
    Fail(member, "not a float");
    return 0.0f;
}

std::string RecordReader::ReadText(std::string_view member) {
    const nlohmann::json* value = Find(member);
    if (value == nullptr) {
        return {};
    }
    if (!value->is_string()) {
        Fail(member, "not a text");
        return {};
    }
    return value->get<std::string>();
}

const nlohmann::json* RecordReader::PairElement(std::string_view member, std::size_t index) {
    const nlohmann::json* value = Find(member);
    if (value == nullptr) {
        return nullptr;
    }
    // The size test makes indexes 0 and 1 valid; the index itself is not checked.
    if (!value->is_array() || value->size() != 2) {
        Fail(member, "not a pair");
        return nullptr;
    }
    return &(*value)[index];
}

bool WriteViewBool(std::string_view member, std::uint8_t flag, nlohmann::ordered_json& node, std::string& error) {
    if (flag > 1) {
        error = "DUzodev." + std::string(member) + ": bool value " + std::to_string(flag);
        return false;
    }
    node = flag == 1;
    return true;
}

// Without a NUL, find returns npos and substr takes the whole text.
std::u16string WideUntilNul(std::u16string_view text) { return std::u16string(text.substr(0, text.find(u'\0'))); }

}  // namespace tdm::save
