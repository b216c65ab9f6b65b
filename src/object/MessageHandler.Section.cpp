// The message handler's save section "MessageHandler": the delayed queue.
#include <list>
#include <string>

#include <nlohmann/json.hpp>

#include "object/MessageHandler.h"
#include "save/SectionRecordFields.h"

namespace tdm::object {

namespace {

// Shared by writer and reader, so that a saved section is looked for under the name it was written
// with.
constexpr const char* kRecord = "MessageHandler";

// The saved order puts "extra" last, after the two floats.
constexpr save::RecordField<Message> kMessageFields[] = {
    save::IntField("sender", &Message::sender),     save::IntField("receiver", &Message::receiver),
    save::IntField("type", &Message::type),         save::IntField("flags", &Message::flags),
    save::IntField("data", &Message::data),         save::FloatField("float_data", &Message::float_data),
    save::FloatField("time", &Message::time),       save::IntField("extra", &Message::extra),
};

}  // namespace

// Writes the delayed queue in its current order through the same field table the reader uses, so
// names and types of the two directions cannot drift apart.
bool WriteMessageHandlerSection(const MessageHandler& handler, nlohmann::ordered_json& target, std::string& error) {
    return save::WriteSectionRecord(kRecord, nullptr, target, error, [&](save::SectionWriter& writer) {
        save::WriteRecordList(writer, "delayed", kMessageFields, handler.delayed());
    });
}

// Parses into a local list first and touches the handler only after the whole section has been
// read.
bool ReadMessageHandlerSection(const nlohmann::json& section, MessageHandler& handler, std::string& error) {
    std::list<Message> loaded;
    const bool read = save::ReadSectionRecord(kRecord, nullptr, section, error, [&](save::SectionReader& reader) {
        save::ReadRecordList(reader, "delayed", kMessageFields, loaded);
    });
    if (!read) {
        return false;  // the queue stays as it was
    }
    // Must come before the loop, so that the saved messages replace the old queue instead of
    // joining it. They are restored in saved order, which matters because Update delivers due
    // messages in queue order.
    handler.ResetDelayed();
    for (const Message& message : loaded) {
        handler.RestoreDelayed(message);
    }
    return true;
}

}  // namespace tdm::object
