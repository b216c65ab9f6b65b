// The reader of a guest's "guest" record: the entry's object-state reader
// (ObjectStateReader.h) with the guest's own rules for the members whose
// form it does not cover. The four float groups, "last_activity", the name,
// the four animation texts, the three building kinds and the attached
// sprite are decoded by the saved-field decoders (SavedObjectFields.h)
// straight from the entry; everything else goes through the object-state
// reader.
//
// Messages take the object-state reader's form, "<prefix>.<label>:
// <message>", and only the first error of the entry stays. The reader also
// keeps the first message it met itself: after one, the animation texts keep
// their old values. One reader serves one entry on the main thread; the
// object-state reader must outlive it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "object/ObjectStateReader.h"
#include "object/SavedObjectFields.h"

namespace tdm::object {
class SpriteInstance;
}

namespace tdm::guest {

class GuestStateReader {
public:
    explicit GuestStateReader(object::ObjectStateReader& reader);

    // Records "<prefix>.<label>: <message>" unless an error is recorded;
    // the message is also kept as this reader's own when it is the first.
    void Fail(std::string_view label, std::string_view message);
    // "guest.best_type", "guest.worst_type" and "guest.current_type" as
    // catalogue building keys (absent 0, null -1, "no catalog building
    // <key>", "not a catalog building key"); any other label by the
    // object-state reader.
    std::int32_t ReadInt(std::string_view label);
    // A float group of exactly `count` values ("not a list of <count>",
    // "not a float").
    void ReadFloatGroup(std::string_view label, float* values, std::size_t count);
    // A list of `count` bytes ("not a list of <count>", "not a byte").
    void ReadByteList(std::string_view label, std::uint8_t* values, std::size_t count);
    // The guest's name: at most 127 UTF-16 units.
    void ReadName(std::string_view label, std::u16string& name);
    // An engine text shorter than `size` bytes; the text keeps its value
    // after an error of this one or an earlier one met by this reader.
    void ReadText(std::string_view label, std::string& text, std::size_t size);
    // An attached sprite: nothing for absent or null; "not an object"; the
    // sprite's name as an engine text of at most 127 bytes; a new instance of
    // that name through the new-sprite callback ("no sprite <name>" for none)
    // whose state is read from the same object. The new instance replaces
    // the slot's, which `release` takes back (the slot's former instance is
    // kept when no new one is made).
    void ReadAttachedSprite(std::string_view label, object::SpriteInstance*& slot,
                            void (*release)(object::SpriteInstance* former));

    object::ObjectStateReader& Reader() { return reader_; }
    // The first message this reader met itself, or empty.
    const std::string& OwnMessage() const { return own_message_; }

private:
    const nlohmann::json* Field(std::string_view label) const;

    object::ObjectStateReader& reader_;
    object::FieldReadContext fields_;
    std::string own_message_;
};

}  // namespace tdm::guest
