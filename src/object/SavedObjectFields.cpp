/*
 * Turns single JSON values of a saved object into bytes, floats, texts and building kinds. A
 * reader gets a field pointer from FindJsonField and hands it to the decoder for the member's
 * type; a null pointer is a valid argument there and stands for a field that the save lacks. The
 * decoders write `error` only on failure and do not clear it on success, so the return value tells
 * the outcome. LateJsonFloat stands apart: it takes a value by reference and reports a bad one by
 * throwing.
 */
#include "object/SavedObjectFields.h"

#include <optional>

#include "foundation/TextConversion.h"
#include "save/JsonFloatCodec.h"

namespace tdm::object {

namespace {

constexpr std::size_t kMaxNameUnits = 127;

bool Stored(const nlohmann::json* field) { return field != nullptr && !field->is_null(); }

// The list rule both array decoders share.
bool IsListOf(const nlohmann::json* field, std::size_t count, std::string& error) {
    // A field that is not stored passes for any count, so a true result does not mean that the
    // field can be indexed. The loops of both callers test Stored again before they touch an
    // element.
    if (Stored(field) && !(field->is_array() && field->size() == count)) {
        error = "not a list of " + std::to_string(count);
        return false;
    }
    return true;
}

std::optional<std::uint8_t> ByteOf(const nlohmann::json& element) {
    if (element.is_null()) {
        return 0;
    }
    if (element.is_boolean()) {
        return element.get<bool>() ? 1 : 0;
    }
    // The JSON parser keeps non-negative integers as unsigned, so 200 is accepted here and 300
    // refused. A -1 reaches the signed branch and fails its lower bound; a fraction or 1.0 matches
    // neither branch and is no byte.
    if (element.is_number_unsigned()) {
        const auto v = element.get<std::uint64_t>();
        return v <= 255 ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(v)) : std::nullopt;
    }
    if (element.is_number_integer()) {
        const auto v = element.get<std::int64_t>();
        return v >= 0 && v <= 255 ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(v)) : std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

const nlohmann::json* FindJsonField(const nlohmann::json& object, std::string_view name) {
    if (!object.is_object()) {
        return nullptr;
    }
    const std::size_t dot = name.find('.');
    const std::string first(name.substr(0, dot));
    const auto member = object.find(first);
    if (member == object.end()) {
        return nullptr;
    }
    if (dot == std::string_view::npos) {
        return &*member;
    }
    if (!member->is_object()) {
        return nullptr;
    }
    const auto inner = member->find(std::string(name.substr(dot + 1)));
    // A stored null comes back as a pointer to a JSON null, not as nullptr. ReadJsonBuildingKey
    // needs the difference: it gives kind -1 for the first and 0 for the second.
    return inner != member->end() ? &*inner : nullptr;
}

bool ReadJsonByteArray(const nlohmann::json* field, std::uint8_t* destination, std::size_t count,
                       std::string& error) {
    if (!IsListOf(field, count, error)) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!Stored(field)) {
            destination[i] = 0;
            continue;
        }
        const auto byte = ByteOf((*field)[i]);
        if (!byte) {
            error = "not a byte";
            return false;
        }
        destination[i] = *byte;
    }
    return true;
}

bool ReadJsonFloatArray(const nlohmann::json* field, float* destination, std::size_t count, std::string& error) {
    if (!IsListOf(field, count, error)) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!Stored(field) || (*field)[i].is_null()) {
            destination[i] = 0.0f;
            continue;
        }
        const auto value = save::FloatFromJson((*field)[i]);
        if (!value) {
            // The failing element is zeroed, the ones before it keep their new values and the ones
            // after it their old ones. ReadJsonByteArray, in contrast, leaves its failing element
            // untouched.
            destination[i] = 0.0f;
            error = "not a float";
            return false;
        }
        destination[i] = *value;
    }
    return true;
}

bool ReadJsonName(const nlohmann::json* field, std::u16string& member, std::string& error) {
    if (!Stored(field)) {
        member.clear();
        return true;
    }
    if (!field->is_string()) {
        error = "not a text";
        return false;
    }
    std::u16string wide = foundation::Utf8ToWide(field->get_ref<const std::string&>());
    // The limit counts UTF-16 units, not characters: 64 characters outside the basic plane take
    // 128 units and are refused. The check comes before the move so that a refused name leaves
    // `member` alone.
    if (wide.size() > kMaxNameUnits) {
        error = "name of " + std::to_string(wide.size()) + " characters";
        return false;
    }
    member = std::move(wide);
    return true;
}

std::string JsonTextToCodePage(const nlohmann::json* field, const FieldReadContext& context, std::size_t buffer_size,
                               std::string& error) {
    if (!Stored(field)) {
        return {};
    }
    std::string converted;
    // The order matters: get_ref throws on a value that is not a string, and calling an empty
    // std::function throws too, so both are ruled out before the conversion runs.
    if (!field->is_string() || !context.to_code_page ||
        !context.to_code_page(field->get_ref<const std::string&>(), buffer_size, converted)) {
        error = "text outside the pack's code page";
        return {};
    }
    // Equality is refused as well, which keeps one byte for the terminator: a buffer of 32 bytes
    // takes at most 31 bytes of text.
    if (converted.size() >= buffer_size) {
        error = "text of " + std::to_string(converted.size()) + " bytes";
        return {};
    }
    return converted;
}

bool ReadJsonText(const nlohmann::json* field, const FieldReadContext& context, char* buffer,
                  std::size_t buffer_size, std::string& error) {
    std::string failure;
    const std::string text = JsonTextToCodePage(field, context, buffer_size, failure);
    // The outcome is read from a local text because `error` may still hold the message of an
    // earlier field. A missing field converts to "" without error even for a buffer of 0 bytes, so
    // that size is refused here; otherwise the terminator would be written past the end.
    if (!failure.empty() || buffer_size == 0) {
        error = failure.empty() ? "text of 0 bytes" : failure;
        return false;
    }
    text.copy(buffer, text.size());
    buffer[text.size()] = '\0';
    return true;
}

bool IsGuestBuildingTypeField(std::string_view name) {
    return name == "guest.best_type" || name == "guest.worst_type" || name == "guest.current_type";
}

bool ReadJsonBuildingKey(const nlohmann::json* field, const FieldReadContext& context, std::int32_t& kind,
                         std::string& error) {
    if (field == nullptr) {
        kind = 0;
        return true;
    }
    if (field->is_null()) {
        kind = -1;
        return true;
    }
    if (!field->is_string()) {
        error = "not a catalog building key";
        return false;
    }
    const std::string& key = field->get_ref<const std::string&>();
    // `kind` is overwritten before the check, so an unknown key leaves it negative, while a value
    // that is not a string leaves it as it was.
    kind = context.building_kind ? context.building_kind(key) : -1;
    if (kind < 0) {
        error = "no catalog building " + key;
        return false;
    }
    return true;
}

float LateJsonFloat(const nlohmann::json& value) {
    if (const std::optional<float> f = save::FloatFromJson(value); f.has_value()) {
        return *f;
    }
    return value.get<float>();
}

}  // namespace tdm::object
