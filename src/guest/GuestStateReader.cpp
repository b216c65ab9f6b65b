/*
 * Reads the fields of a guest's record from the JSON entry held by an ObjectStateReader. Most
 * methods look the label up with Field, convert the value with a shared JSON helper and send an
 * error text through Fail, which keeps the first one and passes each on to the wrapped reader.
 * That first message is state shared between calls: once it is set, ReadText stores no further
 * text. Integers that are not building types go straight to the wrapped reader.
 */
#include "guest/GuestStateReader.h"

#include "object/ObjectRecords.h"
#include "object/SpriteInstance.h"

namespace tdm::guest {

namespace {

// A sprite name is an engine text of at most 127 bytes.
constexpr std::size_t kSpriteNameSize = 128;

}  // namespace

GuestStateReader::GuestStateReader(object::ObjectStateReader& reader)
    : reader_(reader), fields_(object::FieldContextOf(reader.Context())) {}

const nlohmann::json* GuestStateReader::Field(std::string_view label) const {
    return object::FindJsonField(reader_.Entry(), label);
}

void GuestStateReader::Fail(std::string_view label, std::string_view message) {
    // Only the first failure is kept, so later ones cannot hide the cause. Errors that the wrapped
    // reader meets in its own ReadInt do not pass through here.
    if (own_message_.empty()) {
        own_message_ = std::string(message);
    }
    reader_.Fail(label, message);
}

std::int32_t GuestStateReader::ReadInt(std::string_view label) {
    // Building type fields hold a catalogue key in the record and are turned into a kind number;
    // other labels are read as plain integers.
    if (!object::IsGuestBuildingTypeField(label)) {
        return reader_.ReadInt(label);
    }
    std::int32_t kind = 0;
    std::string message;
    if (!object::ReadJsonBuildingKey(Field(label), fields_, kind, message)) {
        Fail(label, message);
    }
    return kind;
}

void GuestStateReader::ReadFloatGroup(std::string_view label, float* values, std::size_t count) {
    std::string message;
    if (!object::ReadJsonFloatArray(Field(label), values, count, message)) {
        Fail(label, message);
    }
}

void GuestStateReader::ReadByteList(std::string_view label, std::uint8_t* values, std::size_t count) {
    std::string message;
    if (!object::ReadJsonByteArray(Field(label), values, count, message)) {
        Fail(label, message);
    }
}

void GuestStateReader::ReadName(std::string_view label, std::u16string& name) {
    std::string message;
    if (!object::ReadJsonName(Field(label), name, message)) {
        Fail(label, message);
    }
}

void GuestStateReader::ReadText(std::string_view label, std::string& text, std::size_t size) {
    std::string message;
    std::string converted = object::JsonTextToCodePage(Field(label), fields_, size, message);
    if (!message.empty()) {
        Fail(label, message);
        return;
    }
    // After an earlier failure in this reader the target keeps its former text, even when this
    // field converted well.
    if (own_message_.empty()) {
        text = std::move(converted);
    }
}

void GuestStateReader::ReadAttachedSprite(std::string_view label, object::SpriteInstance*& slot,
                                          void (*release)(object::SpriteInstance* former)) {
    const nlohmann::json* value = Field(label);
    // An absent or null value is no error and leaves the guest's present sprite in the slot.
    if (value == nullptr || value->is_null()) {
        return;
    }
    if (!value->is_object()) {
        Fail(label, "not an object");
        return;
    }
    const auto name_it = value->find("sprite");
    std::string message;
    const std::string name =
        object::JsonTextToCodePage(name_it != value->end() ? &*name_it : nullptr, fields_, kSpriteNameSize, message);
    if (!message.empty()) {
        Fail(label, message);
        return;
    }
    // The sprite is made only once the name has converted, so every failure exit leaves the slot
    // as it was.
    object::SpriteInstance* made = reader_.Callbacks().new_sprite(name);
    if (made == nullptr) {
        Fail(label, "no sprite " + name);
        return;
    }
    object::ReadSprite(*made, value, reader_);
    // The new sprite is in the slot before the former is released, so the slot never points at a
    // released one. The former stays unreleased if it is the same instance or no release function
    // was given.
    object::SpriteInstance* former = slot;
    slot = made;
    if (former != nullptr && former != made && release != nullptr) {
        release(former);
    }
}

}  // namespace tdm::guest
